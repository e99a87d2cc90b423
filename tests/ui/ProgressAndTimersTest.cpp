/*
 * Checks a repeating timer, a matcher for direction-key codes, and a progress counter with its
 * consumers and text label. The timer tests feed DoUpdate by hand and need no loop, while the
 * others run in the UiTest fixture, which must set up the loop before a component is created.
 * Progress flows from Accumulate into a running total, and the counter hands that total to its
 * registered consumers, one of which is the label that turns it into text.
 */
#include "UiFixture.hpp"
#include "engine/ui/Text.hpp"
#include "ui/CheatCoder.hpp"
#include "ui/FloatProgressCounter.hpp"
#include "ui/Timer.hpp"

namespace uitest {
namespace {

using Project::Utilities::CheatCoder;
using Project::Utilities::DirectionKey;
using Project::Utilities::Timer;
using namespace Project::Utilities::Progress;

TEST(TimerTest, AFrameOfTwoAndAHalfPeriodsRunsTwiceAndRestartsFromZero) {
    int runs = 0;
    Timer timer(1, [&] { ++runs; });
    // 2.5 seconds hold two whole periods of 1, so the action runs twice. The remaining 0.5 is
    // dropped, not carried into the next frame.
    timer.DoUpdate(2.5f);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(timer.elapsedSeconds, 0);

    timer.DoUpdate(0.6f);
    EXPECT_EQ(runs, 2);
    // A new period keeps the 0.6 already elapsed and fires nothing by itself. The next 0.1 makes
    // 0.7, past the new period of 0.5, so one run follows.
    timer.ChangeTimeSpan(0.5f);
    EXPECT_FLOAT_EQ(timer.elapsedSeconds, 0.6f);
    timer.DoUpdate(0.1f);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(timer.elapsedSeconds, 0);
}

TEST(TimerTest, NoPeriodOrNoActionRunsNothing) {
    int runs = 0;
    Timer never(0, [&] { ++runs; });
    never.DoUpdate(5);
    Timer negative(-1, [&] { ++runs; });
    negative.DoUpdate(5);
    EXPECT_EQ(runs, 0);
    // A timer without an action still counts: the update completes its periods and leaves
    // elapsedSeconds at zero.
    Timer silent(1, {});
    silent.DoUpdate(3);
    EXPECT_EQ(silent.elapsedSeconds, 0);
}

class CheatCoderTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        coder = &engine::GameObject::Create("Cheats").AddComponent<CheatCoder>();
        coder->keys = {DirectionKey::Up, DirectionKey::Down};
        coder->onCheatCodeActivated.Add([this] { ++activated; });
    }
    CheatCoder* coder = nullptr;
    int activated = 0;
};

TEST_F(CheatCoderTest, AWrongKeyClearsTheEntryAndDoesNotStartANewTry) {
    coder->KeyUp();
    coder->KeyUp();
    EXPECT_TRUE(coder->enteredKeys.empty());
    coder->KeyDown();  // would finish "Up, Down" if the second Up had started a new try
    EXPECT_EQ(activated, 0);
    EXPECT_TRUE(coder->enteredKeys.empty());

    coder->KeyUp();
    coder->KeyDown();
    EXPECT_EQ(activated, 1);
    EXPECT_TRUE(coder->enteredKeys.empty());
    // A completed code empties the entry, so the same code can be entered again at once.
    coder->KeyUp();
    coder->KeyDown();
    EXPECT_EQ(activated, 2);
}

TEST_F(CheatCoderTest, EveryDirectionCountsAndAnEmptyCodeNeverFires) {
    coder->keys = {DirectionKey::Left, DirectionKey::Right, DirectionKey::Up};
    coder->KeyLeft();
    coder->KeyRight();
    EXPECT_EQ(coder->enteredKeys.size(), 2u);
    coder->KeyUp();
    EXPECT_EQ(activated, 1);

    // With no keys to match, a press neither fires nor stays in the entry.
    coder->keys.clear();
    coder->KeyUp();
    EXPECT_EQ(activated, 1);
    EXPECT_TRUE(coder->enteredKeys.empty());
}

// Records what a counter hands it.
struct Recorder : IProgressConsumer {
    std::vector<float> totals;
    void Consume(float total) override { totals.push_back(total); }
};

TEST_F(UiTest, ProgressCounterPassesItsRunningTotalToEveryConsumer) {
    auto& counter = engine::GameObject::Create("Counter").AddComponent<FloatProgressCounter>();
    Recorder first, second;
    counter.Accumulate(1.5f);
    // A late consumer is handed the current total on joining, so it sees 1.5 without waiting for
    // the next change.
    counter.AddConsumer(first);
    EXPECT_EQ(first.totals, (std::vector<float>{1.5f}));
    counter.AddConsumer(second);
    counter.Accumulate(1);
    EXPECT_EQ(first.totals, (std::vector<float>{1.5f, 2.5f}));
    EXPECT_EQ(second.totals, (std::vector<float>{1.5f, 2.5f}));

    auto& coin = engine::GameObject::Create("Coin");
    coin.AddComponent<ProgressComponent>().progress = 0.5f;
    auto& rock = engine::GameObject::Create("Rock");
    // These calls notify the consumers even when they add nothing. The coin's 0.5 lifts the total
    // from 2.5 to 3; the object without progress, the null pointer and the destroyed coin leave it
    // at 3, which gives four entries of 3.
    counter.TryAccumulateProgressFrom(&coin);
    counter.TryAccumulateProgressFrom(&rock);
    counter.TryAccumulateProgressFrom(nullptr);
    engine::Destroy(coin);
    counter.TryAccumulateProgressFrom(&coin);
    EXPECT_EQ(second.totals, (std::vector<float>{1.5f, 2.5f, 3, 3, 3, 3}));

    counter.RemoveConsumer(second);
    counter.Accumulate(1);
    EXPECT_EQ(second.totals.size(), 6u);
    EXPECT_EQ(first.totals.back(), 4);
}

TEST_F(UiTest, ProgressLabelShowsTheTotalBetweenItsPrefixAndPostfix) {
    auto& counter = engine::GameObject::Create("Counter").AddComponent<FloatProgressCounter>();
    auto& text = engine::ui::MakeText(root(), "Score", UiRect::Centered({}, {200, 50}), "");
    auto& label = text.gameObject().AddComponent<ProgressLabel>();
    label.label = &text;
    label.labelPrefix = "Score: ";
    label.labelPostfix = " kcal";
    label.floatProgressCounter = &counter;
    counter.Accumulate(2);
    // The total reached 2 before the label's first frame, and the label still catches up with it.
    // Once it is connected, the later 0.5 shows without another step.
    Step();
    EXPECT_EQ(text.text, "Score: 2 kcal");
    counter.Accumulate(0.5f);
    EXPECT_EQ(text.text, "Score: 2.5 kcal");

    // The counter outlives its label, so a change after this must not reach the dead consumer, and
    // the consumer count has to fall to zero.
    engine::Destroy(text.gameObject());
    counter.Accumulate(1);
    Step();
    counter.Accumulate(1);
    EXPECT_EQ(counter.ConsumerCount(), 0);
    EXPECT_EQ(FloatText(0.1f), "0.1");
}

}  // namespace
}  // namespace uitest
