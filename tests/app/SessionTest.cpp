// The session client against a scripted server: sign-in, the start-up read,
// refreshes, the small requests and what bad answers do.
#include <atomic>

#include "AppFixture.hpp"
#include "app/AppHooks.hpp"
#include "engine/net/Reachability.hpp"
#include "engine/testing/FixtureServer.hpp"
#include "engine/testing/LogCapture.hpp"
#include "engine/ui/EventSystem.hpp"

namespace apptest {
namespace {

using engine::PlayerPrefs;
using engine::testing::Answer;
using engine::testing::FixtureServer;
using engine::testing::RecordedRequest;
using Kind = app::ExceptionsSystem::ExceptionType;

// The refresh token is made from the access token: Token("t") gives "t" and "r-t". The text is
// pasted in unescaped, so it must hold no quote or backslash.
std::string Token(const std::string& token) {
    return R"({"access_token":")" + token + R"(","token_type":"bearer","refresh_token":"r-)" +
           token + R"(","expires_in":3600,"scope":"game","jti":"j"})";
}

// The default balance and calories are the numbers the first test expects in the top bar. Balance
// comes before calories in the parameters but after them in the JSON, so take care with positional
// arguments.
std::string User(const std::string& username, const std::string& name, int balance = 1000,
                 int calories = 250, int level = 1) {
    return R"({"username":")" + username + R"(","familyName":"","name":")" + name +
           R"(","caloriesBalance":)" + std::to_string(calories) + R"(,"balance":)" +
           std::to_string(balance) + R"(,"freeSpins":0,"lastBet":0,"level":)" +
           std::to_string(level) +
           R"(,"progress":0,"bonusGameProgress":0,"burnedCalories":0,"slotAvailable":true,)"
           R"("dailySpinAvailable":true,"bonusGameAvailable":false})";
}

// An error the client can read. The tests expect the login popup for it, while an answer such as
// the 502 HTML page leads to the retry popup.
const char* kRefusal =
    R"({"error":"unknown_account","error_descrition":"No account","message":"Can't log in","status":404})";

// Unlike a fixture that starts the app in SetUp, this one just prepares answers. Each test calls
// Start or Restart itself, so it can first change stored values and routes that the start-up
// depends on.
class Session : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Each login route gives a token of its own, so a later request's header tells which login
        // the session is using.
        server.Route("POST", "/api/token/guest", Answer{.body = Token("tok-guest")});
        server.Route("PUT", "/api/token/create", Answer{.body = Token("tok-login")});
        server.Route("GET", "/api/users/info", Answer{.body = User("id-42", "Ann")});
        server.Route("PUT", "/api/statistics/update",
                     Answer{.body = R"({"name":"slots","visits":1})"});
        server.Route("PUT", "/api/training/balance/update",
                     Answer{.body = User("id-42", "Ann", 1100)});
    }

    // Method and path must both match: /api/token/create takes PUT for the login by stored id and
    // POST for the play token, and the tests count them apart.
    std::vector<RecordedRequest> Requests(const std::string& method, const std::string& path) {
        std::vector<RecordedRequest> found;
        for (auto& r : server.Requests())
            if (r.method == method && r.path == path) found.push_back(r);
        return found;
    }
    size_t Count(const std::string& method, const std::string& path) {
        return Requests(method, path).size();
    }

    // Logged in with a token, no scene change: for the later requests.
    void LoggedIn(const std::string& token = "tok-1") {
        // The app has to start first, since the token is kept by its worker. No login request is
        // sent, so the request log stays free for what the test does next.
        Start(server.BaseUrl());
        app::LoginResponse login;
        login.access_token = token;
        Worker().SetLogin_data(login);
    }

    bool MainScreenOpened() {
        return RunUntil([] { return Opened("MainScreen"); });
    }

    FixtureServer server;
};

// The first start has no stored id and registers a guest; the record that follows brings id-42,
// which is stored. The second start finds that id and uses the PUT login instead, with no new
// guest.
TEST_F(Session, FirstStartRegistersAGuestAndTheNextStartLogsInWithItsId) {
    Start(server.BaseUrl());
    ClickLogin();
    ASSERT_TRUE(MainScreenOpened());

    auto guest = Requests("POST", "/api/token/guest");
    ASSERT_EQ(guest.size(), 1u);
    EXPECT_EQ(guest[0].body, "asfas");
    EXPECT_NE(
        guest[0].Header("Content-Type").value_or("").find("application/x-www-form-urlencoded"),
        std::string::npos);
    // There is no token before the first sign-in, so the header must be missing and not sent with
    // an empty token.
    EXPECT_FALSE(guest[0].Header("Authorization"));
    auto info = Requests("GET", "/api/users/info");
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].Header("Authorization"), "bearer tok-guest");
    // The stored id comes from the record's username, as the token answer carries no id. It can
    // thus be saved just after the first read.
    EXPECT_EQ(PlayerPrefs::GetString("Player_id"), "id-42");
    EXPECT_EQ(Find("MainCanvas/TopBar/Login").GetComponent<engine::Text>()->text, "Ann");
    EXPECT_EQ(Find("MainCanvas/TopBar/Score").GetComponent<engine::Text>()->text, "1000");
    EXPECT_EQ(Find("MainCanvas/TopBar/Kcal").GetComponent<engine::Text>()->text, "250");

    // Clears the first start's requests, so that a guest count of 0 speaks for the second start
    // alone.
    server.ClearRequests();
    Restart(server.BaseUrl());
    ClickLogin();
    ASSERT_TRUE(MainScreenOpened());
    EXPECT_EQ(Count("POST", "/api/token/guest"), 0u);
    auto login = Requests("PUT", "/api/token/create");
    ASSERT_EQ(login.size(), 1u);
    EXPECT_EQ(login[0].Param("username"), "id-42");
    EXPECT_EQ(login[0].body, "user2");
    EXPECT_FALSE(login[0].Header("Authorization"));
    EXPECT_EQ(Requests("GET", "/api/users/info").at(0).Header("Authorization"), "bearer tok-login");
}

// A key that is present but empty must be treated like a missing one; otherwise the client would
// try to log in with an empty username.
TEST_F(Session, AnEmptyStoredIdCountsAsNoAccount) {
    PlayerPrefs::SetString("Player_id", "");
    PlayerPrefs::Save();
    Start(server.BaseUrl());
    ClickLogin();
    ASSERT_TRUE(MainScreenOpened());
    EXPECT_EQ(Count("POST", "/api/token/guest"), 1u);
    EXPECT_EQ(Count("PUT", "/api/token/create"), 0u);
}

TEST_F(Session, TheLoginLocksInputUntilItsAnswerAndEncodesTheId) {
    PlayerPrefs::SetString("Player_id", "id with&odd=chars");
    // The delay keeps the answer away long enough for the input lock to be seen right after the
    // click.
    server.Route("PUT", "/api/token/create", Answer{.body = Token("t"), .delaySeconds = 0.05});
    Start(server.BaseUrl());
    ClickLogin();
    EXPECT_FALSE(InputEnabled());
    ASSERT_TRUE(MainScreenOpened());
    auto login = Requests("PUT", "/api/token/create");
    ASSERT_EQ(login.size(), 1u);
    // A space becomes %20, & becomes %26 and = becomes %3D. Left as it is, the & would end the
    // username at "id with" and start a second parameter named odd.
    EXPECT_EQ(login[0].query, "username=id%20with%26odd%3Dchars");
    EXPECT_EQ(login[0].Param("username"), "id with&odd=chars");
    EXPECT_TRUE(InputEnabled());
}

TEST_F(Session, AnEmptyNameRepeatsTheStartUpReadUntilANameComes) {
    std::atomic<int> reads{0};
    server.Route("GET", "/api/users/info", [&](const RecordedRequest&) {
        // The count goes up before it is compared, so reads 1, 2 and 3 answer with an empty name
        // and read 4 with "Ann".
        return Answer{.body = User("id-42", ++reads < 4 ? "" : "Ann")};
    });
    Start(server.BaseUrl());
    ClickLogin();
    // Stops at the third read to look at the state in between: an empty name must not have begun a
    // scene change.
    ASSERT_TRUE(RunUntil([&] { return reads >= 3; }));
    Step(2);
    EXPECT_FALSE(app::ScenesController::instance->isLoadingScene);
    EXPECT_FALSE(SceneOpen("MainScreen"));
    ASSERT_TRUE(MainScreenOpened());
    // Exactly four: the repeating has to end with the first name that arrives.
    EXPECT_EQ(reads, 4);
    EXPECT_EQ(Worker().GetUserInfo().name, "Ann");
}

TEST_F(Session, TheStartUpReadPosesTheCharacterByCalories) {
    struct Case {
        int calories;
        int fat;
    };
    for (Case c : {Case{199, 1}, Case{250, 2}, Case{0, 0}}) {
        SCOPED_TRACE(c.calories);
        server.Route("GET", "/api/users/info", Answer{.body = User("id", "Ann", 5, c.calories)});
        // Starts at -1, a value no case expects, so the case with 0 can't pass when the hook was
        // not called.
        int fat = -1;
        int posed = 0;
        bool characterShown = false;
        Restart(server.BaseUrl());
        // The hooks are set after the restart and before the login, because it is the read after
        // the login that uses them.
        app::AppHooks::SetFat = [&](int value) { fat = value; };
        app::AppHooks::SetFatImmediately = [&] {
            // False means that there is no character to pose yet and the client should ask again.
            // Just the calls that succeed are counted, so the waiting itself leaves the count at
            // 0.
            if (!characterShown) return false;
            ++posed;
            return true;
        };
        ClickLogin();
        ASSERT_TRUE(MainScreenOpened());
        EXPECT_EQ(fat, c.fat);
        Step(3);
        EXPECT_EQ(posed, 0);
        characterShown = true;
        Step(3);
        // Three frames after the character appears the count is 1 and not 3, so the asking stops
        // with the first success.
        EXPECT_EQ(posed, 1);
    }
}

// With a server level of 7, a missing level and a stored 0 both become 7, while a stored 3 stays
// 3. Zero therefore counts as not set.
TEST_F(Session, UserLevelZeroTakesTheServerLevelAndAStoredLevelIsKept) {
    server.Route("GET", "/api/users/info", Answer{.body = User("id", "Ann", 5, 0, 7)});
    struct Case {
        std::optional<int> stored;
        int expected;
    };
    for (Case c : {Case{std::nullopt, 7}, Case{0, 7}, Case{3, 3}}) {
        // Each case sets or deletes the key itself, because the case before it leaves its own
        // level stored.
        if (c.stored)
            PlayerPrefs::SetInt("UserLevel", *c.stored);
        else
            PlayerPrefs::DeleteKey("UserLevel");
        PlayerPrefs::Save();
        Restart(server.BaseUrl());
        bool done = false;
        Worker().UpdateUserInfo([&] { done = true; });
        ASSERT_TRUE(RunUntil([&] { return done; }));
        EXPECT_EQ(PlayerPrefs::GetInt("UserLevel"), c.expected);
    }
}

TEST_F(Session, OnlyTheStatisticsRequestWritesBearerWithACapital) {
    LoggedIn("tok-1");
    Worker().SendGameName("slots");
    Worker().UpdateUserInfo();
    Worker().StartRoutine(Worker().UpdateMoneyFromAds());
    // Four requests are due: the statistics, the refresh, the advert credit and the record read
    // that the credit starts when it has been answered.
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount() >= 4; }));
    Step(3);

    auto stats = Requests("PUT", "/api/statistics/update");
    ASSERT_EQ(stats.size(), 1u);
    EXPECT_EQ(stats[0].Header("Authorization"), "Bearer tok-1");
    EXPECT_EQ(stats[0].Param("name"), "slots");
    EXPECT_EQ(stats[0].body, "1");
    for (auto& r : Requests("GET", "/api/users/info"))
        EXPECT_EQ(r.Header("Authorization"), "bearer tok-1");
    auto ads = Requests("PUT", "/api/training/balance/update");
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0].Header("Authorization"), "bearer tok-1");
    EXPECT_EQ(ads[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(ads[0].body, "1");
    // The advert credit reads the record back.
    EXPECT_GE(Count("GET", "/api/users/info"), 2u);
}

// Without encoding, "slots&x=1" would arrive as the name slots plus a parameter x. The answer is a
// readable 400, which the client joins into one line of status and message.
TEST_F(Session, AGameNameIsEncodedAndARefusalIsOneErrorLine) {
    server.Route(
        "PUT", "/api/statistics/update",
        Answer{.status = 400,
               .body = R"({"error":"unknown_game","message":"Unknown game","status":400})"});
    LoggedIn();
    engine::testing::LogCapture log;
    Worker().SendGameName("slots&x=1");
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Can't Send Game Name"); }));
    EXPECT_EQ(Requests("PUT", "/api/statistics/update").at(0).query, "name=slots%26x%3D1");
    EXPECT_TRUE(log.Contains("Can't Send Game Name: 400 Unknown game", engine::LogLevel::Error));
    // Statistics are no concern of the player, so a refusal must not interrupt the game.
    EXPECT_FALSE(PopupOpen());
}

// The callback tells that an answer came, not that it was good: all four bad answers still call it
// once. Just the missing network leaves it uncalled. The record is replaced in the success case
// alone, and every other case opens the popup.
TEST_F(Session, ARefreshCallsItsCallbackAfterSuccessAndUnreadableAnswersOnly) {
    struct Case {
        const char* what;
        std::optional<Answer> answer;  // none: the network is down
        bool called;
        bool popup;
        bool recordReplaced;
    };
    const Case cases[] = {
        {"success", Answer{.body = User("id", "New")}, true, false, true},
        {"unreadable", Answer{.body = "{not json"}, true, true, false},
        {"empty", Answer{.body = ""}, true, true, false},
        {"error answer", Answer{.status = 401, .body = R"({"error":"unauthorized","status":401})"},
         true, true, false},
        {"wrong types", Answer{.body = R"({"username":"id","name":"New","balance":"lots"})"}, true,
         true, false},
        {"network error", std::nullopt, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.answer) server.Route("GET", "/api/users/info", *c.answer);
        // A new app for each case, so the popup and the pending retries of the case before don't
        // carry over.
        Restart(server.BaseUrl());
        app::UserInfo old;
        old.name = "Old";
        Worker().SetUserInfo(old);
        // Taken after the old record is set, so the difference below comes from the refresh alone.
        int status = Worker().UserInfoStatus;
        // Switched off after the restart, so it is the refresh that meets the missing network and
        // not the start of the app.
        if (!c.answer) engine::net::Reachability::SetOverride(false);
        int calls = 0;
        Worker().UpdateUserInfo([&] { ++calls; });
        // The result is left unchecked because either event may end the wait; the table decides
        // below which of them was right. The three further frames let a second callback or a late
        // popup show itself.
        RunUntil([&] { return calls > 0 || PopupOpen(); });
        Step(3);
        EXPECT_EQ(calls, c.called ? 1 : 0);
        EXPECT_EQ(PopupOpen(), c.popup);
        EXPECT_EQ(Worker().GetUserInfo().name, c.recordReplaced ? "New" : "Old");
        EXPECT_EQ(Worker().UserInfoStatus, status + (c.recordReplaced ? 1 : 0));
        if (c.popup) {
            EXPECT_EQ(Window().PendingRetryKinds(), std::vector<std::string>{"IE_GetUserInfo"});
        }
        // The override is shared by the whole process, so it has to be taken back or the next test
        // would start without a network.
        engine::net::Reachability::SetOverride(std::nullopt);
    }
}

TEST_F(Session, ALoginRefusalShowsTheLoginPopupAndLeavesInputOn) {
    // The run without an account must come first, since the second run stores an id that would
    // turn it into a login. Between them they cover the guest and the login route.
    for (bool registered : {false, true}) {
        SCOPED_TRACE(registered);
        if (registered) {
            PlayerPrefs::SetString("Player_id", "gone");
            PlayerPrefs::Save();
        }
        server.Route("POST", "/api/token/guest", Answer{.status = 404, .body = kRefusal});
        server.Route("PUT", "/api/token/create", Answer{.status = 404, .body = kRefusal});
        server.ClearRequests();
        Restart(server.BaseUrl());
        ClickLogin();
        ASSERT_TRUE(RunUntil([] { return PopupOpen(); }));
        EXPECT_EQ(PopupText(), "Can't LogIn. Login or Password maybe is wrong.");
        // A refusal is final: the popup carries no exception type, offers OK instead of Retry and
        // keeps nothing to send again, because the same login would be refused again.
        EXPECT_EQ(Window().CurrentExceptionType, Kind::None);
        EXPECT_TRUE(Window().OkObject->activeSelf());
        EXPECT_FALSE(Window().RetryObject->activeSelf());
        EXPECT_TRUE(Window().PendingRetryKinds().empty());
        EXPECT_TRUE(InputEnabled());
        EXPECT_EQ(Count("GET", "/api/users/info"), 0u);
        Click(*Window().SingleButton);
        EXPECT_FALSE(PopupOpen());
        // The condition can't come true, so this simply runs 90 frames to show that nothing opens
        // after the popup is closed.
        RunUntil([] { return false; }, 90);
        EXPECT_TRUE(SceneOpen("SplashScreen"));
        EXPECT_FALSE(SceneOpen("MainScreen"));
    }
}

// An answer that yields no usable token. Status and body vary separately, because a 200 can be
// just as useless as an error page.
struct BadLogin {
    const char* what;
    int status;
    const char* body;
};

class BadLoginAnswers : public Session, public ::testing::WithParamInterface<BadLogin> {};

// Each bad answer is played through both ways of signing in, which must react alike and differ
// just in the kind of retry they keep.
TEST_P(BadLoginAnswers, ShowTheRetryPopupAndRetryWorksOnceTheServerAnswers) {
    // The returning player's login, then a first start's guest registration.
    for (bool registered : {true, false}) {
        SCOPED_TRACE(registered ? "login" : "registration");
        const char* method = registered ? "PUT" : "POST";
        const char* path = registered ? "/api/token/create" : "/api/token/guest";
        // An empty id leads to the guest registration, so the same start and the same click cover
        // both routes.
        PlayerPrefs::SetString("Player_id", registered ? "id-42" : "");
        PlayerPrefs::Save();
        server.Route(method, path, Answer{.status = GetParam().status, .body = GetParam().body});
        server.ClearRequests();
        Restart(server.BaseUrl());
        ClickLogin();
        ASSERT_TRUE(RunUntil([] { return PopupOpen(); }));
        EXPECT_EQ(PopupText(), app::kNoServerText);
        EXPECT_TRUE(Window().RetryObject->activeSelf());
        EXPECT_EQ(
            Window().PendingRetryKinds(),
            std::vector<std::string>{registered ? "IE_LoginRequest" : "IE_RegistrationRequest"});
        // The login locks the input while it waits. A failure has to unlock it, or the player
        // could not press Retry.
        EXPECT_TRUE(InputEnabled());
        EXPECT_EQ(Count("GET", "/api/users/info"), 0u);
        // A bad answer must leave no trace of a token, not even the number 5 from the case with
        // wrong types.
        EXPECT_TRUE(Worker().Login_data().access_token.empty());

        // The route is changed before the click, so the retry meets a good answer. The count of
        // two at the end is the failed request and this one.
        server.Route(method, path, Answer{.body = Token("tok-late")});
        Click(*Window().SingleButton);
        ASSERT_TRUE(MainScreenOpened());
        EXPECT_EQ(Worker().Login_data().access_token, "tok-late");
        EXPECT_EQ(Count(method, path), 2u);
    }
}

// Four of the five answers have status 200, so the client has to judge the body and can't rely on
// the status.
INSTANTIATE_TEST_SUITE_P(
    Session, BadLoginAnswers,
    ::testing::Values(BadLogin{"empty", 200, ""}, BadLogin{"malformed", 200, "{\"access_token\":"},
                      BadLogin{"no token", 200, R"({"token_type":"bearer"})"},
                      BadLogin{"wrong types", 200, R"({"access_token":5,"expires_in":"soon"})"},
                      BadLogin{"html error page", 502, "<html>Bad Gateway</html>"}));

// The counterpart for the first record read: here the login itself succeeds and the answer after
// it is the bad one.
struct BadRecord {
    const char* what;
    int status;
    const char* body;
};

class BadStartUpRecords : public Session, public ::testing::WithParamInterface<BadRecord> {};

TEST_P(BadStartUpRecords, NeverOpenTheMainScreen) {
    server.Route("GET", "/api/users/info",
                 Answer{.status = GetParam().status, .body = GetParam().body});
    Start(server.BaseUrl());
    ClickLogin();
    ASSERT_TRUE(RunUntil([] { return PopupOpen(); }));
    // Keeps running for 120 frames after the popup, in case the main screen would open late behind
    // it.
    RunUntil([] { return false; }, 120);
    EXPECT_FALSE(SceneOpen("MainScreen"));
    EXPECT_FALSE(app::ScenesController::instance->isLoadingScene);
    EXPECT_EQ(Window().PendingRetryKinds(),
              std::vector<std::string>{"IE_GetUserInfo_AndRunMainScreen"});
    // The body with wrong types does contain a username, yet nothing may be stored from a record
    // that failed as a whole.
    EXPECT_EQ(PlayerPrefs::GetString("Player_id"), "");
    EXPECT_TRUE(InputEnabled());
    // Exactly one read: an unreadable record is not retried on its own.
    EXPECT_EQ(Count("GET", "/api/users/info"), 1u);

    server.Route("GET", "/api/users/info", Answer{.body = User("id-42", "Ann")});
    Click(*Window().SingleButton);
    ASSERT_TRUE(MainScreenOpened());
    EXPECT_EQ(Worker().GetUserInfo().name, "Ann");
}

// The array is valid JSON and even holds a name, but it is not an object; it must fail like a
// broken body.
INSTANTIATE_TEST_SUITE_P(
    Session, BadStartUpRecords,
    ::testing::Values(
        BadRecord{"empty", 200, ""}, BadRecord{"malformed", 200, R"({"name":"Ann")"},
        BadRecord{"error answer", 401,
                  R"({"error":"unauthorized","message":"Please log in again.","status":401})"},
        BadRecord{"wrong types", 200, R"({"username":"id","name":"Ann","balance":"lots"})"},
        BadRecord{"array", 200, R"([{"name":"Ann"}])"}));

// A name is enough to open the main screen. The missing username must not be written over the
// stored id, since an empty id would register a new guest at the next start.
TEST_F(Session, ARecordWithoutLoginIdKeepsTheStoredAccount) {
    PlayerPrefs::SetString("Player_id", "id-42");
    server.Route("GET", "/api/users/info", Answer{.body = R"({"name":"Ann"})"});
    Start(server.BaseUrl());
    ClickLogin();
    ASSERT_TRUE(MainScreenOpened());
    EXPECT_EQ(PlayerPrefs::GetString("Player_id"), "id-42");
}

TEST_F(Session, NoTokenOrLoginIdReachesTheLog) {
    server.Route("POST", "/api/token/guest", Answer{.body = Token("SECRET-TOKEN")});
    server.Route("GET", "/api/users/info", Answer{.body = User("SECRET-ID", "Ann")});
    // Captures from before the start, so the sign-in, the first read and the statistics request
    // all fall inside it.
    engine::testing::LogCapture log;
    Start(server.BaseUrl());
    ClickLogin();
    ASSERT_TRUE(MainScreenOpened());
    Worker().SendGameName("slots");
    RunUntil([&] { return Count("PUT", "/api/statistics/update") == 1; });
    Step(3);
    EXPECT_FALSE(log.Contains("SECRET-TOKEN"));
    EXPECT_FALSE(log.Contains("SECRET-ID"));
    // Shows that the record did get logged and captured; without this line an empty log would pass
    // the two checks above.
    EXPECT_TRUE(log.Contains("\"name\":\"Ann\""));
}

TEST_F(Session, LevelUpMoneyAndLogOutChangeTheRecordAsTheyShould) {
    LoggedIn("tok-keep");
    app::UserInfo user;
    user.name = "Ann";
    user.balance = 100;
    Worker().SetUserInfo(user);
    int status = Worker().UserInfoStatus;
    // 100 + 900 gives 1000. The status counter stays as it was, in contrast to clearing the
    // record, which raises it by one.
    app::AppHooks::AddLevelUpMoney.Invoke(900);
    EXPECT_EQ(Worker().GetUserInfo().balance, 1000);
    EXPECT_EQ(Worker().UserInfoStatus, status);
    Worker().ClearUserData();
    EXPECT_EQ(Worker().GetUserInfo().name, "");
    EXPECT_EQ(Worker().GetUserInfo().balance, 0);
    EXPECT_EQ(Worker().UserInfoStatus, status + 1);
    EXPECT_EQ(Worker().Login_data().access_token, "tok-keep");
}

TEST_F(Session, TheRefreshHookReachesTheEnabledSessionClientOnly) {
    LoggedIn();
    app::JSonWorker::UpdateUserInfoAction.Invoke();
    ASSERT_TRUE(RunUntil([&] { return Count("GET", "/api/users/info") == 1; }));
    // An inactive worker must no longer listen to the hook. The ten frames after the second call
    // give a wrong request time to reach the server, and the count has to stay at 1.
    Worker().gameObject().SetActive(false);
    app::JSonWorker::UpdateUserInfoAction.Invoke();
    Step(10);
    EXPECT_EQ(Count("GET", "/api/users/info"), 1u);
}

TEST_F(Session, PlayTokenLoginPostsTheTokenRecordAndFallsBackOnRefusal) {
    PlayerPrefs::SetString("Player_id", "id-42");
    server.Route("POST", "/api/token/create", Answer{.body = Token("tok-ps")});
    Start(server.BaseUrl());
    Worker().TryLoginPs("play-123", "pw");
    ASSERT_TRUE(MainScreenOpened());
    auto post = Requests("POST", "/api/token/create");
    ASSERT_EQ(post.size(), 1u);
    // The body joins the play token with the stored id. The password passed to the call does not
    // appear in it.
    EXPECT_EQ(post[0].body, R"({"playToken":"play-123","username":"id-42"})");
    EXPECT_EQ(post[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(Worker().Login_data().access_token, "tok-ps");

    // A refused play token falls back to the login with the stored id.
    server.Route("POST", "/api/token/create", Answer{.status = 401, .body = kRefusal});
    server.ClearRequests();
    Restart(server.BaseUrl());
    Worker().TryLoginPs("bad", "");
    ASSERT_TRUE(MainScreenOpened());
    EXPECT_EQ(Count("PUT", "/api/token/create"), 1u);
    // The token from the PUT route proves that the session came from the login by stored id and
    // not from the refused POST.
    EXPECT_EQ(Worker().Login_data().access_token, "tok-login");
}

TEST_F(Session, APolledPostTimesOutByFrameTimeIntoTheRetryPopup) {
    server.Route("POST", "/api/token/create", Answer{.neverAnswer = true});
    Start(server.BaseUrl());
    Worker().TryLoginPs("play", "");
    // 38 frames of 0.25 seconds bring the loop to 9.5 seconds with no popup, and one more second
    // brings it. The limit lies between the two and is measured in loop time, so the test doesn't
    // wait for it in real time.
    loop->RunFor(9.5, 0.25);
    EXPECT_FALSE(PopupOpen());
    loop->RunFor(1.0, 0.25);
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(Window().PendingRetryKinds(), std::vector<std::string>{"IE_LoginFromPSRequest"});
}

TEST_F(Session, TokenRenewalRestartsTheSpinOrReadsTheRecord) {
    LoggedIn("tok-old");
    // LoggedIn sets just the token, so the name the renewal logs in with has to be put in by hand.
    Worker().LoginAndPass.name = "id-42";
    int spins = 0;
    app::AppHooks::RestartSlotSpin = [&] { ++spins; };
    // Reports a spin under way, which makes the renewal restart the spin once the new token is in.
    app::AppHooks::SlotMachineRollIn = [] { return std::optional<bool>(true); };
    Worker().StartRoutine(Worker().Reconnecting());
    ASSERT_TRUE(RunUntil([&] { return spins == 1; }));
    EXPECT_EQ(Worker().Login_data().access_token, "tok-login");
    EXPECT_EQ(Requests("PUT", "/api/token/create").at(0).body, "asdfg");

    // An answer with no token keeps the one the session has.
    server.Route("PUT", "/api/token/create", Answer{.status = 404, .body = kRefusal});
    Worker().StartRoutine(Worker().Reconnecting());
    Step(10);
    EXPECT_EQ(Worker().Login_data().access_token, "tok-login");
    // A failed renewal must not restart the spin: it would go out with a token that was not
    // renewed.
    EXPECT_EQ(spins, 1);
}

TEST_F(Session, TheSecondBaseAddressSplitsIntoHostAndPort) {
    LoggedIn();
    Worker().serverURLwithPort = "http://game.example:8443";
    Worker().ParseServerURLWithPort();
    // The host is kept without its scheme, and the port becomes a number of its own.
    EXPECT_EQ(Worker().serverURL, "game.example");
    EXPECT_EQ(Worker().serverPort, 8443);
    // Text that can't be split leaves the host from the parse before it in place instead of
    // emptying it.
    Worker().serverURLwithPort = "nonsense";
    Worker().ParseServerURLWithPort();
    EXPECT_EQ(Worker().serverURL, "game.example");
}

}  // namespace
}  // namespace apptest
