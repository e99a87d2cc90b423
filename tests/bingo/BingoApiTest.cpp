// The session client's server side: the session lookup and the bingo token
// request against a scripted server on 127.0.0.1, and the watchers that apply
// what a channel receiver leaves in the inbound mailboxes.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "BingoFixture.hpp"
#include "bingo/NumbersView.hpp"
#include "engine/testing/FixtureServer.hpp"
#include "engine/testing/LogCapture.hpp"

namespace bingotest {
namespace {

using Bingo::BingoHooks;
using Bingo::Controller;
using Bingo::Events;
using engine::testing::Answer;
using engine::testing::FixtureServer;
using Kind = app::ExceptionsSystem::ExceptionType;

// Each test calls Open first, since the routes and the screen need the scripted server's address.
// After that a test either runs a request routine to its end or writes a string into a mailbox
// field and steps the loop, so that the watcher picks it up as if a channel receiver had left it
// there.
class Session : public BingoFixture {
protected:
    void Open() {
        OpenBingo(1000, server.BaseUrl());
        app::LoginResponse login;
        login.access_token = "tok";
        Worker().SetLogin_data(login);
        BingoHooks::ShowResult = [this](bool, const std::string& header, int, int,
                                        std::function<void()>,
                                        std::function<void()>) { results.push_back(header); };
    }
    // Without an action the routine gets an empty function, which selects its other branch: for an
    // open session it then starts the waiting routines instead of calling back.
    void LookUp(std::function<void()> action = {}) {
        Finish(Api().StartRoutine(Api().IE_GetSessionId(std::move(action))));
    }
    // Waits for the routine to stop, then steps twice more so that what it set off can show. A
    // failed ASSERT here leaves only this helper; the calling test still runs on.
    void Finish(engine::RoutineHandle routine) {
        ASSERT_TRUE(RunUntil([&] { return !routine.IsRunning(); }, 600));
        Step(2);
    }
    // Starts the routine without waiting for its end, unlike Finish. The tests that fill wonLine,
    // crossOutNumber, oldNumbers or SocketGameOver call this before they write.
    void Initialize() {
        Api().StartRoutine(Api().IE_Initialize());
        Step(2);
    }
    FixtureServer server;
    engine::testing::LogCapture log;
    std::vector<std::string> results;
};

TEST_F(Session, TheLookupSendsTheTokenAndAServerMessageIsShownWithoutRetry) {
    Open();
    server.Route("GET", "/api/bingo/session",
                 Answer{.status = 400, .body = R"({"message":"Closed today"})"});
    LookUp();
    // at(0) throws when no request arrived, so a lookup that sends nothing fails the test here
    // instead of reading past the end.
    auto request = server.Requests().at(0);
    EXPECT_EQ(request.Header("Authorization"), "bearer tok");
    EXPECT_TRUE(log.Contains("IE_GetSessionId"));
    EXPECT_TRUE(log.Contains(R"(session_id: {"message":"Closed today"})"));
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(PopupText(), "Closed today");
    // The popup kind is the connection one although the server did answer; the empty retry list
    // below is what sets a server message apart from a failed connection.
    EXPECT_EQ(Window().CurrentExceptionType, Kind::No_Server_Connection);
    EXPECT_TRUE(Window().PendingRetryKinds().empty());
}

TEST_F(Session, AnUnreadableAnswerShowsTheErrorWithARetryThenOnceMoreWithout) {
    Open();
    server.Route("GET", "/api/bingo/session", Answer{.body = "[1,2]"});
    LookUp();
    // The answer is valid JSON but an array, not a record. The error is logged twice, once for
    // each showing, while the retry list keeps a single entry.
    EXPECT_EQ(log.Count("(IE) Exception Show:Session Info Error: [1,2]"), 2);
    EXPECT_EQ(PopupText(), "Session Info Error: [1,2]");
    EXPECT_EQ(Window().PendingRetryKinds(), std::vector<std::string>{"IE_GetSessionId"});
}

TEST_F(Session, ARecordWithoutAUserNameIsAnErrorWithoutRetry) {
    Open();
    server.Route("GET", "/api/bingo/session", Answer{.body = R"({"userName":"","session":"s1"})"});
    LookUp();
    EXPECT_EQ(log.Count("(IE) Exception Show:Session Info Error: "), 1);
    EXPECT_TRUE(Window().PendingRetryKinds().empty());
}

TEST_F(Session, AnOpenSessionIsNamedAndHandedToTheActionOrStartsTheChannelRound) {
    Open();
    server.Route("GET", "/api/bingo/session",
                 Answer{.body = R"({"userName":"ann","session":"/topic/s1"})"});
    std::string destination;
    int actions = 0;
    BingoHooks::SetSessionDestination = [&](const std::string& d) { destination = d; };
    // With an action given, the session's destination goes to the hook and the action runs exactly
    // once; the popup appears as well.
    LookUp([&] { ++actions; });
    EXPECT_EQ(PopupText(), "Session Not Ended");
    EXPECT_EQ(destination, "/topic/s1");
    EXPECT_EQ(actions, 1);

    // The popup of the first lookup is closed before the second one, which passes no action and
    // must leave both waiting routines running.
    Window().CloseMessageWindow();
    server.ClearRequests();
    LookUp();
    EXPECT_TRUE(Api().WaitingOldNumbers.IsRunning());
    EXPECT_TRUE(Api().WaitingNumbers.IsRunning());
}

TEST_F(Session, ANetworkFailureGoesToTheRetryList) {
    Open();
    // Port 9 on the local machine stands for a server that cannot be reached. The wait is for the
    // popup, not for the routine's end, because the popup is the sign that the failure was
    // handled.
    Api().serverURL = "http://127.0.0.1:9";
    Api().StartRoutine(Api().IE_GetSessionId({}));
    ASSERT_TRUE(RunUntil([] { return PopupOpen(); }, 600));
    EXPECT_EQ(Window().PendingRetryKinds(), std::vector<std::string>{"IE_GetSessionId"});
}

TEST_F(Session, TheTokenRequestOpensTheChannelAndLogsNoSecret) {
    Open();
    server.Route("PUT", "/token/create",
                 Answer{.body = R"({"access_token":"secret-token","token_type":"bearer"})"});
    std::vector<std::string> calls;
    BingoHooks::StartSocket = [&](const std::string& user) { calls.push_back("start " + user); };
    BingoHooks::GetOldCards = [&](const std::string& user) { calls.push_back("cards " + user); };
    Finish(Api().StartRoutine(Api().IE_LoginFromPSRequest()));
    auto request = server.Requests().at(0);
    EXPECT_EQ(request.Param("username"), "Test");
    EXPECT_EQ(request.body, "12");
    // Open has stored a login token, yet this request must go out without it: the user name
    // travels as a parameter and the body is plain text.
    EXPECT_EQ(request.Header("Authorization"), std::nullopt);
    EXPECT_EQ(Api().Login_data.access_token, "secret-token");
    // The order counts as well as the calls: the channel is started before the old cards are asked
    // for.
    EXPECT_EQ(calls, (std::vector<std::string>{"start Test", "cards Test"}));
    EXPECT_FALSE(log.Contains("secret-token"));
}

TEST_F(Session, ARefusedOrUnansweredTokenRequestIsOnlyLogged) {
    Open();
    int starts = 0;
    BingoHooks::StartSocket = [&](const std::string&) { ++starts; };
    server.Route("PUT", "/token/create",
                 Answer{.status = 401, .body = R"({"error":"unauthorized"})"});
    Finish(Api().StartRoutine(Api().IE_LoginFromPSRequest()));
    EXPECT_TRUE(
        log.Contains("Can't LogIn. Login or Password maybe is wrong.", engine::LogLevel::Error));

    Api().serverURL = "http://127.0.0.1:9";
    Api().StartRoutine(Api().IE_LoginFromPSRequest());
    // A refused or unanswered request opens no popup, so the log line is the only thing to wait
    // for. The start counter covers both attempts.
    ASSERT_TRUE(RunUntil([&] { return log.Contains("ServerNotRespond"); }, 600));
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(PopupOpen());
}

TEST_F(Session, CardErrorsAboutTheBalanceArePoppedOthersOnlyFreeTheBackButton) {
    Open();
    std::vector<bool> backStates;
    Controller::BackButtonToSelectionState.Add([&](bool state) { backStates.push_back(state); });
    Play();
    // Forgets the states reported while the cards were bought and dealt, so that the counts below
    // come from card errors alone.
    backStates.clear();
    // The mixed case shows that the balance wording is matched without regard to case, while the
    // popup keeps the text as it was sent.
    Api().cardErrorString = R"({"message":"Not enough BaLaNcE for 4 cards"})";
    Step(2);
    EXPECT_EQ(PopupText(), "Not enough BaLaNcE for 4 cards");
    EXPECT_EQ(Window().CurrentExceptionType, Kind::No_Money);
    EXPECT_EQ(backStates, std::vector<bool>{true});
    Window().CloseMessageWindow();

    for (const char* other : {R"({"message":"card taken"})", "not json", R"({"message":7})"}) {
        Api().cardErrorString = other;
        Step(2);
        EXPECT_FALSE(PopupOpen()) << other;
        EXPECT_TRUE(Api().cardErrorString.empty()) << other;
    }
    // One state from the balance error plus one from each of the three others makes four: even an
    // unreadable error frees the back button.
    EXPECT_EQ(backStates.size(), 4u);
}

TEST_F(Session, WonLinesAddToTheWinAndUnreadableOnesAreDropped) {
    Open();
    Initialize();
    Api().wonLine = R"({"lineType":"HORIZONTAL","wonAmount":50})";
    Step(2);
    EXPECT_EQ(Controller::WinMoney, 50);
    for (const char* bad : {"not json", "", R"({"wonAmount":"many"})"}) {
        Api().wonLine = bad;
        Step(2);
        EXPECT_TRUE(Api().wonLine.empty());
    }
    // Still the 50 of the first line: a dropped line changes nothing, yet its mailbox is emptied
    // so that the next one can be taken.
    EXPECT_EQ(Controller::WinMoney, 50);
    EXPECT_EQ(log.Count("Can't parse wonline", engine::LogLevel::Error), 2);
}

TEST_F(Session, WinningsBeyondTheirRangeStopAtItsEnds) {
    Open();
    Initialize();
    struct Case {
        int before;
        const char* line;
        int after;
    };
    // The first three sums leave the int range and stop at its end, such as 1 + 2147483647, which
    // gives INT_MAX. The last one, 2147483647 - 2147483648, fits and must come out as exactly -1.
    const Case cases[] = {
        {INT_MAX, R"({"wonAmount":1})", INT_MAX},
        {1, R"({"wonAmount":2147483647})", INT_MAX},
        {INT_MIN, R"({"wonAmount":-1})", INT_MIN},
        {INT_MAX, R"({"wonAmount":-2147483648})", -1},
    };
    for (const auto& c : cases) {
        Controller::WinMoney = c.before;
        Api().wonLine = c.line;
        Step(2);
        EXPECT_EQ(Controller::WinMoney, c.after) << c.before << " + " << c.line;
    }
}

TEST_F(Session, AConfirmedCrossOutCrossesThatCardAndBadOnesAreLoggedAndDropped) {
    Open();
    Initialize();
    Play();
    // The number is read from the dealt card, so the message names a cell that really exists on
    // card 0.
    int number = NumberAt(2, 2);
    Api().crossOutNumber = R"({"number":)" + std::to_string(number) + R"(,"card":0})";
    Step(2);
    EXPECT_TRUE(Card().Cell(2, 2)->CrossOutState);
    for (const char* bad : {R"({"number":99,"card":0})", R"({"number":0,"card":0})", "oops"}) {
        Api().crossOutNumber = bad;
        Step(2);
        EXPECT_TRUE(Api().crossOutNumber.empty()) << bad;
    }
    EXPECT_TRUE(log.Contains("Cross-out number out of range: 99", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("Can't parse crossOutNumber", engine::LogLevel::Error));
}

TEST_F(Session, AServerEndClosesTheRunningGame) {
    Open();
    Initialize();
    Play();
    // The flag is static and stands for the channel's end message. The watcher must set it back,
    // and the result list shows that the game was closed once, not on each step.
    Bingo::BingoApi::SocketGameOver = true;
    Step(2);
    EXPECT_FALSE(Bingo::BingoApi::SocketGameOver);
    EXPECT_EQ(results, std::vector<std::string>{"Game Was End"});
    EXPECT_TRUE(Controller::GameOver);
}

TEST_F(Session, AnEmptyOldNumberListStartsTheChannelsDraw) {
    Open();
    std::vector<std::string> started;
    BingoHooks::StartGame = [&](const std::string& user) { started.push_back(user); };
    Initialize();
    Api().oldNumbers = R"({"count":0,"numbers":[]})";
    Step(4);
    EXPECT_EQ(started, std::vector<std::string>{"Test"});
    EXPECT_EQ(Api().NumbersCount, 0);
}

TEST_F(Session, OldNumbersAreReplayedOnceEachAndBadOnesAreDropped) {
    Open();
    std::vector<int> drawn, balls;
    std::vector<Bingo::AcceptNumberContent> accepted;
    Events::AddNumberEvent.Add([&](int n) { drawn.push_back(n); });
    Events::AddOldBallEvent.Add([&](int n) { balls.push_back(n); });
    BingoHooks::NumberEccept = [&](const Bingo::AcceptNumberContent& body) {
        accepted.push_back(body);
    };
    Initialize();
    // An unreadable list must not end the watcher: the valid list written next is still replayed.
    Api().oldNumbers = "garbage";
    Step(3);
    EXPECT_TRUE(log.Contains("Can't parse oldNumbers", engine::LogLevel::Error));
    // Of the four entries 5 is drawn, 80 is out of range, the second 5 is a repeat and 70 is
    // drawn, which leaves 5 and 70 in that order. The count of 12 is taken from its own field, not
    // from the length of the list.
    Api().oldNumbers =
        R"({"count":12,"numbers":[{"number":5,"index":0},{"number":80},{"number":5},{"number":70,"index":3}]})";
    Step(4);
    EXPECT_EQ(drawn, (std::vector<int>{5, 70}));
    EXPECT_EQ(balls, (std::vector<int>{5, 70}));
    EXPECT_EQ(Api().NumbersCount, 12);
    // Only the last replayed number is acknowledged, with its own index 3; the 5 before it is
    // drawn but not reported.
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_EQ(accepted[0].userName, "Test");
    EXPECT_EQ(accepted[0].number, 70);
    EXPECT_EQ(accepted[0].index, 3);
    EXPECT_TRUE(log.Contains("Old number out of range: 80", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("Old number repeated: 5", engine::LogLevel::Error));
    EXPECT_EQ(engine::GameObject::Find(std::string(kCanvas) + "Board/N70")
                  ->GetComponent<engine::Text>()
                  ->color,
              Bingo::NumbersView::GetColorByNumber(70));
}

TEST_F(Session, ANegativeSessionLengthIsIgnored) {
    Open();
    Initialize();
    Api().oldNumbers = R"({"count":-3,"numbers":[]})";
    Step(4);
    EXPECT_EQ(Api().NumbersCount, 0);
    EXPECT_TRUE(log.Contains("Session length out of range: -3", engine::LogLevel::Error));
}

TEST_F(Session, ARevisitCallsNothingOfTheLastVisitAndPlaysAgain) {
    Open();
    Play();
    // Handler counts of one visit, taken as the measure for the second: they must fall to zero on
    // unload and return to the same values, since a handler left behind would run twice.
    auto handlers = Events::AddNumberEvent.Count();
    auto clears = Events::ClearGameEvent.Count();
    engine::SceneManager::UnloadSceneAsync("Bingo");
    Step(3);
    EXPECT_EQ(Events::AddNumberEvent.Count(), 0u);
    EXPECT_EQ(Controller::BackButtonToSelectionState.Count(), 0u);
    EXPECT_FALSE(Bingo::BingoApi::Clicked);

    engine::SceneManager::LoadSceneAsync("Bingo");
    Step(3);
    // Raised before the second round starts, so that a handler kept from the unloaded screen would
    // be called here, on objects that are gone.
    Events::ClearGameEvent();
    Step();
    Play();
    EXPECT_EQ(Events::AddNumberEvent.Count(), handlers);
    EXPECT_EQ(Events::ClearGameEvent.Count(), clears);
    // In this time the new round draws exactly one number; a second entry would mean that more
    // than one draw is running.
    RunSeconds(2.5);
    EXPECT_EQ(Round().ExistNumbersList.size(), 1u);
}

}  // namespace
}  // namespace bingotest
