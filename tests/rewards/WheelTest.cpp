// The daily wheel in the hub against a scripted server: every segment stops
// under the pointer and shows in the reward window, a refusal and a network
// error mid-spin, answers the wheel cannot show, and the wheel button's
// countdown.
#include <cmath>

#include "RewardsFixture.hpp"
#include "app/PlayerDatabase.hpp"
#include "engine/store/PlayerPrefs.hpp"
#include "rewards/CheckRewardOnStartput.hpp"
#include "rewards/GetRewardTest.hpp"

namespace rewardstest {
namespace {

using Kind = app::ExceptionsSystem::ExceptionType;

// Builds the server's spin answer. Positions count from 0, so 0 to 11 name the wheel's segments.
std::string Prize(int position, int amount) {
    return "{\"position\":" + std::to_string(position) + ",\"amount\":" + std::to_string(amount) +
           ",\"name\":\"prize\"}";
}

class WheelSpin : public RewardsFixture {
protected:
    // The hub with nothing due on the ladder; the "daily spin available" popup put aside.
    void OpenHub(int balance = 1000, bool spinAvailable = true) {
        // This OpenHub hides the base one, so the qualified name is needed to avoid calling
        // itself. With no spin due it returns early, as waiting for the popup would then fail.
        RewardsFixture::OpenHub(balance, spinAvailable);
        if (!spinAvailable) return;
        ASSERT_TRUE(RunUntil([] { return Visible("DailySpinPopup"); }));
        Tap("DailySpinPopup/Box/LaterButton");
    }
    // Opens the wheel from the local reward panel, as a player does once a day.
    void OpenWheel() {
        // The panel hands out its reward once a day and remembers when in this key; deleting it
        // lets one test open the wheel several times.
        engine::PlayerPrefs::DeleteKey(GetRewardTest::kLastTimeRewardKey);
        Tap("DailyRewards/RewardPanelButton");
        Step(2);
        Tap("RewardPanel/Box/RewardButton");
        ASSERT_TRUE(Visible("FortunePanel/WheelBox"));
    }
    bool RunUntilPrize() {
        // A full spin takes far more frames than the usual waits, hence the explicit limit.
        return loop->RunUntil([] { return Visible("FortunePanel/RewardWindow"); }, 6000);
    }
    // The name of the segment item nearest the pointer.
    static std::string UnderPointer() {
        // Measures distances between world positions instead of asking the wheel, so it checks
        // CurrentSector() independently. On a tie the earlier item wins, and with no items the
        // name comes back empty.
        auto pointer = UI("FortunePanel/WheelBox/Pointer").transform().position();
        std::string nearest;
        float best = 1e9f;
        for (auto* item : Wheel().SpinItems) {
            float d = engine::Vec3::Distance(item->transform().position(), pointer);
            if (d < best) {
                best = d;
                nearest = item->name();
            }
        }
        return nearest;
    }
};

TEST_F(WheelSpin, EverySegmentStopsUnderThePointerAndShowsInTheWindow) {
    OpenHub();
    // Position counts from 0 while the sector and the stored reward count run from 1: position 3
    // pays 400, ends in sector 4 and is the fourth reward counted.
    for (int position = 0; position < 12; ++position) {
        SCOPED_TRACE(position);
        server.Route("POST", wire::kDailySpin,
                     FixtureAnswer{.body = Prize(position, 100 * (position + 1))});
        OpenWheel();
        Tap("FortunePanel/WheelBox/SpinButton");
        // The button is shut while the wheel turns, so a second tap can't send another spin.
        EXPECT_FALSE(Wheel().SpinButton->interactable);
        ASSERT_TRUE(RunUntilPrize());
        EXPECT_EQ(UnderPointer(), std::to_string(position));
        EXPECT_EQ(Wheel().CurrentSector(), position + 1);
        EXPECT_EQ(UI("FortunePanel/RewardWindow/RewardIcon").GetComponent<engine::Image>()->sprite,
                  wire::kWheelSegments[size_t(position)].picture);
        EXPECT_EQ(Text("FortunePanel/RewardWindow/RewardLabel"),
                  std::to_string(100 * (position + 1)));
        EXPECT_EQ(engine::PlayerPrefs::GetInt(GetRewardTest::kRewardCountKey), position + 1);
        Tap("FortunePanel/RewardWindow/CollectButton");
        // The panel must be gone before the next round opens it again.
        ASSERT_TRUE(RunUntil([] { return !Visible("FortunePanel"); }));
    }
    auto spins = RequestsTo("POST", wire::kDailySpin);
    // One request for each round; a spin sent twice would show here.
    ASSERT_EQ(spins.size(), 12u);
    EXPECT_EQ(spins[0].body, "123");
}

TEST_F(WheelSpin, ASlowDownEndingPastThePointerCreepsRoundToTheSegment) {
    OpenHub();
    Tap("DailyRewards/DailySpinButton");
    Step(2);
    auto& wheel = Wheel();
    // Segments lie 30 degrees apart, so 3, 0 and 11 belong at 90, 0 and 330 degrees. The starting
    // rotations are 25, 20 and 20 degrees past those, more than half a segment, so a neighbour is
    // nearer the pointer at first and the wheel has to go on round.
    for (auto [position, rotation] :
         {std::pair{3, 115.f}, std::pair{0, 20.f}, std::pair{11, 350.f}}) {
        SCOPED_TRACE(position);
        wheel.transform().SetLocalRotation(rotation);
        // MoveToItem is started by hand with a low speed, as if the slow-down had just ended,
        // which leaves the server and the full spin out of this test.
        wheel.curSpeed = 0.9f;
        auto creep = wheel.StartRoutine(wheel.MoveToItem(position));
        ASSERT_TRUE(loop->RunUntil([&] { return !creep.IsRunning(); }, 2000));
        EXPECT_EQ(UnderPointer(), std::to_string(position));
        EXPECT_EQ(wheel.CurrentSector(), position + 1);
    }
}

TEST_F(WheelSpin, ARefusalShowsItsMessageAndClosesTheWheel) {
    OpenHub();
    // The answer is readable but carries an error instead of a prize. Its message reaches the
    // player word for word, unlike the failed request in the next test, which offers a retry.
    server.Route("POST", wire::kDailySpin,
                 FixtureAnswer{.body = R"({"error":"too_soon","message":"Come back tomorrow."})"});
    Tap("DailyRewards/DailySpinButton");
    Tap("FortunePanel/WheelBox/SpinButton");
    ASSERT_TRUE(RunUntil([] { return PopupOpen(); }));
    EXPECT_EQ(PopupText(), "Come back tomorrow.");
    EXPECT_EQ(Window().CurrentExceptionType, Kind::No_Server_Connection);
    EXPECT_FALSE(Visible("FortunePanel"));
    // The wheel button switches to its countdown and reads the server's clock.
    ASSERT_TRUE(RunUntil([&] { return !RequestsTo("GET", wire::kDailyTime).empty(); }));
    EXPECT_FALSE(UI("DailyRewards/DailySpinButton").GetComponent<engine::Button>()->interactable);
}

TEST_F(WheelSpin, ANetworkErrorOffersARetryWhileTheWheelTurns) {
    OpenHub();
    server.Route("POST", wire::kDailySpin, FixtureAnswer{.status = 500, .body = "oops"});
    Tap("DailyRewards/DailySpinButton");
    Tap("FortunePanel/WheelBox/SpinButton");
    ASSERT_TRUE(RunUntil([] { return PopupOpen(); }));
    // The request stays pending in the window, and the wheel keeps turning without a prize until
    // the player presses the button.
    EXPECT_EQ(Window().PendingRetryKinds(), (std::vector<std::string>{"GetItemRequest"}));
    float before = Wheel().transform().localRotation();
    Step(30);
    EXPECT_NE(Wheel().transform().localRotation(), before);
    EXPECT_FALSE(Visible("FortunePanel/RewardWindow"));

    // The good answer must be in place before the button is pressed, since the press sends the
    // request again.
    server.Route("POST", wire::kDailySpin, FixtureAnswer{.body = Prize(7, 2000)});
    Click(*Window().SingleButton);
    ASSERT_TRUE(RunUntilPrize());
    EXPECT_EQ(UnderPointer(), "7");
    EXPECT_EQ(Text("FortunePanel/RewardWindow/RewardLabel"), "2000");
}

TEST_F(WheelSpin, AnAnswerTheWheelCannotShowIsLoggedAndTheRecordReadAgain) {
    OpenHub();
    // 12 is one past the last segment and -1 one before the first; then come a negative amount and
    // a body that isn't JSON.
    for (const char* body : {R"({"position":12,"amount":100})", R"({"position":-1,"amount":100})",
                             R"({"position":2,"amount":-5})", "garbage"}) {
        SCOPED_TRACE(body);
        server.Route("POST", wire::kDailySpin, FixtureAnswer{.body = body});
        // Opening the hub has already read the player's record, and earlier rounds logged the same
        // message. Clearing both makes the checks below speak for this answer alone.
        server.ClearRequests();
        logs.Clear();
        OpenWheel();
        Tap("FortunePanel/WheelBox/SpinButton");
        ASSERT_TRUE(RunUntil([] { return PopupOpen(); }));
        EXPECT_TRUE(logs.Contains("Can't read the spin answer"));
        EXPECT_FALSE(Visible("FortunePanel"));
        ASSERT_TRUE(RunUntil([&] { return !RequestsTo("GET", "/api/users/info").empty(); }));
        // Closes the message so the next round can reach the hub's buttons.
        Click(*Window().SingleButton);
    }
}

TEST_F(WheelSpin, TheButtonCountsDownTheRestOfTheDay) {
    struct Case {
        const char* answer;
        const char* label;
    };
    // The label is 86400 minus the answered seconds: 3600 leaves 82800, or 23:00:00, and 0 leaves
    // a whole day, written with a day count in front. Spaces and line ends around the number are
    // accepted. The last answer would overflow a signed 64-bit count, so it stops at
    // 9223372036854775807 seconds, which is 106751991167300 days and 55807 seconds, or 15:30:07.
    const Case cases[] = {
        {"3600", "23:00:00"},
        {"0", "1.00:00:00"},
        {" 86399\n", "00:00:01"},
        // The rest of the day past the counter's range: capped, the button stays shut.
        {"-9223372036854775808", "106751991167300.15:30:07"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        server.Route("GET", wire::kDailyTime, FixtureAnswer{.body = c.answer});
        OpenHub(1000, false);
        ASSERT_TRUE(RunUntil(
            [&] { return Text("DailyRewards/DailySpinButton/Countdown/TimeToSpin") == c.label; }));
        EXPECT_FALSE(
            UI("DailyRewards/DailySpinButton").GetComponent<engine::Button>()->interactable);
        EXPECT_TRUE(Visible("DailyRewards/DailySpinButton/Countdown"));
        // Each answer needs a hub opened from scratch, so the app is torn down and its scene
        // registrations forgotten before the next round registers them again.
        loop.reset();
        engine::SceneManager::ForgetRegistrations();
        loop = std::make_unique<engine::testing::Loop>();
    }
}

TEST_F(WheelSpin, ARunOutCountdownKeepsOneTimeRequestInFlight) {
    server.Route("GET", wire::kDailyTime, FixtureAnswer{.body = "86399"});
    OpenHub(1000, false);
    // The first answer leaves one second to count. The route changes only after that request has
    // arrived, so it is the follow-up that goes unanswered.
    ASSERT_TRUE(RunUntil([&] { return RequestsTo("GET", wire::kDailyTime).size() == 1; }));
    server.Route("GET", wire::kDailyTime, FixtureAnswer{.neverAnswer = true});
    loop->RunFor(4, 0.1);
    // The countdown ends early in these four seconds and asks once more. With that request still
    // open, the remaining time must not add a third, and the button stays shut.
    EXPECT_EQ(RequestsTo("GET", wire::kDailyTime).size(), 2u);
    EXPECT_TRUE(logs.Contains("Here"));
    EXPECT_FALSE(UI("DailyRewards/DailySpinButton").GetComponent<engine::Button>()->interactable);
}

TEST_F(WheelSpin, ATimeAnswerOfAFullDayOpensTheButton) {
    server.Route("GET", wire::kDailyTime, FixtureAnswer{.body = "86400"});
    RewardsFixture::OpenHub(1000, false);
    auto& button = *UI("DailyRewards/DailySpinButton").GetComponent<engine::Button>();
    // 86400 seconds since the last spin leave nothing to count down, so the button opens although
    // the hub was opened with no spin due.
    ASSERT_TRUE(RunUntil([&] { return button.interactable; }));
    EXPECT_FALSE(Visible("DailyRewards/DailySpinButton/Countdown"));
    // The client's own record changes as well, not just the button.
    EXPECT_TRUE(Worker().GetUserInfo().dailySpinAvailable);
    ASSERT_TRUE(RunUntil([&] { return !RequestsTo("GET", wire::kDailyBonus).empty(); }));
    Step(5);
    // The popup may or may not have come up by now; if it has, it is put aside before the wheel
    // button is tapped.
    if (Visible("DailySpinPopup")) Tap("DailySpinPopup/Box/LaterButton");
    Tap("DailyRewards/DailySpinButton");
    EXPECT_TRUE(Visible("FortunePanel/WheelBox"));
}

TEST_F(WheelSpin, ANonNumericTimeIsLoggedAndTheHubStaysUsable) {
    server.Route("GET", wire::kDailyTime, FixtureAnswer{.body = "soon"});
    OpenHub(1000, false);
    ASSERT_TRUE(RunUntil(
        [&] { return logs.Contains("Can't read the seconds since the last daily spin"); }));
    // Another button still has to respond after the unreadable answer.
    Tap("DailyRewards/RewardPanelButton");
    EXPECT_TRUE(Visible("RewardPanel"));
}

TEST_F(WheelSpin, TheWheelIsLaidOutInTwelveSegments) {
    OpenHub();
    Tap("DailyRewards/DailySpinButton");
    Step(2);
    auto& wheel = Wheel();
    ASSERT_EQ(wheel.SpinItems.size(), 12u);
    // Twelve segments share the circle: 360 / 12 = 30 degrees each.
    EXPECT_EQ(wheel.angle, 30);
    for (int i = 0; i < 12; ++i) {
        auto& item = *wheel.SpinItems[size_t(i)];
        EXPECT_EQ(item.name(), std::to_string(i));
        // Items turn clockwise, which is negative, and the angle isn't wrapped: item 11 reads
        // -330.
        EXPECT_NEAR(item.transform().localRotation(), -30.f * i, 1e-3);
        auto at = item.transform().localPosition();
        // With x before y, atan2 measures clockwise from straight up. Its results lie between -180
        // and 180, so items past the sixth are expected a full turn lower: item 9 sits at 270 -
        // 360 = -90.
        EXPECT_NEAR(std::atan2(at.x, at.y) * 180 / M_PI, i <= 6 ? 30.f * i : 30.f * i - 360, 1e-3);
    }
}

}  // namespace
}  // namespace rewardstest
