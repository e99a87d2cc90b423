// The spin client against a scripted server: the body it posts, the answer it
// plays, and the retry after a failure.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "RouletteFixture.hpp"
#include "engine/testing/FixtureServer.hpp"
#include "engine/testing/LogCapture.hpp"
#include "roulette/RouletteApi.hpp"
#include "roulette/RouletteRecords.hpp"

namespace roulettetest {
namespace {

using engine::Vec3;
using engine::testing::Answer;
using engine::testing::FixtureServer;
using Roulette::RouletteApi;
using Kind = app::ExceptionsSystem::ExceptionType;

// Plays spins from the table's button to the hub's events against a fixture server that answers as
// the test scripts it. OpenOnline opens the table, logs in and collects the RollEnd and WinAction
// events in rolled and wins; PlaceThree then lays the chips that kBody describes, RouteSpin sets
// the answer and Spin clicks the button. The tests compare the recorded bodies with kBody and the
// two vectors with the scripted answer, so an empty rolled means that no answer has been played
// yet. The last tests need no table and call the record functions directly.
constexpr const char* kSpin = R"({"winningNumber":17,"wonAmount":0,)"
                              R"("userDto":{"name":"Ann","rouletteBalance":480}})";
// Zero alone, the split 1/2 and the street 4..6, in placing order.
constexpr const char* kBody =
    R"({"bets":[{"numbers":[0],"bet":10},{"numbers":[1,2],"bet":5},{"numbers":[4,5,6],"bet":10}]})";

class SpinClient : public RouletteFixture {
protected:
    // The balance is set last because player is null until OpenTable has found it. From 500, the
    // 25 that PlaceThree stakes leaves 475 until an answer arrives.
    void OpenOnline() {
        OpenTable(false, server.BaseUrl());
        app::LoginResponse login;
        login.access_token = "tok";
        Worker().SetLogin_data(login);
        Api();
        RouletteEvents::RollEnd.Add([this](int number) { rolled.push_back(number); });
        RouletteEvents::WinAction.Add([this](int won) { wins.push_back(won); });
        player->SetBalance(500);
    }

    static RouletteApi& Api() {
        if (auto* api = engine::FindObjectOfType<RouletteApi>()) return *api;
        return Find("RouletteScreen").AddComponent<RouletteApi>();
    }

    // Stakes 10, 5 and 10, 25 in total, in the order of the bets in kBody, since the bodies are
    // compared as plain strings. A failed assertion here leaves this helper but not the test that
    // called it.
    void PlaceThree() {
        Place(10, At("Table/Zero"));
        // A fresh cursor notices the table only from its second move.
        Vec3 split = Mid(At("Table/Cells/Item1"), At("Table/Cells/Item2"));
        // With the cursor already at 5, Place skips its own chip click, which would replace the
        // cursor that MoveCursor has just moved.
        ChooseChip(5);
        MoveCursor(split);
        Place(5, split);
        Place(10, At("Table/Cells/Item6/Street"));
        ASSERT_EQ(table->Bets.size(), 3u);
    }

    void Spin() { Click(UI("SpinButton")); }

    // Gives up after 400 steps of dt seconds; with 0.3 they span 120 simulated seconds, room for
    // the client's time-out in few steps.
    bool WaitForPopup(double dt = engine::testing::Loop::kFrame) {
        return loop->RunUntil([] { return PopupOpen(); }, 400, dt);
    }

    void RouteSpin(Answer answer) { server.Route("POST", RouletteApi::kPath, std::move(answer)); }

    std::vector<std::string> Bodies() const {
        std::vector<std::string> bodies;
        for (auto& r : server.Requests())
            if (r.path == RouletteApi::kPath) bodies.push_back(r.body);
        return bodies;
    }

    FixtureServer server;
    std::vector<int> rolled;
    std::vector<int> wins;
};

TEST_F(SpinClient, PostsEveryChipOnceAndPlaysTheAnswer) {
    engine::testing::LogCapture log;
    OpenOnline();
    RouteSpin(Answer{.body = kSpin});
    PlaceThree();
    Spin();
    ASSERT_TRUE(RunUntil([&] { return !rolled.empty(); }));

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/api/roulette/spin");
    EXPECT_EQ(requests[0].Header("Authorization"), "bearer tok");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(requests[0].body, kBody);
    EXPECT_TRUE(log.Contains(std::string("Bet Body:") + kBody));
    EXPECT_TRUE(log.Contains("Bet Response: "));

    EXPECT_EQ(rolled, std::vector<int>{17});
    EXPECT_EQ(wins, std::vector<int>{0});
    EXPECT_EQ(Api().response.userDto.rouletteBalance, 480);
    // The chips still on the table are refunded when they are cleared.
    EXPECT_EQ(player->Balance(), 480 - 25);
    EXPECT_FALSE(PopupOpen());
}

TEST_F(SpinClient, ARetryAfterATimeOutPostsTheSameBody) {
    OpenOnline();
    RouteSpin(Answer{.neverAnswer = true});
    PlaceThree();
    Spin();
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount() == 1; }));
    ASSERT_TRUE(WaitForPopup(0.3));
    EXPECT_EQ(Window().CurrentExceptionType, Kind::No_Server_Connection);
    EXPECT_EQ(Window().PendingRetryKinds(), std::vector<std::string>{"Spin_IE"});
    EXPECT_TRUE(rolled.empty());

    // The new answer must be routed before the click, which sends the request again.
    RouteSpin(Answer{.body = kSpin});
    Click(*Window().SingleButton);
    ASSERT_TRUE(RunUntil([&] { return !rolled.empty(); }));
    EXPECT_EQ(Bodies(), (std::vector<std::string>{kBody, kBody}));
    EXPECT_EQ(rolled, std::vector<int>{17});
}

TEST_F(SpinClient, NoChipJoinsASpinWaitingForItsAnswer) {
    OpenOnline();
    RouteSpin(Answer{.neverAnswer = true});
    PlaceThree();
    Spin();
    ASSERT_TRUE(WaitForPopup(0.3));
    Click(*Window().SingleButton);
    // The retry leaves a second request waiting with the popup closed, so the refusal of the chip
    // below is due to the pending spin and not to the popup.
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount() == 2; }));
    ASSERT_FALSE(PopupOpen());

    ChooseChip(10);
    MoveCursor(At("Table/Cells/Item3"));
    Place(10, At("Table/Cells/Item3"));
    EXPECT_EQ(table->Bets.size(), 3u);
    EXPECT_EQ(player->Bet(), 25);
    EXPECT_EQ(player->Balance(), 500 - 25);
}

TEST_F(SpinClient, RefusalsAndUnreadableAnswersAreNeverPlayed) {
    struct Case {
        const char* name;
        Answer answer;
    };
    // The first two refusals differ in status, so the status alone cannot tell a refusal from a
    // result; 37 is one past the last number of the wheel, 36.
    const std::vector<Case> cases = {
        {"refusal with an error status",
         Answer{.status = 400, .body = R"({"error":"not_enough_money","status":400})"}},
        {"refusal with status 200", Answer{.body = R"({"error":"bad_bets","message":"Invalid"})"}},
        {"not JSON", Answer{.body = "<html>oops</html>", .contentType = "text/html"}},
        {"no winning number", Answer{.body = R"({"wonAmount":50})"}},
        {"number off the wheel", Answer{.body = R"({"winningNumber":37,"wonAmount":0})"}},
    };
    OpenOnline();
    PlaceThree();
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.ClearRequests();
        RouteSpin(c.answer);
        // Spin starts the first request; each later case goes through the popup that the case
        // before left open, so the posts belong to one spin.
        if (first)
            Spin();
        else
            Click(*Window().SingleButton);
        first = false;
        ASSERT_TRUE(RunUntil([&] { return server.RequestCount() == 1; }));
        ASSERT_TRUE(RunUntil([] { return PopupOpen(); }, 200));
        EXPECT_EQ(Window().PendingRetryKinds(), std::vector<std::string>{"Spin_IE"});
        Step(10);
        EXPECT_TRUE(rolled.empty());
        EXPECT_TRUE(wins.empty());
        EXPECT_EQ(Bodies(), std::vector<std::string>{kBody});
    }
    server.ClearRequests();
    RouteSpin(Answer{.body = kSpin});
    Click(*Window().SingleButton);
    ASSERT_TRUE(RunUntil([&] { return !rolled.empty(); }));
    EXPECT_EQ(Bodies(), std::vector<std::string>{kBody});
    EXPECT_EQ(rolled, std::vector<int>{17});
}

TEST_F(SpinClient, OfflineAnswersLocally) {
    OpenTable(true, server.BaseUrl());
    Api();
    // Routed although no request is expected; the count of 0 at the end shows that the answer came
    // from the client itself.
    RouteSpin(Answer{.body = kSpin});
    RouletteEvents::RollEnd.Add([this](int number) { rolled.push_back(number); });
    RouletteEvents::WinAction.Add([this](int won) { wins.push_back(won); });
    Place(10, At("Table/Cells/Item3"));
    Spin();
    ASSERT_TRUE(RunUntil([&] { return !rolled.empty(); }));
    EXPECT_GE(rolled[0], 0);
    EXPECT_LE(rolled[0], 36);
    EXPECT_EQ(wins, std::vector<int>{1});
    EXPECT_EQ(Api().response.userDto.rouletteBalance, 100);
    EXPECT_EQ(Api().body.bets.size(), 1u);
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST(SpinRecords, OfflineAnswersCoverTheWholeWheel) {
    std::set<int> seen;
    // If the 37 numbers are equally likely, a given one stays out of 2000 draws with a chance of
    // (36/37)^2000, roughly 10 to the power of -24, so a gap points to a wrong range.
    for (int i = 0; i < 2000; ++i) seen.insert(RouletteApi::OfflineAnswer().winningNumber);
    EXPECT_EQ(seen.size(), 37u);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 36);
}

TEST(SpinRecords, NumbersAreSentAsIndexPlusOne) {
    // Index -1 is zero and 35 is number 36, so adding one gives the 0 to 36 that are sent.
    EXPECT_EQ(RouletteApi::PrepareArrayNumbersForSending({-1, 0, 35}),
              (std::vector<int>{0, 1, 36}));
    auto spin = Roulette::ReadSpinResponse(kSpin);
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->winningNumber, 17);
    EXPECT_EQ(spin->userDto.name, "Ann");
    EXPECT_FALSE(Roulette::ReadSpinResponse(R"({"winningNumber":"seven"})"));
}

}  // namespace
}  // namespace roulettetest
