// Accounts, tokens and the user record, over HTTP against an in-process server.
#include <regex>

#include "server/SignUpLimit.hpp"
#include "server/store/Store.hpp"
#include "tests/server/ServerTestSupport.hpp"

namespace server::testing {
namespace {

// The match covers the whole string and needs at least one character, so an empty token fails, and
// so does one with '+', '/' or '=' padding from plain base64.
bool IsUrlSafe(const std::string& text) {
    return std::regex_match(text, std::regex("[A-Za-z0-9_-]+"));
}

// Returns the names in the object's own iteration order. Callers compare the whole vector, so a
// missing, extra or moved field fails the test.
std::vector<std::string> KeysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

// Both the names and their order are compared with the answer of /api/users/info. A field added to
// that record has to be added here in the same position.
const std::vector<std::string> kUserInfoKeys = {"username",
                                                "familyName",
                                                "name",
                                                "caloriesBalance",
                                                "balance",
                                                "freeSpins",
                                                "lastBet",
                                                "level",
                                                "progress",
                                                "bonusGameProgress",
                                                "burnedCalories",
                                                "slotAvailable",
                                                "dailySpinAvailable",
                                                "bonusGameAvailable"};

using AccountsApi = ServerTest;

// Follows one guest from sign-up to the user record: the token from the first answer is the only
// thing that identifies the account in the second. The exact key lists pin the JSON shape, the
// other checks pin the starting values of a new account.
TEST_P(AccountsApi, GuestTokenAndUserRecordRoundTrip) {
    auto answer = api_->Post("/api/token/guest", "asfas", {}, "application/x-www-form-urlencoded");
    ASSERT_EQ(answer.status, 200) << answer.body;
    Json token = answer.json();
    EXPECT_EQ(KeysOf(token),
              (std::vector<std::string>{"access_token", "token_type", "refresh_token", "expires_in",
                                        "scope", "jti"}));
    std::string accessToken = token["access_token"];
    // Base64url carries 6 bits a character: 256 / 6 is 42.7, so 43 characters without padding.
    EXPECT_GE(accessToken.size(), 43u);  // 256 bits in base64url
    EXPECT_TRUE(IsUrlSafe(accessToken));
    EXPECT_EQ(token["token_type"], "bearer");
    // In seconds: 2,592,000, the same 30 days that TokensExpireAfterTheirLifetime steps across.
    EXPECT_EQ(token["expires_in"], 30 * 24 * 3600);

    auto info = api_->Info(accessToken);
    ASSERT_EQ(info.status, 200) << info.body;
    Json user = info.json();
    EXPECT_EQ(KeysOf(user), kUserInfoKeys);
    std::string username = user["username"];
    // By the same count, 128 / 6 is 21.3, which takes 22 characters.
    EXPECT_GE(username.size(), 22u);  // at least 128 bits
    EXPECT_TRUE(IsUrlSafe(username));
    EXPECT_TRUE(std::regex_match(std::string(user["name"]), std::regex("Guest [0-9]{4,}")));
    EXPECT_EQ(user["balance"], 1000);
    EXPECT_EQ(user["caloriesBalance"], 0);
    EXPECT_EQ(user["level"], 1);

    // Two guests are two accounts.
    EXPECT_NE(UsernameOf(api_->Guest()), username);
}

// The username acts as the login id here. Tokens are added rather than replaced: after the login,
// two different tokens lead to the one account.
TEST_P(AccountsApi, LoginByIdGivesANewTokenForTheSameAccount) {
    std::string first = api_->Guest();
    std::string username = UsernameOf(first);

    auto login = api_->Login(username);
    ASSERT_EQ(login.status, 200) << login.body;
    std::string second = login.json()["access_token"];
    EXPECT_NE(second, first);
    EXPECT_EQ(UsernameOf(second), username);
    EXPECT_EQ(api_->Info(first).status, 200);  // the earlier token stays valid
}

// Covers an unknown name, an empty one and a missing parameter. A guest is made first, so a lookup
// that fell back to some existing account would answer 200 instead of passing unnoticed on an
// empty database.
TEST_P(AccountsApi, LoginWithUnknownOrEmptyIdIsAnErrorRecord) {
    api_->Guest();
    for (std::string path : {"/api/token/create?username=nobody-here",
                             "/api/token/create?username=", "/api/token/create"}) {
        auto answer = api_->Put(path, "user2");
        EXPECT_EQ(answer.status, 404) << path;
        Json error = answer.json();
        EXPECT_EQ(KeysOf(error),
                  (std::vector<std::string>{"error", "error_descrition", "message", "status"}));
        EXPECT_FALSE(error.value("error", "").empty());
        EXPECT_EQ(error["status"], 404);
        EXPECT_FALSE(error.contains("access_token"));
    }
}

TEST_P(AccountsApi, UserRecordRefusesEveryTokenThatIsNotAValidOne) {
    std::string token = api_->Guest();

    // A token of another server's database is as unknown as a made-up one.
    GameServer other(TestConfig(nullptr));
    // The second server hands out a token of the genuine format, so only the lookup in the first
    // server's own data can turn it away.
    ASSERT_TRUE(other.Start());
    std::string foreign = ApiClient(other.Port()).Guest();

    // Several rows carry the real token, so that only the part around it can cause the refusal:
    // another scheme, no scheme, or extra characters after it. The "unknown" row has 43 allowed
    // characters, the minimum length checked for a guest token, so neither its length nor its
    // alphabet gives it away.
    const std::vector<std::pair<const char*, httplib::Headers>> cases = {
        {"no header", {}},
        {"scheme only", {{"Authorization", "bearer"}}},
        {"empty token", {{"Authorization", "Bearer   "}}},
        {"other scheme", {{"Authorization", "Basic " + token}}},
        {"no scheme", {{"Authorization", token}}},
        {"bad characters", {{"Authorization", "bearer " + token + "'--"}}},
        {"oversized", {{"Authorization", "bearer " + std::string(5000, 'a')}}},
        {"unknown", {{"Authorization", "bearer " + std::string(43, 'A')}}},
        {"foreign", {{"Authorization", "bearer " + foreign}}},
    };
    // Every refusal must also be a JSON error record whose status field repeats the HTTP status.
    // The defaults 0 and "" make an absent field fail.
    for (const auto& [name, headers] : cases) {
        auto answer = api_->Get("/api/users/info", headers);
        EXPECT_EQ(answer.status, 401) << name;
        EXPECT_EQ(answer.json().value("status", 0), 401) << name;
        EXPECT_FALSE(answer.json().value("error", "").empty()) << name;
    }
}

// The last scheme ends in a tab instead of a space, so the separator may be either kind of
// whitespace.
TEST_P(AccountsApi, SchemeIsMatchedInAnyCase) {
    std::string token = api_->Guest();
    for (std::string scheme : {"bearer ", "Bearer ", "BEARER ", "bEaReR\t"}) {
        EXPECT_EQ(api_->Get("/api/users/info", {{"Authorization", scheme + token}}).status, 200)
            << scheme;
    }
}

// The two clock steps add up: the first check falls one minute before the 30 days end, the second
// one minute after. The login at the end needs only the username, which is why an expired token
// does not lock the player out.
TEST_P(AccountsApi, TokensExpireAfterTheirLifetime) {
    std::string token = api_->Guest();
    std::string username = UsernameOf(token);
    AdvanceClock(std::chrono::hours(24 * 30) - std::chrono::minutes(1));
    EXPECT_EQ(api_->Info(token).status, 200);
    AdvanceClock(std::chrono::minutes(2));
    EXPECT_EQ(api_->Info(token).status, 401);
    // The account outlives its tokens.
    auto login = api_->Login(username);
    ASSERT_EQ(login.status, 200);
    EXPECT_EQ(UsernameOf(login.json()["access_token"]), username);
}

// The username belongs to an existing account, so an unknown name cannot be what causes the 401.
TEST_P(AccountsApi, PlayTokenLoginIsRefusedWithoutAVerifier) {
    std::string username = UsernameOf(api_->Guest());
    Json body = {{"playToken", "some-play-token"}, {"username", username}};
    auto answer = api_->Post("/api/token/create", body.dump());
    EXPECT_EQ(answer.status, 401);
    EXPECT_EQ(answer.json().value("status", 0), 401);
    EXPECT_FALSE(answer.json().contains("access_token"));
}

using PlayTokenLogin = BackendTest;

TEST_P(PlayTokenLogin, AVerifiedPlayTokenLogsInItsAccountOnly) {
    ServerConfig config = TestConfig(nullptr);
    // This verifier looks only at the play token and ignores its second argument. It would
    // therefore accept "proof" for any username, and the refusal of "nobody" below has to come
    // from the server's own account check.
    config.playTokenVerifier = [](const std::string& playToken, const std::string&) {
        return playToken == "proof";
    };
    GameServer server(config);
    ASSERT_TRUE(server.Start());
    ApiClient api(server.Port());
    std::string username = api.Info(api.Guest()).json()["username"];

    auto login =
        api.Post("/api/token/create", Json{{"playToken", "proof"}, {"username", username}}.dump());
    ASSERT_EQ(login.status, 200) << login.body;
    EXPECT_EQ(api.Info(login.json()["access_token"]).json()["username"], username);

    EXPECT_EQ(
        api.Post("/api/token/create", Json{{"playToken", "guess"}, {"username", username}}.dump())
            .status,
        401);
    EXPECT_EQ(
        api.Post("/api/token/create", Json{{"playToken", "proof"}, {"username", "nobody"}}.dump())
            .status,
        401);
    // Bodies that cannot be read as a request get 400, while a readable one with a bad proof gets
    // 401. The last body holds the accepted token, yet its numeric username still makes it a 400.
    for (std::string body : {"", "{", "[]", R"({"playToken":null,"username":"x"})",
                             R"({"playToken":"proof","username":7})"}) {
        EXPECT_EQ(api.Post("/api/token/create", body).status, 400) << body;
    }
}

using GuestSignUps = BackendTest;

TEST_P(GuestSignUps, OneAddressMakesAtMostTheLimitPerWindow) {
    // Declared before the servers so that it is destroyed after them, since their configuration is
    // built from its address.
    std::atomic<int64_t> offsetMs{0};
    ServerConfig config = TestConfig(&offsetMs);
    config.guestSignUpsPerAddress = 3;
    config.guestSignUpWindow = std::chrono::minutes(10);
    // Two servers over one database count one limit: sign-ups alternate between them.
    config.dbPath = LastingDatabase();
    GameServer server(config);
    ASSERT_TRUE(server.Start());
    GameServer other(config);
    ASSERT_TRUE(other.Start());
    ApiClient api(server.Port());
    ApiClient otherApi(other.Port());
    std::string token;
    // The calls go to the first, second and first server again, so neither has made more than two
    // accounts. Separate counts would still let the next request through on each of them; only a
    // count shared through the database gives 429 on both.
    for (int i = 0; i < 3; ++i) token = (i % 2 == 0 ? api : otherApi).Guest();
    EXPECT_EQ(api.Post("/api/token/guest", "asfas", {}, "application/x-www-form-urlencoded").status,
              429);
    auto refused =
        otherApi.Post("/api/token/guest", "asfas", {}, "application/x-www-form-urlencoded");
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.json()["error"], "too_many_requests");
    EXPECT_EQ(refused.json()["status"], 429);
    EXPECT_FALSE(refused.json()["message"].get<std::string>().empty());
    // The board lists one entry per account, so its size shows that neither refused request left
    // one behind.
    EXPECT_EQ(api.Board(token, "balance").json().size(), 3u);  // no account was made

    // Moves the clock by 600,000 ms, the whole window, after which the same address can sign up
    // again.
    offsetMs += std::chrono::milliseconds(std::chrono::minutes(10)).count();
    api.Guest();
}

// Drives SignUpLimit directly on a store, with the time passed in as a number, so the edges of the
// window can be tested to the millisecond.
TEST_P(GuestSignUps, TheWindowIsPerAddressAndZeroIsNoLimit) {
    std::string error;
    auto store = Store::Open(NewDatabase(), &error);
    ASSERT_TRUE(store) << error;
    // Runs in a write transaction because an accepted call is also counted, which later calls
    // depend on.
    auto allow = [&](const SignUpLimit& limit, const std::string& address, int64_t nowMs) {
        bool allowed = false;
        store->Write([&](Store::Tx& tx) { allowed = limit.Allow(tx, address, nowMs); });
        return allowed;
    };
    // Asking for the wait only reads and uses up no sign-up. It starts at -1 so that a read that
    // never ran cannot pass for a wait of 0.
    auto waitMs = [&](const SignUpLimit& limit, const std::string& address, int64_t nowMs) {
        int64_t wait = -1;
        store->Read([&](Store::Tx& tx) { wait = limit.WaitMs(tx, address, nowMs); });
        return wait;
    };
    // Two sign-ups per 60,000 ms. The window opens with the first one at 0, so at 2000 the wait is
    // 60000 - 2000 = 58000; 59999 is still inside it and 60000 begins a new one. The refused tries
    // do not push that end back.
    SignUpLimit limit(2, std::chrono::seconds(60));
    EXPECT_TRUE(allow(limit, "10.0.0.1", 0));
    EXPECT_TRUE(allow(limit, "10.0.0.1", 1000));
    EXPECT_FALSE(allow(limit, "10.0.0.1", 2000));
    EXPECT_EQ(waitMs(limit, "10.0.0.1", 2000), 58000);
    EXPECT_TRUE(allow(limit, "10.0.0.2", 2000));
    EXPECT_FALSE(allow(limit, "10.0.0.1", 59999));
    EXPECT_TRUE(allow(limit, "10.0.0.1", 60000));
    // The new window holds only the sign-up made at 60000. The one at 1000 went with the old
    // window, so there is room for a second and nothing to wait for.
    EXPECT_EQ(waitMs(limit, "10.0.0.1", 60000), 0);
    // An address whose window ended long ago starts afresh, after its row was dropped.
    EXPECT_TRUE(allow(limit, "10.0.0.2", 500000));
    EXPECT_TRUE(allow(limit, "10.0.0.2", 500001));
    EXPECT_FALSE(allow(limit, "10.0.0.2", 500002));

    // All 100 calls fall within 100 ms of one window, so a limit of 0 must mean unlimited and not
    // "none allowed".
    SignUpLimit none(0, std::chrono::seconds(60));
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(allow(none, "10.0.0.1", i));
}

TEST_P(AccountsApi, StatisticsCountVisitsPerGameAndRefuseOtherNames) {
    std::string token = api_->Guest();
    EXPECT_EQ(api_->Visit(token, "slots").json()["visits"], 1);
    EXPECT_EQ(api_->Visit(token, "slots").json()["visits"], 2);
    EXPECT_EQ(api_->Visit(token, "roulette").json()["visits"], 1);
    EXPECT_EQ(api_->Visit(token, "bingo").json()["visits"], 1);
    // Counts are per player.
    EXPECT_EQ(api_->Visit(api_->Guest(), "slots").json()["visits"], 1);

    // Names must match exactly, including case. Several entries begin with "slots" and go on with
    // an encoded zero byte, a quote or SQL text, so a comparison that stopped early would count
    // them as visits.
    for (std::string name : {"poker", "", "SLOTS", "slots%00", "slots'%20OR%20'1'='1",
                             "slots%27%3B%20DROP%20TABLE%20game_visits%3B--", "%E2%82%AC"}) {
        auto answer = api_->Visit(token, name);
        EXPECT_EQ(answer.status, 400) << name;
        EXPECT_FALSE(answer.json().value("error", "").empty()) << name;
    }
    // The count goes from 2 to 3, which shows that none of the refused names was added to "slots".
    EXPECT_EQ(api_->Visit(token, "slots").json()["visits"], 3);
    // The game name is a valid one, so the 401 comes from the request giving no token.
    EXPECT_EQ(api_->Put("/api/statistics/update?name=slots", "1").status, 401);
}

// Each credit is worth 100 on top of the starting 1000. The second credit is refused at once and
// again at 4:59, then accepted when the steps add up to five minutes, so a refused try does not
// restart the interval.
TEST_P(AccountsApi, AdRewardIsCreditedAtMostOncePerInterval) {
    std::string token = api_->Guest();
    auto first = api_->AdCredit(token);
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_EQ(first.json()["balance"], 1100);

    auto again = api_->AdCredit(token);
    EXPECT_EQ(again.status, 409);
    EXPECT_EQ(again.json().value("status", 0), 409);
    AdvanceClock(std::chrono::minutes(5) - std::chrono::seconds(1));
    EXPECT_EQ(api_->AdCredit(token).status, 409);
    EXPECT_EQ(api_->Info(token).json()["balance"], 1100);

    AdvanceClock(std::chrono::seconds(1));
    EXPECT_EQ(api_->AdCredit(token).status, 200);
    EXPECT_EQ(api_->Info(token).json()["balance"], 1200);

    // Another player's interval is their own.
    EXPECT_EQ(api_->AdCredit(api_->Guest()).status, 200);
    EXPECT_EQ(api_->AdCredit("not-a-token").status, 401);
}

using TestAdmin = BackendTest;

// Runs one server without the switch and one with it. The first must answer 404 even for an
// existing user and leave the balance at 1000.
TEST_P(TestAdmin, SetsBalancesOnlyWhenSwitchedOn) {
    GameServer off(TestConfig(nullptr));
    ASSERT_TRUE(off.Start());
    ApiClient offApi(off.Port());
    std::string offUser = offApi.Info(offApi.Guest()).json()["username"];
    EXPECT_EQ(offApi.Put("/api/test/user?username=" + offUser + "&balance=5", "").status, 404);
    // The guest's first token was not kept, so the test logs in by username to read the balance.
    EXPECT_EQ(offApi.Info(offApi.Login(offUser).json()["access_token"]).json()["balance"], 1000);

    ServerConfig config = TestConfig(nullptr);
    config.testAdmin = true;
    GameServer on(config);
    ASSERT_TRUE(on.Start());
    ApiClient api(on.Port());
    std::string token = api.Guest();
    std::string user = api.Info(token).json()["username"];

    auto set = api.Put("/api/test/user?username=" + user + "&balance=5&caloriesBalance=2000", "");
    ASSERT_EQ(set.status, 200) << set.body;
    EXPECT_EQ(set.json()["caloriesBalance"], 2000);
    EXPECT_EQ(api.Info(token).json()["balance"], 5);
    // A balance left out of the query keeps its value: 5 survives while the calories change from
    // 2000 to 150.
    EXPECT_EQ(api.Put("/api/test/user?username=" + user + "&caloriesBalance=150", "").status, 200);
    Json info = api.Info(token).json();
    EXPECT_EQ(info["balance"], 5);
    EXPECT_EQ(info["caloriesBalance"], 150);

    // Negative, non-numeric and fractional values are refused, and so is 99999999999, which is
    // beyond a 32-bit int.
    for (std::string query :
         {"&balance=-1", "&balance=abc", "&balance=99999999999", "&caloriesBalance=1.5"}) {
        EXPECT_EQ(api.Put("/api/test/user?username=" + user + query, "").status, 400) << query;
    }
    EXPECT_EQ(api.Put("/api/test/user?username=nobody&balance=1", "").status, 404);

    // The in-process helper does the same.
    EXPECT_TRUE(on.SetUserBalances(user, 77, std::nullopt));
    // The std::nullopt passed for calories works like a parameter left out of the query, so 150
    // remains.
    EXPECT_EQ(api.Info(token).json()["balance"], 77);
    EXPECT_EQ(api.Info(token).json()["caloriesBalance"], 150);
    // The helper reports an unknown user and a negative balance alike by returning false.
    EXPECT_FALSE(on.SetUserBalances("nobody", 1, 1));
    EXPECT_FALSE(on.SetUserBalances(user, -5, std::nullopt));
}

// A TEST_P suite runs only once it is instantiated, so a new suite in this file needs its own line
// here.
SERVER_TEST_ON_BOTH_BACKENDS(AccountsApi);
SERVER_TEST_ON_BOTH_BACKENDS(PlayTokenLogin);
SERVER_TEST_ON_BOTH_BACKENDS(GuestSignUps);
SERVER_TEST_ON_BOTH_BACKENDS(TestAdmin);

}  // namespace
}  // namespace server::testing
