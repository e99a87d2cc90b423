// The roulette spin over HTTP against an in-process server: the answer, the
// balance it books, every refusal, the seed and the request log.
#include <climits>
#include <set>

#include "tests/server/ServerTestSupport.hpp"

namespace server::testing {
namespace {

// Keys come back in the object's own iteration order, so comparing them with a list pins the order
// of the fields as well as their names. The expected lists are not alphabetical, so an object that
// sorts its keys would fail.
std::vector<std::string> KeysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

std::string Bets(const Json& bets) {
    return Json{{"bets", bets}}.dump();
}

// Numbers 0 to 17: a chip on half the table, so a few spins give wins and losses.
Json LowHalf() {
    Json numbers = Json::array();
    for (int n = 0; n <= 17; ++n) numbers.push_back(n);
    return numbers;
}

class RouletteApi : public ServerTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped()) return;
        ServerConfig config = TestConfig(&clockOffsetMs_);
        config.seed = 2024;
        StartServer(config);
        token_ = api_->Guest();
    }
    int Balance() { return api_->Info(token_).json().value("balance", -1); }

    std::string token_;
};

TEST_P(RouletteApi, AnswerHasTheClientsKeysAndTheAccount) {
    Json info = api_->Info(token_).json();
    auto answer = api_->RouletteSpin(token_, Bets({{{"numbers", {17}}, {"bet", 10}}}));
    ASSERT_EQ(answer.status, 200) << answer.body;
    Json spin = answer.json();
    EXPECT_EQ(KeysOf(spin), (std::vector<std::string>{"winningNumber", "wonAmount", "userDto"}));
    EXPECT_EQ(
        KeysOf(spin["userDto"]),
        (std::vector<std::string>{"name", "familyName", "rouletteBalance", "level", "progress"}));
    EXPECT_EQ(spin["userDto"]["name"], info["name"]);
    EXPECT_EQ(spin["userDto"]["familyName"], info["familyName"]);
    EXPECT_EQ(spin["userDto"]["level"], 1);
    EXPECT_EQ(spin["userDto"]["progress"], 0);
}

TEST_P(RouletteApi, EveryWinAndLossIsBookedAndReadBack) {
    int balance = Balance();
    int wins = 0;
    int losses = 0;
    for (int i = 0; i < 40 && (wins < 3 || losses < 3); ++i) {
        auto answer = api_->RouletteSpin(
            token_, Bets({{{"numbers", LowHalf()}, {"bet", 10}}, {{"numbers", {0}}, {"bet", 2}}}));
        ASSERT_EQ(answer.status, 200) << answer.body;
        Json spin = answer.json();
        int number = spin["winningNumber"];
        ASSERT_GE(number, 0);
        ASSERT_LE(number, 36);
        int won = (number <= 17 ? 20 : 0) + (number == 0 ? 72 : 0);
        EXPECT_EQ(spin["wonAmount"], won) << number;
        balance += won - 12;
        EXPECT_EQ(spin["userDto"]["rouletteBalance"], balance) << number;
        EXPECT_EQ(Balance(), balance) << number;
        ++(won > 0 ? wins : losses);
    }
    EXPECT_GE(wins, 3);
    EXPECT_GE(losses, 3);
}

TEST_P(RouletteApi, BadBodiesAreRefusedWithAReasonAndChangeNothing) {
    std::string many = Bets(Json::array());
    {
        Json bets = Json::array();
        for (int i = 0; i < 201; ++i) bets.push_back({{"numbers", {5}}, {"bet", 1}});
        many = Bets(bets);
    }
    struct Case {
        std::string body;
        const char* reason;
    };
    const Case cases[] = {
        {"", "not a JSON object"},
        {"nonsense", "not a JSON object"},
        {R"([{"numbers":[5],"bet":1}])", "not a JSON object"},
        {"{}", "no bets"},
        {R"({"bets":null})", "bets must be an array"},
        {R"({"bets":{"numbers":[5],"bet":1}})", "bets must be an array"},
        {R"({"bets":[]})", "no bets"},
        {many, "At most 200 bets"},
        {R"({"bets":[5]})", "must be an object"},
        {R"({"bets":[{"bet":1}]})", "covers no numbers"},
        {R"({"bets":[{"numbers":[],"bet":1}]})", "covers no numbers"},
        {R"({"bets":[{"numbers":"5","bet":1}]})", "numbers must be an array"},
        {R"({"bets":[{"numbers":[5.5],"bet":1}]})", "numbers must be an array"},
        {R"({"bets":[{"numbers":[37],"bet":1}]})", "numbers run from 0 to 36"},
        {R"({"bets":[{"numbers":[-1],"bet":1}]})", "numbers run from 0 to 36"},
        {R"({"bets":[{"numbers":[99999999999999999999],"bet":1}]})", "numbers must be an array"},
        {R"({"bets":[{"numbers":[18446744073709551615],"bet":1}]})", "numbers run from 0 to 36"},
        {R"({"bets":[{"numbers":[5]}]})", "from 1"},
        {R"({"bets":[{"numbers":[5],"bet":0}]})", "from 1"},
        {R"({"bets":[{"numbers":[5],"bet":-3}]})", "from 1"},
        {R"({"bets":[{"numbers":[5],"bet":2.5}]})", "bet must be a whole number"},
        {R"({"bets":[{"numbers":[5],"bet":"10"}]})", "bet must be a whole number"},
        {R"({"bets":[{"numbers":[5],"bet":null}]})", "bet must be a whole number"},
    };
    for (const Case& c : cases) {
        auto answer = api_->RouletteSpin(token_, c.body);
        EXPECT_EQ(answer.status, 400) << c.body;
        Json error = answer.json();
        EXPECT_EQ(error.value("status", 0), 400) << c.body;
        EXPECT_EQ(error.value("error", ""), "bad_bets") << c.body;
        EXPECT_NE(error.value("error_descrition", "").find(c.reason), std::string::npos)
            << c.body << " -> " << answer.body;
    }
    EXPECT_EQ(Balance(), 1000);
}

TEST_P(RouletteApi, StakeAboveTheBalanceIsNotEnoughMoneyAndLeavesIt) {
    for (const Json& bets :
         {Json{{{"numbers", {5}}, {"bet", 1001}}},
          Json{{{"numbers", {5}}, {"bet", 600}}, {{"numbers", LowHalf()}, {"bet", 401}}},
          Json{{{"numbers", {5}}, {"bet", 18446744073709551615u}}}}) {
        auto answer = api_->RouletteSpin(token_, Bets(bets));
        EXPECT_EQ(answer.status, 400) << bets;
        EXPECT_EQ(answer.json().value("message", ""), "Not enough money") << bets;
        EXPECT_EQ(answer.json().value("error", ""), "not_enough_money") << bets;
    }
    EXPECT_EQ(Balance(), 1000);
    // The whole balance may go on the table.
    EXPECT_EQ(api_->RouletteSpin(token_, Bets({{{"numbers", LowHalf()}, {"bet", 1000}}})).status,
              200);
}

TEST_P(RouletteApi, BetsThatCouldWinPastTheIntRangeAreRefused) {
    std::string username = UsernameOf(token_);
    ASSERT_TRUE(server_->SetUserBalances(username, INT_MAX - 100, std::nullopt));
    auto answer = api_->RouletteSpin(token_, Bets({{{"numbers", {17}}, {"bet", 10}}}));
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.json().value("error", ""), "balance_limit");
    EXPECT_EQ(Balance(), INT_MAX - 100);
}

TEST_P(RouletteApi, MissingOrUnknownTokenIsRefusedBeforeTheBody) {
    std::string body = Bets({{{"numbers", {5}}, {"bet", 10}}});
    for (const httplib::Headers& headers :
         {httplib::Headers{}, ApiClient::Bearer("not-a-token"), ApiClient::Bearer("%%%"),
          httplib::Headers{{"Authorization", "Basic " + token_}}}) {
        auto answer = api_->Post("/api/roulette/spin", body, headers);
        EXPECT_EQ(answer.status, 401);
        EXPECT_EQ(answer.json().value("status", 0), 401);
    }
    EXPECT_EQ(api_->RouletteSpin("", "nonsense").status, 401);
    EXPECT_EQ(api_->Get("/api/roulette/spin", ApiClient::Bearer(token_)).status, 405);
    EXPECT_EQ(Balance(), 1000);
}

// Winning numbers of `spins` one-coin spins on a new server with `seed`.
std::vector<int> WinningNumbers(ServerConfig config, uint64_t seed, int spins) {
    config.seed = seed;
    GameServer server(config);
    EXPECT_TRUE(server.Start());
    ApiClient api(server.Port());
    std::string token = api.Guest();
    std::vector<int> numbers;
    for (int i = 0; i < spins; ++i) {
        auto answer = api.RouletteSpin(token, Bets({{{"numbers", {36}}, {"bet", 1}}}));
        if (answer.status != 200) {
            ADD_FAILURE() << answer.body;
            break;
        }
        numbers.push_back(answer.json()["winningNumber"]);
    }
    return numbers;
}

using RouletteSeed = BackendTest;

TEST_P(RouletteSeed, WinningNumbersStayOnTheTableAndFollowTheSeed) {
    std::vector<int> first = WinningNumbers(TestConfig(nullptr), 11, 150);
    ASSERT_EQ(first.size(), 150u);
    for (int number : first) {
        EXPECT_GE(number, 0);
        EXPECT_LE(number, 36);
    }
    EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 25u);
    EXPECT_EQ(WinningNumbers(TestConfig(nullptr), 11, 150), first);
}

using RouletteLog = BackendTest;

TEST_P(RouletteLog, SpinsAreLoggedWithoutTheirToken) {
    ServerConfig config = TestConfig(nullptr);
    config.logRequests = true;
    GameServer server(config);
    ASSERT_TRUE(server.Start());
    ApiClient api(server.Port());
    ::testing::internal::CaptureStderr();
    std::string token = api.Guest();
    api.RouletteSpin(token, Bets({{{"numbers", {5}}, {"bet", 10}}}));
    api.RouletteSpin(token, Bets(Json::array()));
    server.Stop();
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find(token), std::string::npos) << log;
    EXPECT_NE(log.find("POST /api/roulette/spin 200 "), std::string::npos) << log;
    EXPECT_NE(log.find("POST /api/roulette/spin 400 "), std::string::npos) << log;
}

SERVER_TEST_ON_BOTH_BACKENDS(RouletteApi);
SERVER_TEST_ON_BOTH_BACKENDS(RouletteSeed);
SERVER_TEST_ON_BOTH_BACKENDS(RouletteLog);

}  // namespace
}  // namespace server::testing
