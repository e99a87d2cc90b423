// The spin cycle against a scripted server: the charge, the body, the field
// the reels stop on, the calories of a win, free spins that spin by
// themselves, and every way an answer can fail.
#include <atomic>
#include <string>
#include <vector>

#include "SlotsFixture.hpp"
#include "engine/testing/LogCapture.hpp"
#include "slots/SessionData.hpp"

namespace slotstest {
namespace {

using engine::testing::Answer;
using Kind = app::ExceptionsSystem::ExceptionType;

// Each test scripts the spin route, opens the slot screen on a chosen user record, spins and then
// compares the labels, the player's own values and the recorded request bodies. The record given
// to Open is the state before the spin, and the one built here goes into the answer as the state
// after it. The order matters: the route must be set before the screen opens, since a record with
// free spins makes it spin at once.
app::UserInfo After(int balance, int calories, int freeSpins, int lastBet) {
    return Record(balance, calories, freeSpins, lastBet);
}

using SpinFlow = SlotsFixture;

TEST_F(SpinFlow, APaidSpinIsChargedPostedAndStopsOnTheAnswer) {
    // The answered last bet of 15 differs from the 10 that was sent, so the end of the test can
    // tell the label's source from the player's bet.
    RouteSpin({.body = slotstest::Answer(After(990, 1040, 0, 15), {Line("Line_2", 40)})});
    Open(Record(1000, 1000, 0, 10));
    EXPECT_EQ(Text("Bet/BetLabel"), "10");
    EXPECT_TRUE(RollReady());
    EXPECT_FALSE(PopupOpen());
    Spin();
    EXPECT_EQ(Text("Balance/Coins"), "990") << "charged at the press";
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(SpinBodies(), std::vector<std::string>{R"({"bet":10})"});
    for (const auto& request : server.Requests())
        if (request.path == wire::kSlotSpin) {
            EXPECT_EQ(request.Header("Authorization"), "bearer tok");
            EXPECT_EQ(request.Header("Content-Type"), "application/json");
        }
    // Cells 1..3 of each reel show the answer's column, top first.
    const char* expected[5][3] = {{"sl_common_1", "sl_common_2", "sl_common_3"},
                                  {"sl_common_2", "sl_uncommon_1", "sl_common_4"},
                                  {"sl_common_3", "sl_rare_1", "sl_common_5"},
                                  {"sl_common_4", "sl_epic_1", "sl_common_1"},
                                  {"sl_common_5", "sl_legendary_1", "sl_rare_1"}};
    for (int reel = 0; reel < 5; ++reel)
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(CellSprite(reel, row + 1), expected[reel][row]) << reel << "/" << row;
    EXPECT_EQ(Text("Balance/Coins"), "990");
    EXPECT_EQ(Text("Balance/Kcal"), "1040");
    EXPECT_EQ(Text("Balance/LastWin"), "40");
    EXPECT_EQ(Worker().GetUserInfo().balance, 990);
    EXPECT_EQ(SessionData::instance->LastWin, 40);
    // The label shows the server's bet; the bet itself stays.
    EXPECT_EQ(Text("Bet/BetLabel"), "15");
    EXPECT_EQ(Player().Bet(), 10);
}

TEST_F(SpinFlow, TheWinIsAddedToTheCaloriesThenTheServersValueIsTaken) {
    struct Case {
        int answered;
        int afterNextWin;
    };
    // The first answer agrees with the local sum, 1000 + 40 = 1040, and the second does not. With
    // 1100 the label still reads 1040 after the spin, but the stored value is 1100, so a further
    // win of 10 shows 1110 and not 1050.
    for (Case c : {Case{1040, 1050}, Case{1100, 1110}}) {
        SCOPED_TRACE(c.answered);
        RouteSpin({.body = slotstest::Answer(After(990, c.answered, 0, 10), {Line("Line_2", 40)})});
        Open(Record(1000, 1000, 0, 10));
        Spin();
        ASSERT_TRUE(RunUntilSettled());
        EXPECT_EQ(Text("Balance/Kcal"), "1040") << "the label keeps the summed value";
        EXPECT_EQ(Player().Kcal, c.answered);
        Singleton::WinAction(10);
        EXPECT_EQ(Text("Balance/Kcal"), std::to_string(c.afterNextWin));
        Restart(server.BaseUrl());
    }
}

TEST_F(SpinFlow, FreeSpinsSpinByThemselvesWithInputOffAndChargeNothing) {
    std::atomic<int> spins{0};
    server.Route("POST", wire::kSlotSpin, [&spins](const engine::testing::RecordedRequest&) {
        // The first request leaves 1 free spin and the second leaves 0. The counter has already
        // gone up when the record is built, so the calories are 5 and then 10, matching a win of 5
        // each time.
        int left = 1 - spins++;
        return Answer{.body =
                          slotstest::Answer(After(1000, 5 * spins, left, 10), {Line("Line_1", 5)})};
    });
    Open(Record(1000, 0, 2, 10));
    // The screen spins by itself at start: one free spin is taken at once.
    EXPECT_EQ(Text("FreeSpins/Count"), "1");
    EXPECT_TRUE(UI("FreeSpins").activeSelf());
    EXPECT_EQ(Text("Balance/Coins"), "1000");
    // The second request has arrived but its spin has not finished, so this is the moment to see
    // input still off.
    ASSERT_TRUE(RunUntil([&] { return spins == 2; }));
    EXPECT_FALSE(InputEnabled()) << "no input while free spins remain";
    EXPECT_EQ(Text("Balance/Coins"), "1000");
    ASSERT_TRUE(RunUntil([] { return InputEnabled() && Ready(); }, 900));
    EXPECT_EQ(spins, 2);
    EXPECT_EQ(Player().FreeSpins(), 0);
    EXPECT_FALSE(UI("FreeSpins").activeSelf());
    EXPECT_EQ(Text("Balance/Coins"), "1000");
}

TEST_F(SpinFlow, ATimedOutSpinIsRetriedWithTheSameBetAndNotChargedAgain) {
    // The server never replies, so the popup can only come from the client giving up on the
    // request.
    RouteSpin({.neverAnswer = true});
    Open(Record(1000, 0, 0, 20));
    Spin();
    EXPECT_EQ(Text("Balance/Coins"), "980");
    ASSERT_TRUE(loop->RunUntil([] { return PopupOpen(); }, 40, 1.0));
    EXPECT_EQ(Window().PendingRetryKinds(), std::vector<std::string>{"IE_Spin_Request_to_Server"});
    // The working route must be in place before the click, because the click sends the retry.
    RouteSpin({.body = slotstest::Answer(After(980, 0, 0, 20))});
    Click(*Window().SingleButton);
    ASSERT_TRUE(RunUntilSettled());
    // Two identical bodies but one charge: 1000 - 20 = 980, where a second charge would show 960.
    EXPECT_EQ(SpinBodies(), (std::vector<std::string>{R"({"bet":20})", R"({"bet":20})"}));
    EXPECT_EQ(Text("Balance/Coins"), "980");
    EXPECT_EQ(Player().Balance, 980);
}

TEST_F(SpinFlow, AtTheCalorieMaximumTheServersTextShowsAndTheHubOpens) {
    // Although the status is 503, the body can be read as an error, so its code picks the
    // exception type and its message is shown; compare the 502 with an HTML body, which goes to
    // the retry popup.
    RouteSpin({.status = 503,
               .body = R"({"error":"max_calories","message":"Too many kcal","status":503})"});
    Open(Record(1000, 1990, 0, 10));
    Spin();
    ASSERT_TRUE(RunUntil([] { return PopupOpen(); }, 100));
    EXPECT_EQ(PopupText(), "Too many kcal");
    EXPECT_EQ(Window().CurrentExceptionType, Kind::Max_Calories);
    // The popup stays over the slot screen for at least this long, and the hub then opens without
    // any click.
    loop->RunFor(4.5);
    EXPECT_TRUE(SceneOpen("CasinoScreen"));
    EXPECT_TRUE(RunUntil([] { return Opened("MainScreen"); }, 600));
}

TEST_F(SpinFlow, ARefusalShowsItsTextAndGivesTheChargeBack) {
    struct Case {
        int freeSpins;
        const char* coins;
    };
    // A paid spin gives back coins, from 990 to 1000. A free spin never touched the coins, so
    // there it is the free spin count that must return from 0 to 1.
    for (Case c : {Case{0, "1000"}, Case{1, "1000"}}) {
        SCOPED_TRACE(c.freeSpins);
        RouteSpin(
            {.status = 409, .body = R"({"error":"bad_bet","message":"Invalid bet","status":409})"});
        Open(Record(1000, 0, c.freeSpins, 10));
        if (c.freeSpins > 0) {
            // The screen spun its free spin by itself; wait for the refusal.
            ASSERT_TRUE(RunUntil([] { return PopupOpen(); }, 100));
        } else {
            Spin();
            ASSERT_TRUE(RunUntil([] { return PopupOpen(); }, 100));
        }
        EXPECT_EQ(PopupText(), "Invalid bet");
        EXPECT_EQ(Text("Balance/Coins"), c.coins);
        EXPECT_EQ(Player().Balance, 1000);
        EXPECT_EQ(Player().FreeSpins(), c.freeSpins);
        EXPECT_TRUE(RollReady());
        EXPECT_TRUE(Window().PendingRetryKinds().empty()) << "a refusal is not retried";
        Restart(server.BaseUrl());
    }
}

TEST_F(SpinFlow, AnUnreadableSuccessIsNotRetriedAndTheRecordIsReadAgain) {
    engine::testing::LogCapture log;
    // The status is a success but the body has neither a field nor a user record, so the spin may
    // already have counted on the server and sending it again could charge twice.
    RouteSpin({.body = R"({"combinations":[]})"});
    Open(Record(1000, 0, 0, 10));
    // Replaced only after the screen has opened, so the 7 calories can come only from a second
    // read of the record.
    server.Route("GET", "/api/users/info",
                 {.body = R"({"username":"me","name":"Ann","balance":990,"caloriesBalance":7})"});
    Spin();
    ASSERT_TRUE(RunUntil([] { return RollReady(); }, 200));
    // The spin answer carries no user, so this value shows that the record was fetched again.
    ASSERT_TRUE(RunUntil([] { return Text("Balance/Kcal") == "7"; }, 200));
    EXPECT_EQ(Text("Balance/Coins"), "990");
    EXPECT_EQ(SpinBodies().size(), 1u);
    EXPECT_TRUE(log.Contains("Can't parse spin answer"));
    EXPECT_FALSE(PopupOpen());
}

TEST_F(SpinFlow, AFailureThatIsNoRefusalGoesToTheRetryPopup) {
    engine::testing::LogCapture log;
    RouteSpin({.status = 502, .body = "<html>bad gateway</html>", .contentType = "text/html"});
    Open(Record(1000, 0, 0, 10));
    Spin();
    ASSERT_TRUE(RunUntil([] { return PopupOpen(); }, 100));
    EXPECT_EQ(Window().PendingRetryKinds(), std::vector<std::string>{"IE_Spin_Request_to_Server"});
    EXPECT_TRUE(log.Contains("Can't Parse String Error Twice"));
    // Unlike a refusal, this failure does not give the bet back: the coins stay at 1000 - 10 = 990
    // while the retry is pending.
    EXPECT_EQ(Text("Balance/Coins"), "990") << "the retry sends the charged bet";
}

TEST_F(SpinFlow, StopAndSkipCutTheSpinShortButTheWinComesOnce) {
    // Three winning lines give the presentation something to skip, and they add up to 10 + 20 + 30
    // = 60.
    RouteSpin(
        {.body = slotstest::Answer(After(990, 60, 0, 10),
                                   {Line("Line_1", 10), Line("Line_2", 20), Line("Line_3", 30)})});
    Open(Record(1000, 0, 0, 10));
    std::vector<int> wins;
    Singleton::WinAction.Add([&wins](int kcal) { wins.push_back(kcal); });
    Spin();
    ASSERT_TRUE(RunUntil([] { return Rolling(); }, 60));
    const double pressed = engine::Time::RealTime();
    Click(UI("RollBttn"));  // stop: every reel stops as soon as it can
    // The same button stops the reels and skips the presentation, so the reels must be at rest
    // before the second click for it to count as a skip.
    ASSERT_TRUE(RunUntil([] { return !Rolling(); }, 120));
    EXPECT_LT(engine::Time::RealTime() - pressed, 1.0) << "reels stopped at once";
    Step(3);
    Click(UI("RollBttn"));  // skip the line-by-line presentation
    ASSERT_TRUE(RunUntilSettled());
    // One call with the whole 60 is expected: neither a call for each line nor a second one caused
    // by the skip.
    EXPECT_EQ(wins, std::vector<int>{60});
    EXPECT_EQ(Text("Balance/LastWin"), "60");
    EXPECT_EQ(Text("Balance/Kcal"), "60");
}

}  // namespace
}  // namespace slotstest
