// The scoreboard endpoint: order, size of the answer, and what other players' rows reveal.
#include <set>

#include "tests/server/ServerTestSupport.hpp"

namespace server::testing {
namespace {

// The token makes requests for the player; the username is the login id, which a board shows in
// the caller's own row.
struct Player {
    std::string token;
    std::string username;
};

class ScoreboardApi : public ServerTest {
protected:
    // `count` guests; player i gets `balance(i)` coins and `calories(i)` kcal.
    std::vector<Player> MakePlayers(int count, const std::function<int(int)>& balance,
                                    const std::function<int(int)>& calories) {
        std::vector<Player> players;
        for (int i = 0; i < count; ++i) {
            Player player{api_->Guest(), ""};
            // Balances are set directly on the server by username, so the login id has to be
            // fetched with the token first. Players are created one after another, so a lower
            // index also means an older account.
            player.username = UsernameOf(player.token);
            EXPECT_TRUE(server_->SetUserBalances(player.username, balance(i), calories(i)));
            players.push_back(player);
        }
        return players;
    }

    // A status other than 200 is recorded as a failure, and the body is parsed and returned all
    // the same.
    Json Board(const std::string& token, const std::string& query) {
        auto answer = api_->Board(token, query);
        EXPECT_EQ(answer.status, 200) << answer.body;
        return answer.json();
    }
};

TEST_P(ScoreboardApi, CallerBelowTheTopGetsEveryRowDownToItsOwn) {
    // Player i has the (i+1)-th highest balance.
    auto players = MakePlayers(
        160, [](int i) { return 100000 - 10 * i; }, [](int i) { return i; });
    std::set<std::string> loginIds;
    for (const auto& p : players) loginIds.insert(p.username);

    Json rows = Board(players[149].token, "balance");
    ASSERT_EQ(rows.size(), 150u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]["balance"], 100000 - 10 * int(i));
        if (i + 1 < rows.size()) {
            std::string id = rows[i]["username"];
            EXPECT_EQ(loginIds.count(id), 0u) << "row " << i << " carries a login id";
            EXPECT_EQ(id.rfind("p.", 0), 0u);
        }
    }
    EXPECT_EQ(rows[149]["username"], players[149].username);

    // A caller in the top gets the top only; so does a caller without a token.
    EXPECT_EQ(Board(players[10].token, "balance").size(), 100u);
    EXPECT_EQ(Board(players[99].token, "balance").size(), 100u);
    EXPECT_EQ(Board(players[100].token, "balance").size(), 101u);
    EXPECT_EQ(Board("", "balance").size(), 100u);
    EXPECT_EQ(Board("expired-or-made-up", "balance").size(), 100u);

    // Calories rank the other way round.
    Json calories = Board(players[159].token, "caloriesBalance");
    ASSERT_EQ(calories.size(), 100u);
    EXPECT_EQ(calories[0]["username"], players[159].username);
    EXPECT_EQ(calories[0]["caloriesBalance"], 159);
    EXPECT_EQ(calories[99]["caloriesBalance"], 60);
}

TEST_P(ScoreboardApi, RowsShowOnlyBoardFieldsAndPublicIds) {
    auto players = MakePlayers(
        3, [](int i) { return 10 + i; }, [](int) { return 5; });
    Json rows = Board(players[0].token, "balance");
    ASSERT_EQ(rows.size(), 3u);
    std::vector<std::string> keys;
    for (const auto& item : rows[0].items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "username", "familyName", "name", "caloriesBalance", "balance", "freeSpins",
                        "lastBet", "level", "progress", "bonusGameProgress", "burnedCalories",
                        "slotAvailable", "dailySpinAvailable", "bonusGameAvailable"}));
    Json other = rows[0];
    EXPECT_EQ(other["balance"], 12);
    EXPECT_EQ(other["caloriesBalance"], 5);
    EXPECT_EQ(other["level"], 0);
    EXPECT_EQ(other["slotAvailable"], false);
    EXPECT_EQ(other["name"].get<std::string>().rfind("Guest ", 0), 0u);

    // The public id cannot log in.
    std::string publicId = other["username"];
    EXPECT_EQ(api_->Login(publicId).status, 404);
    // It is stable between answers, so rows can be told apart.
    EXPECT_EQ(Board(players[1].token, "balance")[0]["username"], publicId);
}

TEST_P(ScoreboardApi, TiesRankOlderAccountsFirst) {
    auto players = MakePlayers(
        4, [](int) { return 500; }, [](int) { return 0; });
    Json rows = Board(players[3].token, "burnedCalories");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3]["username"], players[3].username);
    Json first = Board(players[0].token, "balance");
    EXPECT_EQ(first[0]["username"], players[0].username);
}

using ScoreboardCap = BackendTest;

TEST_P(ScoreboardCap, CallerRankedBelowTheCapGetsTheTop) {
    ServerConfig config = TestConfig(nullptr);
    config.boardTopSize = 3;
    config.boardCallerCap = 5;
    GameServer server(config);
    ASSERT_TRUE(server.Start());
    ApiClient api(server.Port());
    std::vector<std::string> tokens;
    for (int i = 0; i < 7; ++i) {
        tokens.push_back(api.Guest());
        std::string user = api.Info(tokens.back()).json()["username"];
        ASSERT_TRUE(server.SetUserBalances(user, 100 - i, 0));
    }
    EXPECT_EQ(api.Board(tokens[4], "balance").json().size(), 5u);
    EXPECT_EQ(api.Board(tokens[5], "balance").json().size(), 3u);
    EXPECT_EQ(api.Board(tokens[6], "balance").json().size(), 3u);
}

TEST_P(ScoreboardApi, RefusesOnlyAMalformedOrUnknownBoard) {
    std::string token = api_->Guest();
    for (std::string body : {"", "nonsense", "{", "[]", "\"balance\"", R"({"query":null})",
                             R"({"query":5})", R"({"query":["balance"]})", "{}",
                             R"({"query":"coins"})", R"({"query":"balance' OR 1=1 --"})"}) {
        auto answer = api_->Post("/api/users/score", body, ApiClient::Bearer(token));
        EXPECT_EQ(answer.status, 400) << body;
        EXPECT_EQ(answer.json().value("status", 0), 400) << body;
    }
    // Unknown keys are ignored, and no content type is needed.
    EXPECT_EQ(api_->Post("/api/users/score", R"({"query":"balance","extra":1})",
                         ApiClient::Bearer(token), "")
                  .status,
              200);
}

SERVER_TEST_ON_BOTH_BACKENDS(ScoreboardApi);
SERVER_TEST_ON_BOTH_BACKENDS(ScoreboardCap);

}  // namespace
}  // namespace server::testing
