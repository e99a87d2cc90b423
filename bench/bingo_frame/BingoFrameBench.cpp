// bingo_frame: the cost of one headless frame of "Bingo", measured in one run
// and printed side by side:
// - at rest: the screen open at its lobby, no game (the empty frame, the
//   reference of the rows after it);
// - four cards dealt: the cards out, no ball anywhere;
// - busy game: four cards, seven balls resting on the chute and one rolling
//   (with seven there, a new miss joins the row at once and pushes the oldest
//   off, which rolls away for 5 s), 60 balls in the pan, a won line's balls
//   flying from card 0 into the pan and the splashes their landings make.
//
// The app's persistent root and the screen are built on the test loop as the
// bingo tests open them. The number loop is held once the cards are out and
// numbers are dropped by hand (what the loop raises), each one missed; the pan
// is filled through the old-numbers path; the line is card 0's first row,
// crossed out and shown as the card shows a won line. Between timed frames,
// untimed frames play on until the whole picture is back: once the ball
// pushed off by the last arrival is gone, a new miss drops, and a line is
// raised so that its balls fly while the next one rolls away; the pan's copy
// of each pushed-off ball is taken out again, so that the pan keeps 60. Each
// iteration is one frame; only frames showing the whole row are timed.
//
// Every row runs twice, each time in a freshly opened screen, since the input
// dispatcher hovers the screen every frame once a pointer is known:
// - "touch": no pointer ever; the ticket and Play run their click actions;
// - "mouse": a pointer resting over Play from the first row on (a mouse over
//   the window); the ticket and Play are clicked through the dispatcher.
// The summary prints each row beside its variant's empty frame (a ratio) and
// names a missed target: every row at most 0.33 ms a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/JSonWorker.hpp"
#include "app/PlayerDatabase.hpp"
#include "bench/common/FrameBench.hpp"
#include "bingo/BallController.hpp"
#include "bingo/BingoApi.hpp"
#include "bingo/BingoScene.hpp"
#include "bingo/CardController.hpp"
#include "bingo/CardNumber.hpp"
#include "bingo/Events.hpp"
#include "bingo/ManController.hpp"
#include "bingo/NumbeGenerator.hpp"
#include "bingo/Pan_SplashController.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/net/WebRequest.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Input.hpp"

namespace {

using bench::kMouse;
using bench::kTouch;
using bench::Row;
using bench::Variant;
using Bingo::BallController;
using Bingo::CardController;
using Bingo::ManController;
using BallList = std::vector<engine::Ref<BallController>>;

constexpr double kFrameTargetMs = 0.33;
constexpr int kCards = 4;
constexpr int kCoins = 1000;  // local coins: tickets are bought with them
constexpr size_t kChuteBalls = ManController::kChuteCapacity;
constexpr size_t kPanBalls = 60;
// Seconds from a drop to the line's raise: the miss leaves the cook's hands
// about 3.7 s after its drop; the line's first ball lands 1.1 s after the
// raise, its last one 2.7 s after.
constexpr double kLineAfterDrop = 2.5;
// Seconds after which a drop that never rolled out is taken as over.
constexpr double kDropGiveUp = 8;
// Untimed frames allowed to bring the whole picture back (a minute of game).
constexpr int kArrangeFrames = 3600;
// Nothing answers here; a local game sends nothing.
constexpr const char* kNoServer = "http://127.0.0.1:9";
constexpr const char* kCanvas = "Bingo/BingoCanvas/";
constexpr const char* kEmptyRow = "at rest (empty frame)";
constexpr const char* kCardsRow = "four cards dealt";
constexpr const char* kBusyRow = "busy game";

engine::GameObject* Find(const std::string& path) {
    return engine::GameObject::Find(kCanvas + path);
}

size_t Alive(const BallList& list) {
    return size_t(std::count_if(list.begin(), list.end(), [](const auto& ref) {
        return ref && !ref->gameObject().IsDestroyed();
    }));
}

float Length(engine::Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

bool Holds(const BallList& list, const BallController* ball) {
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& ref) { return ref.Get() == ball; });
}

// The bingo screen open for a player with coins, on the test loop.
class BingoScreen {
public:
    explicit BingoScreen(Variant variant) : variant(variant) {
        app_.BuildRoot(kNoServer);
        Project::PlayerData::PlayerDatabase::SetPlayerCurrencyBalanceCoins(kCoins);
        app::UserInfo record;
        record.username = "bench";
        record.balance = 1000;
        app::JSonWorker::instance->SetUserInfo(record);
        Bingo::RegisterBingoScene();
        engine::SceneManager::LoadSceneAsync(std::string(Bingo::SceneName));
        if (!loop().RunUntil([] { return Bingo::BingoApi::instance && Find("Selection/Play"); },
                             60)) {
            error = "the bingo screen did not open";
            return;
        }
        if (variant.mouse && !bench::BenchApp::RestPointerOn(*Find("Selection/Play"))) {
            error = "Play has no place on the screen";
            return;
        }
        loop().RunFor(1);
        ok = true;
    }

    engine::testing::Loop& loop() { return app_.loop(); }

    bool Dealt() const { return Cards().size() == size_t(kCards); }
    bool Dropped() const { return drops_ > 0; }

    // The ticket of four cards and Play, as a player picks them; then the number loop is held.
    bool Deal() {
        if (Dealt()) return true;
        if (!Press("Selection/Tickets/Ticket" + std::to_string(kCards)) || !Press("Selection/Play"))
            return false;
        if (!loop().RunUntil([this] { return Dealt(); }, 200)) {
            error = "Play did not deal four cards";
            return false;
        }
        engine::FindObjectOfType<Bingo::NumbeGenerator>()->SetCanGetNumber(false);
        loop().RunFor(1);
        return true;
    }

    // Plays on, untimed, until the whole busy picture shows.
    bool UntilBusy() {
        if (!Deal() || !Prepare()) return false;
        for (int frame = 0; frame < kArrangeFrames; ++frame) {
            if (Busy()) return true;
            Arrange();
            loop().Step();
        }
        error = "the busy picture did not come back within a minute of game";
        return false;
    }

    static std::vector<CardController*> Cards() {
        auto cards = engine::FindObjectsOfType<CardController>();
        std::erase_if(cards, [](auto* card) { return card->gameObject().IsDestroyed(); });
        std::sort(cards.begin(), cards.end(),
                  [](auto* a, auto* b) { return a->cardIndex < b->cardIndex; });
        return cards;
    }
    static size_t ChuteBalls() { return Alive(ManController::currentBallsList); }
    static size_t PanBalls() { return Alive(ManController::ballInPan); }
    // Balls under the chute: the resting ones, the one rolling, any pushed off.
    size_t ChuteObjects() const {
        if (!chute_) return 0;
        auto balls = chute_->GetComponentsInChildren<BallController>(true);
        return size_t(std::count_if(balls.begin(), balls.end(),
                                    [](auto* ball) { return !ball->gameObject().IsDestroyed(); }));
    }
    // A ball on the chute that is not resting: a miss rolling to the row, or,
    // once seven rest there, the oldest pushed off by the eighth's arrival.
    BallController* Rolling() const {
        if (!chute_) return nullptr;
        for (auto* ball : chute_->GetComponentsInChildren<BallController>(true)) {
            if (ball->gameObject().IsDestroyed() || Holds(ManController::currentBallsList, ball))
                continue;
            auto* body = ball->rigid;
            if (body && body->enabled() && body->IsAwake() && Length(body->velocity()) > 1)
                return ball;
        }
        return nullptr;
    }
    // A ball of the line launched and not landed yet.
    bool LineFlying() const {
        return std::any_of(line_.begin(), line_.end(), [this](const auto& ref) {
            return ref && !ref->gameObject().IsDestroyed() && ref->gameObject().parent() == pan_;
        });
    }
    static size_t Splashes() {
        auto splashes = engine::FindObjectsOfType<Bingo::Pan_SplashController>();
        return size_t(std::count_if(splashes.begin(), splashes.end(), [](auto* splash) {
            return !splash->gameObject().IsDestroyed();
        }));
    }
    bool Busy() const {
        return Dealt() && ChuteBalls() == kChuteBalls && Rolling() &&
               ChuteObjects() == kChuteBalls + 1 && PanBalls() == kPanBalls && LineFlying() &&
               Splashes() > 0;
    }

    Variant variant;
    bool ok = false;
    std::string error;

private:
    // A click through the dispatcher with a mouse; a tap's click actions, as
    // the dispatcher runs them, without one (no pointer is ever fed).
    bool Press(const std::string& path) {
        auto* object = Find(path);
        auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
        if (!button) {
            error = "no button " + path + " on the screen";
            return false;
        }
        if (variant.mouse) {
            engine::SimulatedInput::Click(*object);
            loop().RunUntil([] { return engine::SimulatedInput::Idle(); }, 10);
        } else if (button->IsInteractable()) {
            button->onClick();
        } else {
            error = path + " does not take a tap";
            return false;
        }
        loop().Step();
        return true;
    }

    // Once: the scene links, card 0's first row crossed out, 60 balls in the pan.
    bool Prepare() {
        if (prepared_) return true;
        pan_ = Find("Pan");
        chute_ = Find("Chute/Balls");
        if (!pan_ || !chute_) {
            error = "the pan or the chute is missing";
            return false;
        }
        auto cards = Cards();
        for (int column = 1; column <= 5; ++column) {
            auto* cell = cards[0]->Cell(1, column);
            cell->CrossOut();
            row_.push_back(cell);
        }
        // Numbers that would be caught without a tap: the crossed ones and the free centres.
        for (auto* cell : row_) caught_.push_back(cell->Number());
        for (auto* card : cards) caught_.push_back(card->Cell(3, 3)->Number());
        for (size_t k = 0; k < kPanBalls; ++k) Bingo::Events::AddOldBallEvent(NextNumber());
        loop().Step();
        prepared_ = PanBalls() == kPanBalls;
        if (!prepared_) error = "the old numbers did not put 60 balls in the pan";
        return prepared_;
    }

    int NextNumber() {
        int number = 0;
        do {
            number = next_;
            next_ = next_ % Bingo::NumbeGenerator::kNumbers + 1;
        } while (std::find(caught_.begin(), caught_.end(), number) != caught_.end() ||
                 number == ManController::CrossOutNumber);
        return number;
    }

    // One untimed frame's part in bringing the picture back.
    void Arrange() {
        // The pan's copy of a ball pushed off the chute comes out again.
        auto& pan = ManController::ballInPan;
        while (pan.size() > kPanBalls) {
            if (auto* ball = pan.back().Get()) engine::Destroy(ball->gameObject());
            pan.pop_back();
        }
        const double sinceDrop = engine::Time::GameTime() - droppedAt_;
        // A drop is out from its raise until a ball rolls: its own, or the one it pushed off.
        if (dropOut_ && (Rolling() || sinceDrop > kDropGiveUp)) dropOut_ = false;
        const bool cookBusy = dropOut_ || ManController::NextBall || ManController::CurrertBall;
        if (!cookBusy && !Rolling() && ChuteObjects() <= kChuteBalls) {
            Bingo::Events::AddNumberEvent(NextNumber());
            droppedAt_ = engine::Time::GameTime();
            ++drops_;
            dropOut_ = true;
            lineRaised_ = false;
            return;
        }
        if (dropOut_ && !lineRaised_ && ChuteBalls() == kChuteBalls &&
            sinceDrop >= kLineAfterDrop) {
            Cards()[0]->ShowWin(CardController::kHorizontal, row_);
            line_.clear();
            if (auto* lines = Find("WinLines"))
                for (auto* ball : lines->GetComponentsInChildren<BallController>(true))
                    if (!ball->gameObject().IsDestroyed()) line_.emplace_back(ball);
            lineRaised_ = true;
        }
    }

    bool prepared_ = false;
    engine::GameObject* pan_ = nullptr;
    engine::GameObject* chute_ = nullptr;
    std::vector<Bingo::CardNumber*> row_;
    std::vector<int> caught_;
    BallList line_;
    int next_ = 1;
    int drops_ = 0;
    double droppedAt_ = 0;
    bool dropOut_ = false;
    bool lineRaised_ = false;
    bench::BenchApp app_;
};

// One screen per variant for its rows, so that they compare the same scene.
bench::HeldScreen<BingoScreen> held;

// Times as many frames as the library asks, each one after `ready` has
// brought the row's picture back (untimed).
template <class Ready>
bool TimeFrames(benchmark::State& state, BingoScreen& screen, const std::string& row, Ready ready) {
    bench::FrameTimes frames;
    for (auto _ : state) {
        if (!ready()) {
            state.SkipWithError(screen.error.c_str());
            return false;
        }
        if (engine::net::InFlight() > 0) {
            state.SkipWithError("a web request is in flight; the frame would wait for it");
            return false;
        }
        frames.Step(state, screen.loop());
    }
    frames.Record(state, row);
    return true;
}

void AtRest(benchmark::State& state, Variant variant) {
    BingoScreen& screen = held.For(variant);
    if (!screen.ok) return state.SkipWithError(screen.error.c_str());
    if (screen.Dealt()) return state.SkipWithError("the cards are out already: run this row first");
    TimeFrames(state, screen, Row(variant, kEmptyRow), [] { return true; });
}

void CardsDealt(benchmark::State& state, Variant variant) {
    BingoScreen& screen = held.For(variant);
    if (!screen.ok) return state.SkipWithError(screen.error.c_str());
    if (!screen.Deal()) return state.SkipWithError(screen.error.c_str());
    if (screen.Dropped()) return state.SkipWithError("balls are out already: run this row first");
    TimeFrames(state, screen, Row(variant, kCardsRow), [] { return true; });
}

void BusyGame(benchmark::State& state, Variant variant) {
    BingoScreen& screen = held.For(variant);
    if (!screen.ok) return state.SkipWithError(screen.error.c_str());
    if (!TimeFrames(state, screen, Row(variant, kBusyRow), [&] { return screen.UntilBusy(); }))
        return;
    state.counters["chute"] = double(BingoScreen::ChuteBalls());
    state.counters["pan"] = double(BingoScreen::PanBalls());
    state.counters["splashes"] = double(BingoScreen::Splashes());
}

int Summary() {
    bench::SummaryTable table("Bingo, headless, ms per frame", 30);
    for (Variant variant : {kTouch, kMouse}) {
        double reference = table.Mean(Row(variant, kEmptyRow)).value_or(0);
        for (const char* row : {kEmptyRow, kCardsRow, kBusyRow})
            table.Print(Row(variant, row), reference);
        for (const char* row : {kEmptyRow, kCardsRow, kBusyRow}) {
            std::string name = Row(variant, row);
            auto mean = table.Mean(name);
            if (mean && *mean > kFrameTargetMs)
                table.Miss(name, "%.3f ms a frame, target at most %.2f ms", *mean, kFrameTargetMs);
        }
    }
    if (!table.Missed())
        std::printf("  every target met (at most %.2f ms a frame)\n", kFrameTargetMs);
    return table.ExitCode();
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::RunRows(argc, argv,
                        {{"AtRest", AtRest}, {"CardsDealt", CardsDealt}, {"BusyGame", BusyGame}}))
        return 2;
    held.Close();
    return Summary();
}
