// slot_frame: the cost of one headless frame of "CasinoScreen", the slot
// machine, measured in one run and printed side by side:
// - at rest: the screen open and ready, nothing moving (the empty frame);
// - reels turning: frames from the spin answer until the last reel settled
//   (turning, stopping on the field, settling back);
// - lines replaying: the presentation of a winning spin's lines that goes on
//   after the spin until the next one.
//
// The app's persistent root opens the screen through the scene loader on
// the test loop, as a player gets there, against a scripted server whose
// spin answer is one the reference server's rules settled: the field of the
// seeded draws with the most winning lines and no free spins, so that every
// spin replays the same lines. Each iteration is one frame; only the frames
// of the row's phase are timed.
//
// Every row runs twice, each time in a freshly opened screen, since the input
// dispatcher hovers the screen every frame once a pointer is known:
// - "touch": no pointer ever; a spin is the spin button's click action, as
//   the machine raises it to spin by itself;
// - "mouse": a pointer resting over the spin button from the first row on
//   (a mouse over the window); spins are clicked through the dispatcher.
// The summary prints each row beside its variant's empty frame (a ratio) and
// names a missed target: every row under 0.5 ms a frame.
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
#include "engine/core/Json.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/store/PlayerPrefs.hpp"
#include "engine/testing/FixtureServer.hpp"
#include "engine/testing/Loop.hpp"
#include "engine/testing/TempDir.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Input.hpp"
#include "server/Slots.hpp"
#include "slots/CombinationController.hpp"
#include "slots/Model.hpp"
#include "slots/Singleton.hpp"
#include "slots/SlotController.hpp"
#include "slots/SlotsScene.hpp"
#include "wire/Slots.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameTargetMs = 0.5;
constexpr int kBet = 10;
constexpr const char* kRollButton = "CasinoScreen/CasinoCanvas/RollBttn";

app::UserInfo Player() {
    app::UserInfo record;
    record.username = "bench";
    record.name = "Bench";
    record.balance = 1'000'000;
    record.lastBet = kBet;
    record.level = 1;
    return record;
}

// The reference rules' answer for the field with the most lines among the first seeded
// draws, leaving out fields that give free spins (they would spin again by themselves).
std::string SpinAnswer(int* lines) {
    server::Rng rng(1);
    server::SlotWindow best{};
    size_t most = 0;
    for (int draw = 0; draw < 200'000; ++draw) {
        auto window = server::Slots::WindowAt(server::Slots::Draw(rng));
        auto won = server::Slots::WinningLines(window);
        bool free = std::any_of(won.begin(), won.end(), [](const server::SlotLine& line) {
            return server::Slots::FreeSpins(server::Slots::RarityOf(line.symbol), line.count) > 0;
        });
        if (!free && won.size() > most) {
            most = won.size();
            best = window;
        }
    }
    server::Account account;
    account.info = Player();
    server::SlotState state;
    server::SlotSettings settings;
    auto check = server::Slots::Check(kBet, account.info, state, settings);
    auto answer = server::Slots::Settle(account, state, check, best, settings);
    // Every spin answers the same record, so the balance never runs out.
    answer.userInfo.balance = Player().balance;
    *lines = int(answer.combinations.size());
    return server::Slots::ToJson(answer);
}

struct Variant {
    const char* name;
    bool mouse;
};
constexpr Variant kTouch{"touch", false};
constexpr Variant kMouse{"mouse", true};
constexpr const char* kEmptyRow = "at rest (empty frame)";
constexpr const char* kTurningRow = "reels turning";
constexpr const char* kReplayRow = "lines replaying";

// Per-frame milliseconds of each row ("<variant>: <row>"), for the summary.
std::map<std::string, std::vector<double>>& Results() {
    static std::map<std::string, std::vector<double>> results;
    return results;
}

// The slot screen open for a signed-in player, on the test loop.
class SlotScreen {
public:
    explicit SlotScreen(Variant variant) : variant(variant) {
        engine::PlayerPrefs::SetLocation(dir_ / "preferences.json");
        loop = std::make_unique<engine::testing::Loop>();
        answer_ = SpinAnswer(&lines);
        server_.Route("POST", wire::kSlotSpin, {.body = answer_});
        server_.Route("GET", wire::kItemsInfo,
                      {.body = server::Slots::ToJson(server::Slots::AmountsAt(kBet, {}))});
        server_.Route("GET", "/api/users/info", {.body = engine::json::Write(Player())});

        app::AppSettings settings;
        settings.serverURL = settings.serverURLwithPort = server_.BaseUrl();
        settings.dataDir = dir_.Path().string();
        app::RegisterAppScenes(settings);
        engine::SceneManager::GetEntry().buildPersistentRoot();
        SlotMachine::RegisterCasinoScene(false);
        app::LoginResponse login;
        login.access_token = "bench";
        app::JSonWorker::instance->SetLogin_data(login);
        app::JSonWorker::instance->SetUserInfo(Player());
        app::ScenesController::instance->LoadScene("CasinoScreen");
        if (!loop->RunUntil([] { return Opened(); }, 1200)) {
            error = "CasinoScreen did not open";
            return;
        }
        if (!loop->RunUntil([] { return Ready(); }, 600)) {
            error = "the spin button did not become ready";
            return;
        }
        if (variant.mouse) {
            auto point = engine::SimulatedInput::ClickPoint(*engine::GameObject::Find(kRollButton));
            if (!point) {
                error = "the spin button has no place on the screen";
                return;
            }
            engine::Input::SetPointer(*point, false);
            loop->Step();
        }
        ok = true;
    }
    ~SlotScreen() {
        loop.reset();
        engine::SceneManager::ForgetRegistrations();
        engine::PlayerPrefs::SetLocation({});
    }

    double TimedStep() {
        auto start = Clock::now();
        loop->Step();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    // A spin; the frames of the press are not timed.
    bool Spin() {
        if (!variant.mouse) {
            SlotMachine::Singleton::RollBttnClickAction();
            return true;
        }
        engine::SimulatedInput::Click(*engine::GameObject::Find(kRollButton));
        return loop->RunUntil([] { return engine::SimulatedInput::Idle(); }, 10);
    }
    bool RunUntilTurning() {
        return loop->RunUntil([] { return Turning(); }, 600);
    }
    bool RunUntilReady() {
        return loop->RunUntil([] { return Ready(); }, 3000);
    }

    static bool Opened() {
        auto* scenes = app::ScenesController::instance;
        return engine::SceneManager::sceneCount() == 1 &&
               engine::SceneManager::GetSceneByName("CasinoScreen") && scenes &&
               !scenes->isLoadingScene;
    }
    static SlotMachine::Model* Machine() { return engine::FindObjectOfType<SlotMachine::Model>(); }
    static bool Turning() {
        auto* model = Machine();
        if (!model) return false;
        return std::any_of(model->slots.begin(), model->slots.end(),
                           [](auto* reel) { return reel && !reel->Settled(); });
    }
    static bool Replaying() {
        auto* model = Machine();
        return model && model->combinationController &&
               model->combinationController->Presenting() && Ready();
    }
    // Every reel settled, the results step over and the spin button ready.
    static bool Ready() {
        auto* model = Machine();
        auto* roll = engine::GameObject::Find(kRollButton);
        if (!model || !roll || model->_slotsStopedCount != 0 || Turning()) return false;
        auto* button = roll->GetComponent<engine::Button>();
        auto* image = roll->GetComponent<engine::Image>();
        return button && image && button->interactable && button->onClick.Count() > 0 &&
               image->sprite == "sl_roll_on";
    }

    Variant variant;
    bool ok = false;
    int lines = 0;
    std::string error;
    std::unique_ptr<engine::testing::Loop> loop;

private:
    engine::testing::TempDir dir_;
    engine::testing::FixtureServer server_;
    std::string answer_;
};

// One screen per variant for its rows; the engine holds one at a time.
std::unique_ptr<SlotScreen>& Held() {
    static std::unique_ptr<SlotScreen> screen;
    return screen;
}
SlotScreen& Screen(Variant variant) {
    if (Held() && Held()->variant.name != variant.name) Held().reset();
    if (!Held()) Held() = std::make_unique<SlotScreen>(variant);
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

void AtRest(benchmark::State& state, Variant variant) {
    SlotScreen& screen = Screen(variant);
    if (!screen.ok) return state.SkipWithError(screen.error.c_str());
    if (SlotScreen::Turning() || SlotScreen::Replaying())
        return state.SkipWithError("the screen is not at rest");
    std::vector<double> frames;
    for (auto _ : state) {
        double s = screen.TimedStep();
        state.SetIterationTime(s);
        frames.push_back(s);
    }
    Record(state, Row(variant, kEmptyRow), frames);
}

void ReelsTurning(benchmark::State& state, Variant variant) {
    SlotScreen& screen = Screen(variant);
    if (!screen.ok) return state.SkipWithError(screen.error.c_str());
    std::vector<double> frames;
    for (auto _ : state) {
        if (!SlotScreen::Turning()) {
            if (!screen.RunUntilReady() || !screen.Spin() || !screen.RunUntilTurning())
                return state.SkipWithError("a spin did not start the reels");
        }
        double s = screen.TimedStep();
        state.SetIterationTime(s);
        frames.push_back(s);
    }
    Record(state, Row(variant, kTurningRow), frames);
}

void LinesReplaying(benchmark::State& state, Variant variant) {
    SlotScreen& screen = Screen(variant);
    if (!screen.ok) return state.SkipWithError(screen.error.c_str());
    if (!screen.RunUntilReady() || !SlotScreen::Replaying()) {
        if (!screen.Spin() || !screen.RunUntilTurning() || !screen.RunUntilReady())
            return state.SkipWithError("the spin did not settle");
    }
    if (!SlotScreen::Replaying()) return state.SkipWithError("the lines are not replayed");
    std::vector<double> frames;
    for (auto _ : state) {
        double s = screen.TimedStep();
        state.SetIterationTime(s);
        frames.push_back(s);
    }
    if (!SlotScreen::Replaying()) return state.SkipWithError("the replay stopped");
    Record(state, Row(variant, kReplayRow), frames);
    state.counters["lines"] = screen.lines;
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

int Summary(int lines) {
    auto& results = Results();
    std::printf("\nCasinoScreen, headless, ms per frame (%d lines replayed)\n", lines);
    std::printf("  %-30s %8s %8s %8s %8s %9s\n", "", "mean", "p50", "p99", "frames", "/ empty");
    bool missed = false;
    for (Variant variant : {kTouch, kMouse}) {
        const std::string empty = Row(variant, kEmptyRow);
        double reference = results.count(empty) ? Mean(results[empty]) : 0;
        for (const char* row : {kEmptyRow, kTurningRow, kReplayRow}) {
            std::string name = Row(variant, row);
            if (!results.count(name)) {
                std::printf("  %-30s not measured\n", name.c_str());
                missed = true;
                continue;
            }
            const auto& v = results[name];
            double mean = Mean(v);
            std::printf("  %-30s %8.4f %8.4f %8.4f %8zu %9.2f\n", name.c_str(), mean,
                        Quantile(v, 0.5), Quantile(v, 0.99), v.size(),
                        reference > 0 ? mean / reference : 0);
            if (mean >= kFrameTargetMs) {
                std::printf("MISSED %s: %.3f ms a frame, target under %.1f ms\n", name.c_str(),
                            mean, kFrameTargetMs);
                missed = true;
            }
        }
    }
    if (!missed) std::printf("  every target met (under %.1f ms a frame)\n", kFrameTargetMs);
    return missed ? 1 : 0;
}

}  // namespace

BENCHMARK_CAPTURE(AtRest, touch, kTouch)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReelsTurning, touch, kTouch)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LinesReplaying, touch, kTouch)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AtRest, mouse, kMouse)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReelsTurning, mouse, kMouse)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LinesReplaying, mouse, kMouse)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    int lines = Held() ? Held()->lines : 0;
    Held().reset();
    return Summary(lines);
}
