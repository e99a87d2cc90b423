// The slot screen's parts on an offline screen: symbol pictures, reels that
// scroll without moving cells, the big-win table, bets, labels, the bonus
// and level bars, the pay table, and bad input that is logged.
#include <string>
#include <vector>

#include "SlotsFixture.hpp"
#include "app/AppHooks.hpp"
#include "engine/testing/LogCapture.hpp"
#include "engine/ui/Slider.hpp"
#include "slots/ItemsAmountView.hpp"
#include "slots/LevelSystem.hpp"
#include "slots/SessionData.hpp"
#include "slots/SlotItemImageController.hpp"
#include "slots/WinAnimationsController.hpp"

namespace slotstest {
namespace {

using SlotMachine::Item;
using Kind = app::ExceptionsSystem::ExceptionType;

using SlotViews = SlotsFixture;

// The type has to be a known one, but the picture follows the name: type EPIC with ITEM_UNCOMMON
// gives sl_uncommon_1. The trailing digit picks the variant, and a name without one counts as 1,
// so ITEM_RARE and ITEM_RARE_1 share sl_rare_1.
TEST_F(SlotViews, ASymbolShowsThePictureItsTypeAndDigitName) {
    Open(Record(1000), true);
    engine::testing::LogCapture log;
    auto& registry = *SlotMachine::SlotItemImageController::instance;
    struct Case {
        Item item;
        const char* sprite;
    };
    const std::vector<Case> cases{
        {{"COMMON", "ITEM_COMMON_3"}, "sl_common_3"},
        {{"COMMON", "ITEM_COMMON_5"}, "sl_common_5"},
        {{"RARE", "ITEM_RARE"}, "sl_rare_1"},
        {{"RARE", "ITEM_RARE_1"}, "sl_rare_1"},
        {{"EPIC", "ITEM_UNCOMMON"}, "sl_uncommon_1"},
        {{"LEGENDARY", "ITEM_LEGENDARY_1"}, "sl_legendary_1"},
        {{"MYTHIC", "ITEM_COMMON_1"}, ""},
        {{"", "ITEM_COMMON_1"}, ""},
        {{"COMMON", "ITEM_COMMON_9"}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(registry.SpriteOf(c.item), c.sprite) << c.item.name;
    // One message per empty result above: the unknown type, the empty type and the digit 9 that
    // has no picture.
    EXPECT_EQ(log.Count("Item Not Found"), 3);
}

// ForcedStop cannot finish the roll while there is nothing to land on. Until SetNeedigItems
// supplies three items, Stoped is true while Settled stays false and the offset keeps changing.
TEST_F(SlotViews, AReelStoppedBeforeTheAnswerScrollsFillerThenSettlesOnIt) {
    Open(Record(1000), true);
    auto& reel = Reel(0);
    std::vector<const engine::GameObject*> cells;
    for (auto& child : reel.gameObject().children()) cells.push_back(child.get());
    const auto* firstCell = reel.currentlyItems[0];
    reel.StartRoll();
    Step(10);
    reel.ForcedStop();
    EXPECT_TRUE(reel.Stoped);
    std::vector<float> offsets;
    for (int i = 0; i < 60; ++i) {
        Step();
        offsets.push_back(reel.Offset());
    }
    EXPECT_FALSE(reel.Settled()) << "no answer yet";
    EXPECT_NE(offsets.front(), offsets.back()) << "still scrolling";
    reel.SetNeedigItems(
        {{"RARE", "ITEM_RARE"}, {"EPIC", "ITEM_EPIC"}, {"COMMON", "ITEM_COMMON_2"}});
    ASSERT_TRUE(RunUntil([&] { return reel.Settled(); }, 120));
    // The answer fills cells 1 to 3 in the order given, so cell 0 is not part of the result. A
    // reel at rest has its offset back at exactly 0.
    EXPECT_EQ(CellSprite(0, 1), "sl_rare_1");
    EXPECT_EQ(CellSprite(0, 2), "sl_epic_1");
    EXPECT_EQ(CellSprite(0, 3), "sl_common_2");
    EXPECT_EQ(reel.Offset(), 0);
    // Scrolling swapped pictures only: the same cell objects in the same order.
    std::vector<const engine::GameObject*> after;
    for (auto& child : reel.gameObject().children()) after.push_back(child.get());
    EXPECT_EQ(after, cells);
    EXPECT_EQ(reel.currentlyItems[0], firstCell);
}

TEST_F(SlotViews, TheReelsSettleLeftToRightAboutASecondApart) {
    Open(Record(1000), true);
    Spin();
    // -1 marks a reel with no settle time yet, and turned tells a reel at rest before its start
    // from one that has finished. Without turned, a reel still waiting to start would be recorded
    // as settled in the first frame.
    std::vector<double> settled(5, -1);
    std::vector<bool> turned(5, false);
    const double start = engine::Time::GameTime();
    ASSERT_TRUE(RunUntil(
        [&] {
            for (size_t k = 0; k < 5; ++k) {
                if (!Reel(int(k)).Settled()) turned[k] = true;
                if (turned[k] && settled[k] < 0 && Reel(int(k)).Settled())
                    settled[k] = engine::Time::GameTime() - start;
            }
            return settled[4] >= 0;
        },
        900));
    // A reel that did not finish before reel 4 still holds -1 here, so the gap to its neighbour
    // misses the range of 0.9 to 1.1.
    for (int k = 1; k < 5; ++k)
        EXPECT_NEAR(settled[size_t(k)] - settled[size_t(k - 1)], 1.0, 0.1) << settled[size_t(k)];
}

// The ratios are 20, 4, about 3.3, 25, 8 and 7, then a zero bet. The table does not ascend: 4 and
// 7 give 2, 8 gives 0, 20 gives 1 and 25 gives 4. A ratio without an entry gives -1, and so does a
// bet of 0, which has no ratio.
TEST_F(SlotViews, TheBigWinAnimationFollowsTheRatioOfWinToBet) {
    using SlotMachine::WinAnimationsController;
    struct Case {
        int win, bet, animation;
    };
    for (Case c : {Case{100, 5, 1}, Case{100, 25, 2}, Case{100, 30, -1}, Case{125, 5, 4},
                   Case{40, 5, 0}, Case{35, 5, 2}, Case{100, 0, -1}})
        EXPECT_EQ(WinAnimationsController::AnimationFor(c.win, c.bet), c.animation)
            << c.win << "/" << c.bet;
}

// The opening bet is the last bet cut to what the balance allows: 40 with a balance of 23 becomes
// 20, as the next step, 25, is out of reach. The minimum of 5 stands even with a balance of 4,
// then with both buttons off. A last bet of 12 is kept as it is, not rounded to a multiple of 5.
TEST_F(SlotViews, BetsFollowTheBalance) {
    struct Case {
        int balance, lastBet;
        const char* label;
        bool less, more;
    };
    for (Case c : {Case{4, 20, "5", false, false}, Case{23, 40, "20", true, false},
                   Case{1000, 0, "5", false, true}, Case{1000, 3, "5", false, true},
                   Case{1000, 12, "12", true, true}}) {
        SCOPED_TRACE(c.balance);
        Open(Record(c.balance, 0, 0, c.lastBet), true);
        EXPECT_EQ(Text("Bet/BetLabel"), c.label);
        EXPECT_EQ(UI("Bet/LessBttn").GetComponent<engine::Button>()->interactable, c.less);
        EXPECT_EQ(UI("Bet/MoreBttn").GetComponent<engine::Button>()->interactable, c.more);
        Restart(server.BaseUrl());
    }
}

TEST_F(SlotViews, ARaiseBeyondTheBalanceShowsNotEnoughMoney) {
    Open(Record(1000, 0, 0, 20), true);
    Player().Balance = 24;
    // A refused raise returns the unchanged bet. 20 + 5 is 25, one more than the balance of 24;
    // with a balance of exactly 25 the same raise goes through.
    EXPECT_EQ(Player().ChangeBet(true), 20);
    EXPECT_TRUE(PopupOpen());
    EXPECT_EQ(PopupText(), "Not enough money");
    EXPECT_EQ(Window().CurrentExceptionType, Kind::No_Money);
    Player().Balance = 25;
    EXPECT_EQ(Player().ChangeBet(true), 25);
    // Lowering goes in steps of 5 and stops at the minimum: 12, 7, then 5 instead of 2, then 5
    // again.
    Player().SetBet(12);
    EXPECT_EQ(Player().ChangeBet(false), 7);
    EXPECT_EQ(Player().ChangeBet(false), 5);
    EXPECT_EQ(Player().ChangeBet(false), 5);
}

TEST_F(SlotViews, HoldingABetButtonRepeatsFasterAndStopsOnRelease) {
    Open(Record(100000), true);
    std::vector<double> steps;
    int last = Player().Bet();
    auto& more = UI("Bet/MoreBttn");
    const double start = engine::Time::RealTime();
    engine::SimulatedInput::Press(more);
    for (int i = 0; i < 130; ++i) {
        loop->Step(0.005);
        if (Player().Bet() != last) {
            steps.push_back(engine::Time::RealTime() - start);
            last = Player().Bet();
        }
    }
    engine::SimulatedInput::Release(more);
    loop->RunFor(0.5, 0.005);
    ASSERT_GE(steps.size(), 4u);
    // The gaps are 0.2, 0.195 and 0.19 s, each 5 ms shorter than the one before. Times are taken
    // from the first raise, so a delay between the press and that raise does not count.
    const double expected[] = {0, 0.2, 0.395, 0.585};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(steps[i] - steps[0], expected[i], 0.021) << i;
    EXPECT_EQ(Player().Bet(), last) << "no step after the release";
    EXPECT_EQ(Text("Bet/BetLabel"), std::to_string(last));
}

TEST_F(SlotViews, TheProfitLabelShowsALineInYellowAndTheSpinInBlue) {
    Open(Record(1000), true);
    // From a record of 40, a win of 50 sets a new one. The later 45 beats the old 40 but not the
    // 50, so the label shows whether the record moved up with the win.
    Singleton::instance->BigWinLevel = 40;
    auto& profit = *UI("Profit").GetComponent<engine::Text>();
    Singleton::ShowLineAmountAction(30);
    EXPECT_TRUE(profit.gameObject().activeSelf());
    EXPECT_EQ(profit.text, "30");
    EXPECT_EQ(profit.color.r, SlotMachine::BalanceView::kLineColor.r);
    EXPECT_EQ(profit.color.b, SlotMachine::BalanceView::kLineColor.b);
    Singleton::WinAction(50);
    EXPECT_EQ(profit.text, "50");
    EXPECT_EQ(profit.color.b, SlotMachine::BalanceView::kSpinColor.b);
    EXPECT_EQ(Text("Balance/BigWin"), "Biggest Win:50");
    EXPECT_EQ(SessionData::instance->BigWin, 50);
    Singleton::WinAction(45);
    EXPECT_EQ(Text("Balance/BigWin"), "Biggest Win:50");
    // No frame has run since the calls above, so the texts were written inside the actions
    // themselves and the whole fade still lies ahead.
    loop->RunFor(2.2);
    EXPECT_FALSE(profit.gameObject().activeSelf()) << "faded out in 2 s";
}

TEST_F(SlotViews, TheBiggestWinIsKeptForTheNextVisit) {
    Open(Record(1000), true);
    EXPECT_EQ(Text("Balance/BigWin"), "Biggest Win: 0");
    SessionData::instance->BigWin = 120;
    SessionData::instance->LastWin = 15;
    app::ScenesController::instance->LoadScene("CasinoScreen");
    ASSERT_TRUE(RunUntil([] { return Opened("CasinoScreen"); }));
    Step(2);
    EXPECT_EQ(Text("Balance/BigWin"), "Biggest Win: 120");
    EXPECT_EQ(Text("Balance/LastWin"), "15");
    app::AppHooks::ClearSessionData();
    EXPECT_EQ(SessionData::instance->BigWin, 0);
}

TEST_F(SlotViews, TheBonusBarRunsDownFirstWhenTheProgressFalls) {
    Open(Record(1000), true);
    auto& slider = *UI("Bonus/BonusBar").GetComponent<engine::Slider>();
    Singleton::BonusGameStateSetAction(80);
    loop->RunFor(2.1);
    EXPECT_FLOAT_EQ(slider.value(), 80);
    Singleton::BonusGameStateSetAction(10);
    // The lowest value is tracked frame by frame because the end value hides the dip: going
    // straight from 80 to 10 would never pass below 5.
    float lowest = 80;
    for (int i = 0; i < 110; ++i) {
        loop->Step();
        lowest = std::min(lowest, slider.value());
    }
    EXPECT_LT(lowest, 5) << "towards 0 first";
    loop->RunFor(0.5);
    EXPECT_FLOAT_EQ(slider.value(), 10);
    EXPECT_FLOAT_EQ(SessionData::instance->BonusGame, 10);
}

TEST_F(SlotViews, TheLevelBarCountsTheProgressLeft) {
    Open(Record(1000), true);
    auto& level = *engine::FindObjectOfType<SlotMachine::LevelSystem>();
    level.LevelConfig(3, 100);
    EXPECT_FLOAT_EQ(level.LevelSlider->maxValue, 900);
    // The level's 900 less the progress of 100 leaves 800.
    EXPECT_FLOAT_EQ(level.LevelSlider->value(), 800);
    EXPECT_EQ(level.LevelLabel->text, "3");
}

TEST_F(SlotViews, ThePayTableShowsEachLengthAndSkipsUnknownCounts) {
    engine::testing::LogCapture log;
    Open(Record(1000));
    Click(UI("PayTableButton"));
    ASSERT_TRUE(RunUntil([] { return Text("PayTable/Box/Common/Amountx3") != "-"; }, 120));
    EXPECT_EQ(Text("PayTable/Box/Common/Amountx3"), "7");
    EXPECT_EQ(Text("PayTable/Box/Common/Amountx5"), "80");
    EXPECT_EQ(Text("PayTable/Box/Rare/Amountx3"), "30");
    // The answer has RARE for THREE only, so this cell keeps its dash. The SIX entry's 9 spins
    // must not replace the 3 that EPIC has for THREE.
    EXPECT_EQ(Text("PayTable/Box/Rare/Amountx4"), "-");
    EXPECT_EQ(Text("PayTable/Box/Epic/Spinsx3"), "3");
    EXPECT_TRUE(log.Contains("AmountCount: SIX"));
    EXPECT_EQ(UI("PayTable/Box/Common/Image3").GetComponent<engine::Image>()->sprite,
              "sl_common_3");
}

TEST_F(SlotViews, BadLinesAndCellsAreLoggedAndStillPaid) {
    Open(Record(1000), true);
    engine::testing::LogCapture log;
    SlotMachine::CombinationsInfo unknown;
    unknown.combinationName = "Line_99";
    unknown.wonAmount = 12;
    // The first item is valid, the second has an unknown row and the third an unknown column, so
    // one pass over the line finds one cell and logs two errors.
    unknown.items = {{{"COMMON", "ITEM_COMMON_1"}, "TOP", "ONE"},
                     {{"COMMON", "ITEM_COMMON_1"}, "ROOF", "TWO"},
                     {{"COMMON", "ITEM_COMMON_1"}, "TOP", "SIX"}};
    std::vector<int> wins;
    Singleton::WinAction.Add([&wins](int kcal) { wins.push_back(kcal); });
    for (auto* reel : Model().slots)
        reel->SetNeedigItems(
            {{"COMMON", "ITEM_COMMON_1"}, {"X", "Y"}, {"COMMON", "ITEM_COMMON_2"}});
    Model().combinationController->ShowCombinations({unknown});
    loop->RunFor(2.0);
    EXPECT_EQ(wins, std::vector<int>{12});
    EXPECT_TRUE(log.Contains("No Combination: Line_99"));
    EXPECT_TRUE(log.Contains("Line_20"));
    // The display can repeat within the 2 s, so the errors are compared with the number of passes
    // and not with a fixed count.
    EXPECT_EQ(log.Count("GetItem Error"), 2 * log.Count("No Combination: Line_99"));
    EXPECT_NE(Reel(0).ResultItems[0]->AnimatedCopy(), nullptr) << "the known cell is animated";
}

}  // namespace
}  // namespace slotstest
