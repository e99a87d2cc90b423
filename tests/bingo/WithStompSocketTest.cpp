// The bingo channel's frames: what each operation hands to the transport, in
// which order and with which headers, what a received frame fills, and the
// session client's routines joined to them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BingoFixture.hpp"
#include "bingo/WithStompSocket.hpp"
#include "engine/testing/FixtureServer.hpp"
#include "engine/testing/LogCapture.hpp"
#include "ui/LogsController.hpp"

namespace bingotest {
namespace {

using Bingo::WithStompSocket;
using StompHelper::StompMessage;
using Header = std::pair<std::string, std::string>;
using Headers = std::vector<Header>;

// Every frame the operations hand over, read back.
class Frames : public ::testing::Test {
protected:
    // Replaces the transport, so nothing leaves the process. The raw text is kept for checks on
    // exact bytes, and the same text is parsed for checks on headers and bodies; both lists share
    // their indexes as long as they are not cleared separately.
    void SetUp() override {
        WithStompSocket::Send = [this](const std::string& text) {
            sent.push_back(text);
            frames.push_back(WithStompSocket::serializer.Deserialize(text));
        };
    }
    // Send captures this fixture and the channel keeps its session in statics, so both must be
    // reset before the next test.
    void TearDown() override { engine::Statics::ResetAll(); }
    // A list of pairs keeps the order of the headers, so comparing two of them checks the order as
    // well as the values.
    static Headers HeadersOf(const StompMessage& frame) {
        return Headers(frame.Headers.begin(), frame.Headers.end());
    }
    std::vector<std::string> sent;
    std::vector<StompMessage> frames;
};

// Without a session there is no first subscription, yet the user's keeps the id sub-1: sub-0 is
// used for the session alone.
TEST_F(Frames, ConnectSubscribesTheUserAloneWithoutASession) {
    WithStompSocket::StartSocket("Test");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].Command, "CONNECT");
    EXPECT_EQ(
        HeadersOf(frames[0]),
        (Headers{
            {"user", "Test"}, {"content-length", "0"}, {"accept-version", "1.1"}, {"host", ""}}));
    // The closing NUL is added as a one-character string, because a plain literal would end at the
    // NUL and add nothing.
    EXPECT_EQ(sent[1], "SUBSCRIBE\ncontent-length:0\nid:sub-1\ndestination:/user/bingo\n\n" +
                           std::string(1, '\0'));
}

// The prefix "/session/s/" is eleven characters long, so the id is "abc42". CONNECT carries it
// under two headers, and the session's subscription goes out ahead of the user's.
TEST_F(Frames, WithASessionConnectNamesItAndSubscribesItBeforeTheUser) {
    WithStompSocket::SetSessionDestination("/session/s/abc42");
    WithStompSocket::StartSocket("Test");
    EXPECT_EQ(WithStompSocket::session, "abc42");
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(HeadersOf(frames[0]), (Headers{{"user", "Test"},
                                             {"session", "abc42"},
                                             {"simpSessionId", "abc42"},
                                             {"content-length", "0"},
                                             {"accept-version", "1.1"},
                                             {"host", ""}}));
    EXPECT_EQ(
        HeadersOf(frames[1]),
        (Headers{{"content-length", "0"}, {"id", "sub-0"}, {"destination", "/session/s/abc42"}}));
    EXPECT_EQ(frames[2]["id"], "sub-1");
}

// "/topic/abcd" is exactly eleven characters, so nothing follows and the session stays as it was.
// "/topic/abcde" has one more, which becomes the id "e".
TEST_F(Frames, TheSessionIdIsWhatFollowsTheFirstElevenCharacters) {
    struct Case {
        const char* destination;
        const char* session;
    };
    for (auto [destination, expected] : {Case{"/topic/abcd", "kept"}, Case{"/topic/abcde", "e"}}) {
        // A destination already set would win over the new one, so it is cleared first; otherwise
        // the second case would still use the first one's text.
        WithStompSocket::SetSessionDestination("");
        // A known value makes "left alone" distinguishable from "set to empty".
        WithStompSocket::session = "kept";
        WithStompSocket::SetSessionDestination(destination);
        WithStompSocket::StartSocket("Test");
        EXPECT_EQ(WithStompSocket::session, expected) << destination;
    }
}

// Both SetSessionDestination and CreateSession can fill an empty destination, but CreateSession
// does not replace one that is set.
TEST_F(Frames, TheFirstSessionDestinationStaysUntilTheEmptyTextClearsIt) {
    WithStompSocket::SetSessionDestination("/topic/first-one");
    WithStompSocket::CreateSession("/topic/second-one");
    EXPECT_EQ(WithStompSocket::sessionDestination(), "/topic/first-one");
    WithStompSocket::SetSessionDestination("");
    EXPECT_EQ(WithStompSocket::sessionDestination(), "");
    WithStompSocket::CreateSession("/topic/second-one");
    EXPECT_EQ(WithStompSocket::sessionDestination(), "/topic/second-one");
}

// The table pairs each call with its warning, destination and exact body. No session is set, so
// the frames carry no session id. Reconnect is the one request whose destination lacks the "/app"
// prefix.
TEST_F(Frames, EveryRequestGoesToItsDestinationWithItsBody) {
    engine::testing::LogCapture log;
    // The price reaches only the body of GetCard, as 30. The cross-out requests below are expected
    // to carry a card price of 0.
    Bingo::Controller::SetTicketPrice(30);
    Bingo::AcceptNumberContent accept;
    accept.userName = "Test";
    accept.number = 42;
    accept.index = 7;
    Bingo::LineContent line;
    line.userName = "Test";
    line.card = 1;
    line.line = "VERTICAL";
    line.type = "N";
    struct Case {
        std::function<void()> send;
        const char* warning;
        const char* destination;
        const char* body;
    };
    const Case cases[] = {
        {[] { WithStompSocket::GetOldCards("Test"); }, "GetOldCards", "/app/cards/get",
         R"({"userName":"Test"})"},
        {[] { WithStompSocket::GetOldNumbers("Test"); }, "GetOldNumbers", "/app/game/numbers",
         R"({"userName":"Test"})"},
        {[] { WithStompSocket::GetCard("Test", 3); }, "GetCard", "/app/cards/create",
         R"({"userName":"Test","card":3,"cardPrice":30})"},
        {[] { WithStompSocket::StartGame("Test"); }, "StartGame", "/app/game/start",
         R"({"userName":"Test"})"},
        {[&] { WithStompSocket::NumberEccept(accept); }, "NumberEccept", "/app/game/get/number",
         R"({"userName":"Test","number":42,"index":7})"},
        {[] { WithStompSocket::NumberCrossOut("Test", 2, 61); }, "NumberCrossOut",
         "/app/cards/number", R"({"userName":"Test","card":2,"cardPrice":0,"number":61})"},
        {[&] { WithStompSocket::LineCrossOut(line); }, "LineCrossOut", "/app/game/line",
         R"({"userName":"Test","card":1,"cardPrice":0,"line":"VERTICAL","index":0,"type":"N"})"},
        {[] { WithStompSocket::Reconnect("Test"); }, "Reconnect", "/game/update/session",
         R"({"userName":"Test"})"},
    };
    for (const auto& c : cases) {
        // Clearing per row lets the checks read index 0 and proves that a call sends a single
        // frame.
        frames.clear();
        c.send();
        ASSERT_EQ(frames.size(), 1u) << c.destination;
        EXPECT_EQ(frames[0].Command, "SEND");
        // The expected length is computed from the expected body, so the two cannot drift apart
        // when a row changes.
        EXPECT_EQ(HeadersOf(frames[0]),
                  (Headers{{"content-length", std::to_string(std::string(c.body).size())},
                           {"content-type", "application/json"},
                           {"destination", c.destination}}));
        EXPECT_EQ(frames[0].Body, c.body);
        EXPECT_TRUE(log.Contains(c.warning, engine::LogLevel::Warning)) << c.warning;
    }
    // The last row's frame is still held. Its body {"userName":"Test"} has 19 characters, which
    // checks the computed length against a fixed number.
    EXPECT_EQ(frames[0]["content-length"], "19");
}

// The session id leads the headers of an ordinary send. EndGame leaves it out even with a session
// open, and names its kind in a message-type header instead.
TEST_F(Frames, ASendInASessionLeadsWithItsIdAndEndGameNeverCarriesIt) {
    WithStompSocket::SetSessionDestination("/session/s/abc42");
    WithStompSocket::StartSocket("Test");
    // Drops the frames of the connection, so StartGame is at index 0 and EndGame at index 1.
    frames.clear();
    WithStompSocket::StartGame("Test");
    EXPECT_EQ(HeadersOf(frames[0]), (Headers{{"simpSessionId", "abc42"},
                                             {"content-length", "19"},
                                             {"content-type", "application/json"},
                                             {"destination", "/app/game/start"}}));
    // Capturing starts after StartGame, so the two lines checked below can only come from EndGame:
    // one a warning, one plain information.
    engine::testing::LogCapture log;
    WithStompSocket::EndGame("Test");
    EXPECT_EQ(HeadersOf(frames[1]), (Headers{{"content-length", "19"},
                                             {"content-type", "application/json"},
                                             {"message-type", "EndGame"},
                                             {"destination", "/app/game/end"}}));
    EXPECT_TRUE(log.Contains("EndGame", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("End Game", engine::LogLevel::Info));
}

TEST_F(Frames, TheOpenCallbackWritesOpenToTheLogLine) {
    WithStompSocket::ws_OnOpen();
    EXPECT_EQ(Project::Utilities::LogsController::message, "Open");
}

// The channel joined to the session client on the bingo screen.
class Channel : public BingoFixture {
protected:
    // Points the session client at the local server and gives it a token before its routines run.
    // Send is replaced after the screen has opened, so the list holds what the test itself causes.
    void Open() {
        OpenBingo(1000, server.BaseUrl());
        app::LoginResponse login;
        login.access_token = "tok";
        Worker().SetLogin_data(login);
        WithStompSocket::Send = [this](const std::string& text) {
            frames.push_back(WithStompSocket::serializer.Deserialize(text));
        };
    }
    // Starts the routine whose watchers apply received messages, then gives it two frames to get
    // going. A test that skips this call sees messages stay where Receive puts them.
    void Initialize() {
        Api().StartRoutine(Api().IE_Initialize());
        Step(2);
    }
    // Builds a frame as the server would send it: the kind in a header, a blank line, the body and
    // a closing NUL.
    static std::string Message(const std::string& kind, const std::string& body) {
        return "MESSAGE\nmessage-type:" + kind + "\ndestination:/user/bingo\n\n" + body +
               std::string(1, '\0');
    }
    // A frame without a destination leaves a trailing space, which is why CONNECT is expected as
    // "CONNECT ".
    std::vector<std::string> Destinations() const {
        std::vector<std::string> out;
        for (const auto& frame : frames) out.push_back(frame.Command + " " + frame["destination"]);
        return out;
    }
    engine::testing::FixtureServer server;
    std::vector<StompMessage> frames;
};

// The chain runs from the session lookup to its callback, then to the token request, and from
// there to the channel. The looked-up destination has eleven characters before "s7", so that is
// the id in the CONNECT frame and in the later send.
TEST_F(Channel, TheLookupAndTheTokenRequestConnectSubscribeThenAskForTheOldCards) {
    Open();
    server.Route(
        "GET", "/api/bingo/session",
        engine::testing::Answer{.body = R"({"userName":"Test","session":"/session/s/s7"})"});
    server.Route("PUT", "/token/create",
                 engine::testing::Answer{.body = R"({"access_token":"b"})"});
    auto* api = &Api();
    // The token request starts inside the lookup's callback, so it cannot overtake the answer that
    // names the session.
    auto lookup = api->StartRoutine(
        api->IE_GetSessionId([api] { api->StartRoutine(api->IE_LoginFromPSRequest()); }));
    // Waits for the fourth frame, as both requests are answered over several frames; the full list
    // is compared afterwards.
    ASSERT_TRUE(RunUntil([&] { return frames.size() >= 4; }, 600));
    EXPECT_EQ(Destinations(),
              (std::vector<std::string>{"CONNECT ", "SUBSCRIBE /session/s/s7",
                                        "SUBSCRIBE /user/bingo", "SEND /app/cards/get"}));
    EXPECT_EQ(frames[0]["session"], "s7");
    EXPECT_EQ(frames[3]["simpSessionId"], "s7");
}

// A count of 0 means that no numbers were drawn yet, so the client asks the server to start the
// game.
TEST_F(Channel, AnEmptyOldNumberListAsksForTheDrawAndAWonLineIsSent) {
    Open();
    Initialize();
    ASSERT_TRUE(frames.empty());
    WithStompSocket::Receive(Message("OldNumbers", R"({"count":0,"numbers":[]})"));
    Step(4);
    ASSERT_EQ(Destinations(), std::vector<std::string>{"SEND /app/game/start"});

    Play();
    // With the bag closed, only the four numbers raised below are called.
    Bag().SetCanGetNumber(false);
    frames.clear();
    // Row 3, the middle of the column, is left out, and four taps still complete the line. The
    // single frame expected afterwards shows that the taps send nothing of their own.
    for (int row : {1, 2, 4, 5}) {
        Bingo::Events::AddNumberEvent(NumberAt(row, 3));
        Tap(row, 3);
    }
    ASSERT_EQ(Destinations(), std::vector<std::string>{"SEND /app/game/line"});
    EXPECT_EQ(
        frames[0].Body,
        R"({"userName":"Test","card":0,"cardPrice":0,"line":"VERTICAL","index":0,"type":"N"})");
}

// Receive only stores a message; a watcher applies it in a later frame. Money and popups are
// therefore checked after two steps, the stored values without a step.
TEST_F(Channel, ReceivedMessagesFillTheirMailboxesAndTheWatchersApplyThem) {
    Open();
    Initialize();
    WithStompSocket::Receive(Message("WonLine", R"({"lineType":"HORIZONTAL","wonAmount":50})"));
    Step(2);
    EXPECT_EQ(Bingo::Controller::WinMoney, 50);

    Play();
    WithStompSocket::Receive(Message("CardError", R"({"message":"Low BaLaNcE"})"));
    Step(2);
    EXPECT_EQ(PopupText(), "Low BaLaNcE");
    // The mixed case shows that the kind of error is found regardless of letter case, while the
    // popup keeps the text as it was received.
    EXPECT_EQ(Window().CurrentExceptionType, app::ExceptionsSystem::ExceptionType::No_Money);

    WithStompSocket::Receive(Message("GameOver", ""));
    // The flag is set by Receive itself, since no frame has run yet.
    EXPECT_TRUE(Bingo::BingoApi::SocketGameOver);
    WithStompSocket::Receive(Message("Number", R"({"number":12,"index":3})"));
    // The body is kept as unparsed text, read here before a watcher has had a frame to take it.
    EXPECT_EQ(Api().numberString, R"({"number":12,"index":3})");
}

// The inputs cover an empty text, a command other than MESSAGE, an unknown kind, two unreadable
// bodies, and frames cut down to NULs, a carriage return or the bare command. Receive must return
// normally from all of them.
TEST_F(Channel, AnythingButAReadableMessageOfAKnownKindIsLoggedOnceAndDropped) {
    Open();
    engine::testing::LogCapture log;
    const std::string bodies[] = {
        "",
        "CONNECTED\nversion:1.1\n\n" + std::string(1, '\0'),
        Message("Gossip", "{}"),
        Message("WonLine", "not json"),
        Message("CrossOut", R"({"number":"seven"})"),
        std::string(3, '\0'),
        "\r",
        "MESSAGE",
    };
    int lines = 0;
    for (const auto& text : bodies) {
        WithStompSocket::Receive(text);
        // The log keeps growing, so the difference from the previous total gives the lines of this
        // input alone; both silence and a double report fail.
        int now = static_cast<int>(log.Lines().size());
        EXPECT_EQ(now - lines, 1) << text;
        lines = now;
    }
    // Initialize was not called, so no watcher could have emptied these: they are empty because
    // nothing was stored.
    EXPECT_TRUE(Api().wonLine.empty());
    EXPECT_TRUE(Api().crossOutNumber.empty());
    EXPECT_FALSE(Bingo::BingoApi::SocketGameOver);
}

}  // namespace
}  // namespace bingotest
