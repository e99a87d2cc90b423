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
#include <string>

#include "app/ScenesController.hpp"
#include "bench/common/FrameBench.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/testing/FixtureServer.hpp"
#include "engine/ui/Input.hpp"
#include "engine/ui/Slider.hpp"
#include "slots/BonusGameController.hpp"
#include "slots/BonusGameFoodController.hpp"
#include "slots/BonusGameScene.hpp"
#include "wire/Bonus.hpp"

namespace {

using bench::kMouse;
using bench::kTouch;
using bench::Row;
using bench::Variant;
using Clock = std::chrono::steady_clock;

constexpr int kInFlight = 30;
constexpr double kFrameTargetMs = 0.5;
constexpr double kEmptyRatioTarget = 10;
constexpr float kLongGame = 1e7f;  // seconds: no run reaches the end of the game
constexpr const char* kStartButton = "BonusGame/BonusCanvas/GameCanvas/StartButton";
constexpr const char* kEmptyRow = "waiting (empty frame)";
constexpr const char* kRunningRow = "running, none flying";
constexpr const char* kFlyingRow = "30 meals in flight";

// The bonus game open for a signed-in player, on the test loop.
class BonusScreen {
public:
    explicit BonusScreen(Variant variant) : variant(variant) {
        server_.Route("PUT", wire::kBonus, {.body = R"({"opened":true})"});
        server_.Route("POST", wire::kBonus, {.body = "{}"});
        server_.Route("GET", "/api/users/info", {.body = R"({"username":"bench","name":"Bench"})"});
        app_.BuildRoot(server_.BaseUrl());
        RegisterBonusGameScene();
        bench::BenchApp::SignIn();
        app::ScenesController::instance->LoadScene("BonusGame");
        if (!loop().RunUntil([] { return bench::BenchApp::Opened("BonusGame"); }, 1200)) {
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
            if (!bench::BenchApp::RestPointerOn(*start_)) {
                error = "the start button has no place on the screen";
                return;
            }
            loop().Step();
        }
        ok = true;
    }

    engine::testing::Loop& loop() { return app_.loop(); }
    // Until the game runs; these frames are not timed.
    bool StartGame() {
        if (!game->GameEnd) return true;
        if (variant.mouse)
            engine::SimulatedInput::Click(*start_);
        else
            game->StartBonusGame();
        return loop().RunUntil([this] { return !game->GameEnd; }, 600);
    }

    Variant variant;
    bool ok = false;
    std::string error;
    BonusGameController* game = nullptr;
    BonusGameFoodController* food = nullptr;

private:
    engine::testing::FixtureServer server_;
    bench::BenchApp app_;
    engine::GameObject* start_ = nullptr;
};

bench::HeldScreen<BonusScreen> held;

void WaitingToStart(benchmark::State& state, Variant variant) {
    BonusScreen& screen = held.For(variant);
    if (!screen.ok) return state.SkipWithError(screen.error.c_str());
    if (!screen.game->GameEnd || !screen.food->Meals.empty())
        return state.SkipWithError("the game is not waiting to start");
    bench::FrameTimes frames;
    for (auto _ : state) frames.Step(state, screen.loop());
    frames.Record(state, Row(variant, kEmptyRow));
}

void RunningNoneFlying(benchmark::State& state, Variant variant) {
    BonusScreen& screen = held.For(variant);
    if (!screen.ok) return state.SkipWithError(screen.error.c_str());
    if (!screen.StartGame()) return state.SkipWithError("the game did not start");
    screen.loop().RunUntil([&] { return screen.food->MealsInFlight() == 0; }, 600);
    bench::FrameTimes frames;
    for (auto _ : state) frames.Step(state, screen.loop());
    if (screen.food->Meals.size() != 3 || screen.food->MealsInFlight() != 0)
        return state.SkipWithError("three meals should lie still");
    frames.Record(state, Row(variant, kRunningRow));
}

void ThirtyMealsInFlight(benchmark::State& state, Variant variant) {
    BonusScreen& screen = held.For(variant);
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
        screen.loop().Step();
    }
    bench::FrameTimes frames;
    long taps = 0;
    int fewest = kInFlight;
    int scoreBefore = screen.game->PlayerResult;
    for (auto _ : state) {
        // The taps and the frame are timed; counting the meals is the bench's own work.
        int need = kInFlight - screen.food->MealsInFlight();
        auto tapsStart = Clock::now();
        for (int k = 0; k < need; ++k) BonusGameController::AddClick();
        auto tapsEnd = Clock::now();
        taps += std::max(need, 0);
        fewest = std::min(fewest, screen.food->MealsInFlight());
        auto frameStart = Clock::now();
        screen.loop().Step();
        auto frameEnd = Clock::now();
        frames.Add(
            state,
            std::chrono::duration<double>((tapsEnd - tapsStart) + (frameEnd - frameStart)).count());
    }
    if (fewest < kInFlight) return state.SkipWithError("fewer than 30 meals were in flight");
    frames.Record(state, Row(variant, kFlyingRow));
    double n = double(std::max<int64_t>(state.iterations(), 1));
    state.counters["taps_per_frame"] = double(taps) / n;
    state.counters["eaten_per_frame"] = double(screen.game->PlayerResult - scoreBefore) / n;
    state.counters["bodies"] = engine::Physics2D::BodyCount();
}

int Summary() {
    bench::SummaryTable table("BonusGame, headless, ms per frame", 32);
    for (Variant variant : {kTouch, kMouse}) {
        const std::string flying = Row(variant, kFlyingRow);
        double reference = table.Mean(Row(variant, kEmptyRow)).value_or(0);
        for (const char* row : {kEmptyRow, kRunningRow, kFlyingRow})
            table.Print(Row(variant, row), reference);
        auto mean = table.Mean(flying);
        if (!mean || reference <= 0) continue;
        if (*mean >= kFrameTargetMs)
            table.Miss(flying, "%.3f ms a frame, target under %.1f ms", *mean, kFrameTargetMs);
        if (*mean >= kEmptyRatioTarget * reference)
            table.Miss(flying, "%.1f x the empty frame, target under %.0f x", *mean / reference,
                       kEmptyRatioTarget);
    }
    if (!table.Missed())
        std::printf("  every target met (under %.0f x the empty frame and under %.1f ms)\n",
                    kEmptyRatioTarget, kFrameTargetMs);
    return table.ExitCode();
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::RunRows(argc, argv,
                        {{"WaitingToStart", WaitingToStart},
                         {"RunningNoneFlying", RunningNoneFlying},
                         {"ThirtyMealsInFlight", ThirtyMealsInFlight}}))
        return 2;
    held.Close();
    return Summary();
}
