// bonus_frame: the cost of one headless frame of "BonusGame", the feeding
// game, measured in one run and printed side by side:
// - waiting to start: the scene open, no meals (the empty frame);
// - running: the timer on, three meals lying around the head, none flying;
// - 30 meals in flight: each a kinematic body whose box collider is on,
//   flying to the head's trigger, which plays the eating state as they come.
//   Before each frame the head is tapped (AddClick, what a press on the head
//   raises) until 30 are in flight again; those taps, with the meal each
//   creates, are part of the timed frame.
//
// The app's persistent root opens the scene through the scene loader on the
// test loop, against a scripted server that answers the start, as the slot
// machine opens it. The game is made long enough for the whole run. Each
// iteration is one frame; only the frames of the row's state are timed.
//
// Every row runs twice, each time in a freshly opened scene, since the input
// dispatcher hovers the scene every frame once a pointer is known:
// - "touch": no pointer ever; the start is called as its control calls it;
// - "mouse": a pointer resting over the start button from the first row on
//   (a mouse over the window); the start is clicked through the dispatcher.
// The summary prints each row beside its variant's empty frame and names a
// missed target: 30 meals in flight under 10 x the empty frame and under
// 0.5 ms a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppScenes.hpp"
#include "app/JSonWorker.hpp"
#include "app/ScenesController.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/store/PlayerPrefs.hpp"
#include "engine/testing/FixtureServer.hpp"
#include "engine/testing/Loop.hpp"
#include "engine/testing/TempDir.hpp"
#include "engine/ui/Input.hpp"
#include "engine/ui/Slider.hpp"
#include "slots/BonusGameController.hpp"
#include "slots/BonusGameFoodController.hpp"
#include "slots/BonusGameScene.hpp"
#include "wire/Bonus.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kInFlight = 30;
constexpr double kFrameTargetMs = 0.5;
constexpr double kEmptyRatioTarget = 10;
constexpr float kLongGame = 1e7f;  // seconds: no run reaches the end of the game
constexpr const char* kStartButton = "BonusGame/BonusCanvas/GameCanvas/StartButton";
constexpr const char* kEmptyRow = "waiting (empty frame)";
constexpr const char* kRunningRow = "running, none flying";
constexpr const char* kFlyingRow = "30 meals in flight";

struct Variant {
    const char* name;
    bool mouse;
};
constexpr Variant kTouch{"touch", false};
constexpr Variant kMouse{"mouse", true};

// Per-frame milliseconds of each row ("<variant>: <row>"), for the summary.
std::map<std::string, std::vector<double>>& Results() {
    static std::map<std::string, std::vector<double>> results;
    return results;
}

// The bonus game open for a signed-in player, on the test loop.
class BonusScreen {
public:
    explicit BonusScreen(Variant variant) : variant(variant) {
        engine::PlayerPrefs::SetLocation(dir_ / "preferences.json");
        loop = std::make_unique<engine::testing::Loop>();
        server_.Route("PUT", wire::kBonus, {.body = R"({"opened":true})"});
        server_.Route("POST", wire::kBonus, {.body = "{}"});
        server_.Route("GET", "/api/users/info", {.body = R"({"username":"bench","name":"Bench"})"});

        app::AppSettings settings;
        settings.serverURL = settings.serverURLwithPort = server_.BaseUrl();
        settings.dataDir = dir_.Path().string();
        app::RegisterAppScenes(settings);
        engine::SceneManager::GetEntry().buildPersistentRoot();
        RegisterBonusGameScene();
        app::LoginResponse login;
        login.access_token = "bench";
        app::JSonWorker::instance->SetLogin_data(login);
        app::ScenesController::instance->LoadScene("BonusGame");
        if (!loop->RunUntil([] { return Opened(); }, 1200)) {
            error = "BonusGame did not open";
            return;
        }
        game = engine::FindObjectOfType<BonusGameController>();
        food = engine::FindObjectOfType<BonusGameFoodController>();
        start_ = engine::GameObject::Find(kStartButton);
        if (!game || !food || !start_) {
            error = "BonusGame has no game, food controller or start button";
            return;
        }
        game->TimeOfBonusGame = kLongGame;
        if (game->TimeSlider) game->TimeSlider->maxValue = kLongGame;
        if (variant.mouse) {
            auto point = engine::SimulatedInput::ClickPoint(*start_);
            if (!point) {
                error = "the start button has no place on the screen";
                return;
            }
            engine::Input::SetPointer(*point, false);
            loop->Step();
        }
        ok = true;
    }
    ~BonusScreen() {
        loop.reset();
        engine::SceneManager::ForgetRegistrations();
        engine::PlayerPrefs::SetLocation({});
    }

    double TimedStep() {
        auto start = Clock::now();
        loop->Step();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    // Until the game runs; these frames are not timed.
    bool StartGame() {
        if (!game->GameEnd) return true;
        if (variant.mouse)
            engine::SimulatedInput::Click(*start_);
        else
            game->StartBonusGame();
        return loop->RunUntil([this] { return !game->GameEnd; }, 600);
    }
    static bool Opened() {
        auto* scenes = app::ScenesController::instance;
        return engine::SceneManager::sceneCount() == 1 &&
               engine::SceneManager::GetSceneByName("BonusGame") && scenes &&
               !scenes->isLoadingScene;
    }

    Variant variant;
    bool ok = false;
    std::string error;
    std::unique_ptr<engine::testing::Loop> loop;
    BonusGameController* game = nullptr;
    BonusGameFoodController* food = nullptr;

private:
    engine::testing::TempDir dir_;
    engine::testing::FixtureServer server_;
    engine::GameObject* start_ = nullptr;
};

// One scene per variant for its rows; the engine holds one at a time.
std::unique_ptr<BonusScreen>& Held() {
    static std::unique_ptr<BonusScreen> screen;
    return screen;
}
BonusScreen& Screen(Variant variant) {
    if (Held() && Held()->variant.name != variant.name) Held().reset();
    if (!Held()) Held() = std::make_unique<BonusScreen>(variant);
    return *Held();
}

std::string Row(Variant variant, const char* row) {
    return std::string(variant.name) + ": " + row;
}

void Record(benchmark::State& state, const std::string& name, const std::vector<double>& seconds) {
    auto& frames = Results()[name];
    frames.clear();  // the last run of the row is the one reported
    for (double s : seconds) frames.push_back(s * 1e3);
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void WaitingToStart(benchmark::State& state, Variant variant) {
    BonusScreen& screen = Screen(variant);
    if (!screen.ok) return state.SkipWithError(screen.error.c_str());
    if (!screen.game->GameEnd || !screen.food->Meals.empty())
        return state.SkipWithError("the game is not waiting to start");
    std::vector<double> frames;
    for (auto _ : state) {
        double s = screen.TimedStep();
        state.SetIterationTime(s);
        frames.push_back(s);
    }
    Record(state, Row(variant, kEmptyRow), frames);
}

void RunningNoneFlying(benchmark::State& state, Variant variant) {
    BonusScreen& screen = Screen(variant);
    if (!screen.ok) return state.SkipWithError(screen.error.c_str());
    if (!screen.StartGame()) return state.SkipWithError("the game did not start");
    screen.loop->RunUntil([&] { return screen.food->MealsInFlight() == 0; }, 600);
    std::vector<double> frames;
    for (auto _ : state) {
        double s = screen.TimedStep();
        state.SetIterationTime(s);
        frames.push_back(s);
    }
    if (screen.food->Meals.size() != 3 || screen.food->MealsInFlight() != 0)
        return state.SkipWithError("three meals should lie still");
    Record(state, Row(variant, kRunningRow), frames);
}

void ThirtyMealsInFlight(benchmark::State& state, Variant variant) {
    BonusScreen& screen = Screen(variant);
    if (!screen.ok) return state.SkipWithError(screen.error.c_str());
    if (!screen.StartGame()) return state.SkipWithError("the game did not start");
    auto topUp = [&] {
        int taps = 0;
        while (screen.food->MealsInFlight() < kInFlight && taps < kInFlight) {
            BonusGameController::AddClick();
            ++taps;
        }
        return taps;
    };
    // Up to 30 flying, and a second to mix arrivals and fresh throws.
    for (int i = 0; i < 60; ++i) {
        topUp();
        screen.loop->Step();
    }
    std::vector<double> frames;
    long taps = 0;
    int fewest = kInFlight;
    int scoreBefore = screen.game->PlayerResult;
    for (auto _ : state) {
        auto start = Clock::now();
        taps += topUp();
        fewest = std::min(fewest, screen.food->MealsInFlight());
        screen.loop->Step();
        double s = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(s);
        frames.push_back(s);
    }
    if (fewest < kInFlight) return state.SkipWithError("fewer than 30 meals were in flight");
    Record(state, Row(variant, kFlyingRow), frames);
    double n = double(std::max<int64_t>(state.iterations(), 1));
    state.counters["taps_per_frame"] = double(taps) / n;
    state.counters["eaten_per_frame"] = double(screen.game->PlayerResult - scoreBefore) / n;
    state.counters["bodies"] = engine::Physics2D::BodyCount();
}

double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / double(v.size());
}

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

int Summary() {
    auto& results = Results();
    std::printf("\nBonusGame, headless, ms per frame\n");
    std::printf("  %-32s %8s %8s %8s %8s %9s\n", "", "mean", "p50", "p99", "frames", "/ empty");
    bool missed = false;
    for (Variant variant : {kTouch, kMouse}) {
        const std::string empty = Row(variant, kEmptyRow);
        const std::string flying = Row(variant, kFlyingRow);
        double reference = results.count(empty) ? Mean(results[empty]) : 0;
        for (const char* row : {kEmptyRow, kRunningRow, kFlyingRow}) {
            std::string name = Row(variant, row);
            if (!results.count(name)) {
                std::printf("  %-32s not measured\n", name.c_str());
                missed = true;
                continue;
            }
            const auto& v = results[name];
            double mean = Mean(v);
            std::printf("  %-32s %8.4f %8.4f %8.4f %8zu %9.2f\n", name.c_str(), mean,
                        Quantile(v, 0.5), Quantile(v, 0.99), v.size(),
                        reference > 0 ? mean / reference : 0);
        }
        if (!results.count(flying) || reference <= 0) continue;
        double mean = Mean(results[flying]);
        if (mean >= kFrameTargetMs) {
            std::printf("MISSED %s: %.3f ms a frame, target under %.1f ms\n", flying.c_str(), mean,
                        kFrameTargetMs);
            missed = true;
        }
        if (mean >= kEmptyRatioTarget * reference) {
            std::printf("MISSED %s: %.1f x the empty frame, target under %.0f x\n", flying.c_str(),
                        mean / reference, kEmptyRatioTarget);
            missed = true;
        }
    }
    if (!missed)
        std::printf("  every target met (under %.0f x the empty frame and under %.1f ms)\n",
                    kEmptyRatioTarget, kFrameTargetMs);
    return missed ? 1 : 0;
}

}  // namespace

BENCHMARK_CAPTURE(WaitingToStart, touch, kTouch)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunningNoneFlying, touch, kTouch)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ThirtyMealsInFlight, touch, kTouch)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(WaitingToStart, mouse, kMouse)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunningNoneFlying, mouse, kMouse)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ThirtyMealsInFlight, mouse, kMouse)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Held().reset();
    return Summary();
}
