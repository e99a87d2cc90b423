// The daily bonus ladder in the hub against a scripted server: how the tiles
// look at a streak of 3, which taps send a claim, a paid claim and a refused
// one, the wheel offered when nothing is due, and an unreadable answer.
#include "RewardsFixture.hpp"
#include "rewards/CoinsAwardAnimation.hpp"
#include "rewards/GradualAwardController.hpp"
#include "rewards/GradualAwardView.hpp"

namespace rewardstest {
namespace {

using Kind = app::ExceptionsSystem::ExceptionType;

// Most tests script the ladder's answer, open the hub and then look at the tiles, the log and the
// requests sent. LadderJson takes the streak and the days already claimed, and it has to be routed
// before the hub opens, because the hub asks for it then. OpenAtStreakThree is the common start:
// days 1 and 2 claimed, day 3 due. A claim is a PUT to the same address as the read, so it gets a
// route of its own. The last test calls the layout functions without an app.
class Ladder : public RewardsFixture {
protected:
    void OpenAtStreakThree() {
        server.Route("GET", wire::kDailyBonus, FixtureAnswer{.body = LadderJson(3, {1, 2})});
        OpenHub();
        ASSERT_TRUE(RunUntil([] { return Visible("GradualAwardPanel"); }));
        Step(2);
    }
    // Asks for the look's own switch, not whether the panel around it is open. A missing look
    // counts as not shown.
    static bool Shows(engine::GameObject* look) { return look && look->activeSelf(); }
};

TEST_F(Ladder, AtStreakThreeOnlyDayThreeIsDueAndPulses) {
    OpenAtStreakThree();
    ASSERT_EQ(UI("GradualAwardPanel/Box/Scroll/Viewport/Content").transform().childCount(), 30);
    for (int day : {1, 2}) {
        EXPECT_TRUE(Shows(Tile(day).Disable)) << day;
        EXPECT_FALSE(Shows(Tile(day).Active)) << day;
    }
    EXPECT_TRUE(Shows(Tile(3).Active));
    EXPECT_FALSE(Shows(Tile(3).Disable));
    EXPECT_TRUE(Shows(Tile(3).todayLook));
    EXPECT_TRUE(Tile(3).Pulsing());
    EXPECT_FALSE(Tile(2).Pulsing());
    // Days ahead keep the same Active look as the due day; what holds them back is the button,
    // which cannot be pressed.
    for (int day : {4, 5, 30}) {
        EXPECT_FALSE(Tile(day).button->interactable) << day;
        EXPECT_TRUE(Shows(Tile(day).Active)) << day;
    }
    EXPECT_EQ(Tile(3).Label->text, "3");
    EXPECT_EQ(Tile(3).AmountLabel->text, "300");
    // Pictures spread over the days: 30 days, 3 pictures, ten each.
    EXPECT_EQ(Tile(10).AwardImage->sprite, "rw_award_coins");
    // Days 10 and 11 lie on either side of the first change of picture: counted from zero they are
    // 9 and 10, and 10 / 10 gives the second one.
    EXPECT_EQ(Tile(11).AwardImage->sprite, "rw_award_bag");
    EXPECT_EQ(Tile(30).AwardImage->sprite, "rw_award_gem");
}

TEST_F(Ladder, TapsOnDaysAheadOrClaimedSendNothing) {
    OpenAtStreakThree();
    Click(*Tile(5).button);
    Click(*Tile(2).button);
    // Frames for a wrongly sent claim to reach the server before the list is checked.
    Step(5);
    EXPECT_TRUE(RequestsTo("PUT", wire::kDailyBonus).empty());
    EXPECT_TRUE(logs.Contains("You have this reward"));
    // Called directly, the action gets past the disabled button, so its own check of the day has
    // to refuse.
    GradualAwardController::GetAwardAction(5);
    EXPECT_TRUE(logs.Contains("You can't get this reward now"));
    Step(5);
    EXPECT_TRUE(RequestsTo("PUT", wire::kDailyBonus).empty());
}

TEST_F(Ladder, DayThreePaysThreeHundredWithThreeCoinsAndTheLadderCloses) {
    OpenAtStreakThree();
    // The answer lists day 3 as claimed, as the server would after paying it.
    server.Route("PUT", wire::kDailyBonus, FixtureAnswer{.body = LadderJson(3, {1, 2, 3})});
    GradualAwardController::GetAwardAction(3);
    GradualAwardController::GetAwardAction(3);  // a second tap before the answer
    // A third try, this time through the button; the three together must still send one claim.
    Click(*Tile(3).button);
    ASSERT_TRUE(RunUntil([] { return Visible("GradualAwardPanel/RewardScreen"); }));
    auto claims = RequestsTo("PUT", wire::kDailyBonus);
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].body, R"({"awardDay":3})");
    EXPECT_EQ(claims[0].Header("Content-Type").value_or(""), "application/json");
    EXPECT_EQ(Text("GradualAwardPanel/RewardScreen/Box/WinMoneySum"), "300");
    EXPECT_TRUE(Shows(Tile(3).Disable));
    EXPECT_FALSE(Tile(3).Pulsing());

    // The server's balance may have moved meanwhile: the re-read after the last coin shows it.
    server.Route("GET", "/api/users/info", FixtureAnswer{.body = InfoJson(1350, true)});
    // Cleared so that the count of user reads below covers just what collecting causes.
    server.ClearRequests();
    Tap("GradualAwardPanel/RewardScreen/Box/CollectButton");
    EXPECT_FALSE(Visible("GradualAwardPanel"));  // nothing left to claim
    std::vector<std::string> shown;
    // Notes the score each time it changes. Three coins of 100 take it from 1000 to 1300, and the
    // re-read then adds the last 50.
    ASSERT_TRUE(RunUntil([&] {
        if (shown.empty() || shown.back() != Text("TopBar/Score"))
            shown.push_back(Text("TopBar/Score"));
        return shown.back() == "1350";
    }));
    EXPECT_EQ(shown, (std::vector<std::string>{"1000", "1100", "1200", "1300", "1350"}));
    EXPECT_EQ(RequestsTo("GET", "/api/users/info").size(), 1u);
    EXPECT_TRUE(RequestsTo("GET", wire::kDailyTime).empty());  // collecting re-checks no spin
}

TEST_F(Ladder, ARefusedClaimShowsTheMessageAndTheTileStaysClaimed) {
    OpenAtStreakThree();
    // The HTTP status is 409 while the body says 503. The popup still shows the body's message,
    // and its kind stays None rather than a lost connection.
    server.Route("PUT", wire::kDailyBonus,
                 FixtureAnswer{.status = 409,
                               .body = R"({"error":"already_claimed","message":"Already taken.",)"
                                       R"("status":503})"});
    Click(*Tile(3).button);
    ASSERT_TRUE(RunUntil([] { return PopupOpen(); }));
    EXPECT_EQ(PopupText(), "Already taken.");
    EXPECT_EQ(Window().CurrentExceptionType, Kind::None);
    EXPECT_FALSE(Visible("GradualAwardPanel/RewardScreen"));
    // The refusal does not put the tile back to its due look.
    EXPECT_TRUE(Shows(Tile(3).Disable));
}

TEST_F(Ladder, NothingDueOffersTheWheel) {
    // A streak of 2 with days 1 and 2 both claimed leaves no day to pay.
    server.Route("GET", wire::kDailyBonus, FixtureAnswer{.body = LadderJson(2, {1, 2})});
    OpenHub(1000, true);
    ASSERT_TRUE(RunUntil([] { return Visible("DailySpinPopup"); }));
    EXPECT_FALSE(Visible("GradualAwardPanel"));
    Tap("DailySpinPopup/Box/SpinNowButton");
    EXPECT_TRUE(Visible("FortunePanel/WheelBox"));
    EXPECT_FALSE(Visible("DailySpinPopup"));
}

TEST_F(Ladder, AnUnreadableAnswerLeavesTheLadderClosed) {
    // The streak is text where a number is expected, so the whole answer is turned down.
    server.Route("GET", wire::kDailyBonus, FixtureAnswer{.body = R"({"winStreak":"x"})"});
    OpenHub(1000, false);
    // Nothing appears on screen in this case, so the log line is the sign that the answer has been
    // handled.
    ASSERT_TRUE(RunUntil([&] { return logs.Contains("Can't read the daily bonus ladder"); }));
    Step(5);
    EXPECT_FALSE(Visible("GradualAwardPanel"));
    EXPECT_FALSE(Visible("DailySpinPopup"));
    // The rest of the hub must keep working after the bad answer.
    Tap("DailyRewards/RewardPanelButton");
    EXPECT_TRUE(Visible("RewardPanel"));
}

TEST(LadderLayout, ScrollPictureAndCellRules) {
    // 1 is the start of the list and 0 its end. Day 12 gives 1 - 10 / 17.5, about 0.43, while day
    // 3 stays at the start and day 30 rests at the end.
    EXPECT_NEAR(GradualAwardView::ScrollPosition(12, 30), 1 - 2 * 5 / 17.5, 1e-5);
    EXPECT_EQ(GradualAwardView::ScrollPosition(3, 30), 1);
    EXPECT_EQ(GradualAwardView::ScrollPosition(30, 30), 0);
    std::vector<int> pictures;
    // 7 days over 4 pictures rounds up to 2 days each, so the index is i / 2 and the last picture
    // is left with a single day.
    for (int i = 0; i < 7; ++i) pictures.push_back(GradualAwardView::PictureIndex(i, 7, 4));
    EXPECT_EQ(pictures, (std::vector<int>{0, 0, 1, 1, 2, 2, 3}));
}

}  // namespace
}  // namespace rewardstest
