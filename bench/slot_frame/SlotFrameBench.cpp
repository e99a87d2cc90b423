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
#include <cstdio>
#include <memory>
#include <string>

#include "app/JSonWorker.hpp"
#include "app/ScenesController.hpp"
#include "bench/common/FrameBench.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Json.hpp"
#include "engine/testing/FixtureServer.hpp"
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

using bench::kMouse;
using bench::kTouch;
using bench::Row;
using bench::Variant;

constexpr double kFrameTargetMs = 0.5;
constexpr int kBet = 10;
constexpr const char* kRollButton = "CasinoScreen/CasinoCanvas/RollBttn";
constexpr const char* kEmptyRow = "at rest (empty frame)";
constexpr const char* kTurningRow = "reels turning";
constexpr const char* kReplayRow = "lines replaying";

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

// The slot screen open for a signed-in player, on the test loop.
class SlotScreen {
public:
    explicit SlotScreen(Variant variant) : variant(variant) {
        answer_ = SpinAnswer(&lines);
        server_.Route("POST", wire::kSlotSpin, {.body = answer_});
        server_.Route("GET", wire::kItemsInfo,
                      {.body = server::Slots::ToJson(server::Slots::AmountsAt(kBet, {}))});
        server_.Route("GET", "/api/users/info", {.body = engine::json::Write(Player())});
        app_.BuildRoot(server_.BaseUrl());
        SlotMachine::RegisterCasinoScene(false);
        bench::BenchApp::SignIn();
        app::JSonWorker::instance->SetUserInfo(Player());
        app::ScenesController::instance->LoadScene("CasinoScreen");
        if (!loop().RunUntil([] { return bench::BenchApp::Opened("CasinoScreen"); }, 1200)) {
            error = "CasinoScreen did not open";
            return;
        }
        if (!loop().RunUntil([] { return Ready(); }, 600)) {
            error = "the spin button did not become ready";
            return;
        }
        if (variant.mouse) {
            if (!bench::BenchApp::RestPointerOn(*engine::GameObject::Find(kRollButton))) {
                error = "the spin button has no place on the screen";
                return;
            }
            loop().Step();
        }
        ok = true;
    }

    engine::testing::Loop& loop() { return app_.loop(); }
    // A spin; the frames of the press are not timed.
    bool Spin() {
        if (!variant.mouse) {
            SlotMachine::Singleton::RollBttnClickAction();
            return true;
        }
        engine::SimulatedInput::Click(*engine::GameObject::Find(kRollButton));
        return loop().RunUntil([] { return engine::SimulatedInput::Idle(); }, 10);
    }
    bool RunUntilTurning() {
        return loop().RunUntil([] { return Turning(); }, 600);
    }
    bool RunUntilReady() {
        return loop().RunUntil([] { return Ready(); }, 3000);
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

private:
    engine::testing::FixtureServer server_;
    std::string answer_;
    bench::BenchApp app_;
};

bench::HeldScreen<SlotScreen> held;

void AtRest(benchmark::State& state, Variant variant) {
    SlotScreen& screen = held.For(variant);
    if (!screen.ok) return state.SkipWithError(screen.error.c_str());
    if (SlotScreen::Turning() || SlotScreen::Replaying())
        return state.SkipWithError("the screen is not at rest");
    bench::FrameTimes frames;
    for (auto _ : state) frames.Step(state, screen.loop());
    frames.Record(state, Row(variant, kEmptyRow));
}

void ReelsTurning(benchmark::State& state, Variant variant) {
    SlotScreen& screen = held.For(variant);
    if (!screen.ok) return state.SkipWithError(screen.error.c_str());
    bench::FrameTimes frames;
    for (auto _ : state) {
        if (!SlotScreen::Turning()) {
            if (!screen.RunUntilReady() || !screen.Spin() || !screen.RunUntilTurning())
                return state.SkipWithError("a spin did not start the reels");
        }
        frames.Step(state, screen.loop());
    }
    frames.Record(state, Row(variant, kTurningRow));
}

void LinesReplaying(benchmark::State& state, Variant variant) {
    SlotScreen& screen = held.For(variant);
    if (!screen.ok) return state.SkipWithError(screen.error.c_str());
    if (!screen.RunUntilReady() || !SlotScreen::Replaying()) {
        if (!screen.Spin() || !screen.RunUntilTurning() || !screen.RunUntilReady())
            return state.SkipWithError("the spin did not settle");
    }
    if (!SlotScreen::Replaying()) return state.SkipWithError("the lines are not replayed");
    bench::FrameTimes frames;
    for (auto _ : state) frames.Step(state, screen.loop());
    if (!SlotScreen::Replaying()) return state.SkipWithError("the replay stopped");
    frames.Record(state, Row(variant, kReplayRow));
    state.counters["lines"] = screen.lines;
}

int Summary(int lines) {
    bench::SummaryTable table(
        "CasinoScreen, headless, ms per frame (" + std::to_string(lines) + " lines replayed)", 30);
    for (Variant variant : {kTouch, kMouse}) {
        double reference = table.Mean(Row(variant, kEmptyRow)).value_or(0);
        for (const char* row : {kEmptyRow, kTurningRow, kReplayRow}) {
            std::string name = Row(variant, row);
            auto mean = table.Print(name, reference);
            if (mean && *mean >= kFrameTargetMs)
                table.Miss(name, "%.3f ms a frame, target under %.1f ms", *mean, kFrameTargetMs);
        }
    }
    if (!table.Missed())
        std::printf("  every target met (under %.1f ms a frame)\n", kFrameTargetMs);
    return table.ExitCode();
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::RunRows(argc, argv,
                        {{"AtRest", AtRest},
                         {"ReelsTurning", ReelsTurning},
                         {"LinesReplaying", LinesReplaying}}))
        return 2;
    int lines = held.Get() ? held.Get()->lines : 0;
    held.Close();
    return Summary(lines);
}
