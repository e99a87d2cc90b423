/*
 * Checks the bonus game twice: first its rules as plain calls on an account and a state, then the
 * same rules through /api/bonus on a running server. A game goes through a fixed order:
 * availability is granted, a start uses it up and opens the game, and one result closes it and
 * credits 10 kcal a meal. The state remembers the credited result, so sending it again succeeds
 * without paying twice. The HTTP tests grant availability through the test switch and judge the
 * outcome by rereading the calorie balance.
 */
#include <gtest/gtest.h>

#include <climits>
#include <thread>
#include <vector>

#include "ServerTestSupport.hpp"
#include "server/Bonus.hpp"

namespace {

using server::Account;
using server::Bonus;
using server::BonusOutcome;
using server::BonusState;
using server::testing::Answer;
using server::testing::ApiClient;
using server::testing::Json;

// Start fails and leaves the state closed until the account is eligible, and a successful one uses
// up that eligibility. Seven meals then add 70 to 1990. With the game closed, 7 again is a repeat
// while 8 finds no open game; after the next start, 7 is a new result and brings 2060 to 2130.
TEST(BonusRules, OnlyAnEligiblePlayerOpensAGameAndEachGameCreditsOnce) {
    Bonus rules;
    Account account;
    BonusState state;
    EXPECT_FALSE(rules.Start(account, state));
    EXPECT_FALSE(state.open);

    account.info.bonusGameAvailable = true;
    account.info.caloriesBalance = 1990;
    account.info.bonusGameProgress = 40;
    ASSERT_TRUE(rules.Start(account, state));
    EXPECT_FALSE(account.info.bonusGameAvailable);

    auto first = rules.Finish(account, state, 7);
    EXPECT_EQ(first.outcome, BonusOutcome::Credited);
    EXPECT_EQ(first.kcal, 70);
    EXPECT_EQ(account.info.caloriesBalance, 2060);  // past the calorie maximum
    EXPECT_EQ(account.info.bonusGameProgress, 40);

    EXPECT_EQ(rules.Finish(account, state, 7).outcome, BonusOutcome::Repeat);
    EXPECT_EQ(rules.Finish(account, state, 8).outcome, BonusOutcome::NoOpenGame);
    EXPECT_EQ(account.info.caloriesBalance, 2060);

    // The next opening start forgets the credited result.
    account.info.bonusGameAvailable = true;
    ASSERT_TRUE(rules.Start(account, state));
    EXPECT_EQ(rules.Finish(account, state, 7).outcome, BonusOutcome::Credited);
    EXPECT_EQ(account.info.caloriesBalance, 2130);
}

// The state is set open by hand, so Finish is tested without Start. Claims are held to 0 through
// 600 meals, with one case on each side of both ends.
TEST(BonusRules, ClaimsAreClampedAndTheBalanceStopsAtItsLimit) {
    Bonus rules;
    struct Case {
        int64_t claim;
        int meals;
    };
    for (auto [claim, meals] :
         std::vector<Case>{{-5, 0}, {0, 0}, {42, 42}, {600, 600}, {601, 600}, {INT64_MAX, 600}}) {
        Account account;
        BonusState state{.open = true, .lastCredited = {}};
        auto result = rules.Finish(account, state, claim);
        EXPECT_EQ(result.meals, meals) << claim;
        EXPECT_EQ(account.info.caloriesBalance, 10 * meals) << claim;
    }
    Account rich;
    // The full claim is worth 6000 kcal but only 15 fit below INT_MAX. The reported kcal is what
    // was really added, not what was claimed.
    rich.info.caloriesBalance = INT_MAX - 15;
    BonusState state{.open = true, .lastCredited = {}};
    EXPECT_EQ(rules.Finish(rich, state, 600).kcal, 15);
    EXPECT_EQ(rich.info.caloriesBalance, INT_MAX);
}

// A missing field counts as 0, but a field of the wrong type is an error. 18446744073709551615 is
// too large for int64_t and is cut to INT64_MAX, which Finish later reduces to 600, whereas 1e30
// is a floating-point value and is refused.
TEST(BonusRules, ReadsOnlyAWholeNumberOfMeals) {
    struct Case {
        const char* body;
        std::optional<int64_t> claim;
    };
    for (auto [body, claim] : std::vector<Case>{
             {R"({"calories":7})", 7},
             {R"({"calories":-3,"other":"x"})", -3},
             {R"({})", 0},
             {R"({"calories":18446744073709551615})", INT64_MAX},
             {R"({"calories":5.5})", std::nullopt},
             {R"({"calories":"5"})", std::nullopt},
             {R"({"calories":null})", std::nullopt},
             {R"({"calories":1e30})", std::nullopt},
             {"null", std::nullopt},
             {"[7]", std::nullopt},
             {"7", std::nullopt},
             {"{\"calories\":", std::nullopt},
             {"", std::nullopt},
         }) {
        std::string problem;
        EXPECT_EQ(Bonus::ReadClaim(body, &problem), claim) << body;
        if (!claim) {
            EXPECT_FALSE(problem.empty()) << body;
        }
    }
}

class BonusApi : public server::testing::ServerTest {
protected:
    // Calls BackendTest's SetUp rather than ServerTest's, because this fixture starts its own
    // server with the test switch on. A skip inside the base call returns only from that call, so
    // it has to be checked here before the server is started.
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped()) return;
        auto config = TestConfig(&clockOffsetMs_);
        config.testAdmin = true;
        StartServer(config);
        token = api_->Guest();
        username = UsernameOf(token);
    }

    // A failed ASSERT leaves only this helper, and the calling test goes on.
    void MakeAvailable(bool available = true) {
        auto answer = api_->Put("/api/test/bonus?username=" + username +
                                    "&bonusGameAvailable=" + (available ? "true" : "false"),
                                "");
        ASSERT_EQ(answer.status, 200) << answer.body;
    }
    Answer StartGame(const std::string& bearer) {
        return api_->Put("/api/bonus", "123", ApiClient::Bearer(bearer), "");
    }
    Answer Result(const std::string& body) {
        return api_->Post("/api/bonus", body, ApiClient::Bearer(token));
    }
    Answer Result(int meals) { return Result(Json{{"calories", meals}}.dump()); }
    Json Info() { return api_->Info(token).json(); }
    // The default of -1 keeps a missing field apart from a real balance of 0.
    int Calories() { return Info().value("caloriesBalance", -1); }

    std::string token;
    std::string username;
};

TEST_P(BonusApi, AStartWithoutAvailabilityOpensNothingButStillAnswers) {
    auto start = StartGame(token);
    ASSERT_EQ(start.status, 200) << start.body;
    // The default is the opposite of the expected value, so an answer without "opened" fails too.
    EXPECT_EQ(start.json().value("opened", true), false);
    EXPECT_EQ(Result(5).status, 409);
    EXPECT_EQ(Calories(), 0);
}

// Twelve meals pay 120 once. The same score sent again gets 200 but adds nothing, and 13 gets 409.
// After a new grant and start, 12 is paid again and the balance reaches 240.
TEST_P(BonusApi, AnOpenGameCreditsTenKcalAMealOnceAndARetryOfItCreditsNothing) {
    MakeAvailable();
    auto start = StartGame(token);
    ASSERT_EQ(start.status, 200);
    EXPECT_EQ(start.json().value("opened", false), true);
    EXPECT_EQ(Info().value("bonusGameAvailable", true), false);

    auto result = Result(12);
    ASSERT_EQ(result.status, 200) << result.body;
    EXPECT_EQ(result.json().value("caloriesBalance", -1), 120);
    EXPECT_EQ(Result(12).status, 200);  // the retry after a lost answer
    EXPECT_EQ(Result(13).status, 409);
    EXPECT_EQ(Calories(), 120);
    EXPECT_EQ(Info().value("bonusGameProgress", -1), 0);

    // The next game starts only with a new availability, and pays again.
    EXPECT_EQ(StartGame(token).json().value("opened", true), false);
    MakeAvailable();
    ASSERT_EQ(StartGame(token).json().value("opened", false), true);
    EXPECT_EQ(Result(12).status, 200);
    EXPECT_EQ(Calories(), 240);
}

// Two starts do not leave two games to be paid: the first result closes the only open one, so the
// second gets 409 and just 3 * 10 kcal are credited.
TEST_P(BonusApi, ANewerStartReplacesTheOpenGame) {
    MakeAvailable();
    StartGame(token);
    MakeAvailable();
    StartGame(token);
    EXPECT_EQ(Result(3).status, 200);
    EXPECT_EQ(Result(4).status, 409);
    EXPECT_EQ(Calories(), 30);
}

// The claim of 1,000,000 is cut to 600 meals, or 6000 kcal, and the request still succeeds.
TEST_P(BonusApi, AForgedScoreGetsTheCapAndTheBalanceMayPassTheMaximum) {
    ASSERT_TRUE(server_->SetUserBalances(username, std::nullopt, 1995));
    MakeAvailable();
    StartGame(token);
    EXPECT_EQ(Result(1000000).status, 200);
    EXPECT_EQ(Calories(), 1995 + 6000);
}

TEST_P(BonusApi, BadBodiesAre400AndLeaveTheGameOpen) {
    MakeAvailable();
    StartGame(token);
    for (const char* body : {"", "null", "\"12\"", "[12]", R"({"calories":"12"})",
                             R"({"calories":2.5})", "{calories:1}"}) {
        auto answer = Result(body);
        EXPECT_EQ(answer.status, 400) << body;
        EXPECT_TRUE(answer.json().contains("error")) << body;
    }
    // This result is accepted only because none of the bad bodies above closed the game.
    EXPECT_EQ(Result(R"({"calories":-4})").status, 200);  // counts as 0 and closes the game
    EXPECT_EQ(Result(1).status, 409);
    EXPECT_EQ(Calories(), 0);
}

TEST_P(BonusApi, BothRequestsNeedAValidToken) {
    MakeAvailable();
    for (const std::string& bearer : {std::string(), std::string("not-a-token")}) {
        EXPECT_EQ(StartGame(bearer).status, 401);
        EXPECT_EQ(api_->Post("/api/bonus", R"({"calories":3})", ApiClient::Bearer(bearer)).status,
                  401);
    }
    // The refused starts must not have used up the player's availability.
    EXPECT_EQ(Info().value("bonusGameAvailable", false), true);
}

TEST_P(BonusApi, SimultaneousResultsOfOneGameCreditItOnce) {
    MakeAvailable();
    StartGame(token);
    constexpr int kThreads = 8;
    std::vector<int> status(kThreads);
    std::vector<std::thread> threads;
    for (int k = 0; k < kThreads; ++k) {
        threads.emplace_back([&, k] {
            // Each thread has a client of its own and writes only its own element of status, which
            // is read after the joins.
            ApiClient client(server_->Port());
            // Half send the same score, half a score of their own.
            int meals = k % 2 == 0 ? 20 : 20 + k;
            status[k] =
                client
                    .Post("/api/bonus", Json{{"calories", meals}}.dump(), ApiClient::Bearer(token))
                    .status;
        });
    }
    for (auto& t : threads) t.join();
    // One result was credited; the same score again is a repeat, any other is refused.
    int calories = Calories();
    // Finds the winner from the balance: even threads send 20, odd ones 21, 23, 25 and 27. Two
    // credits would add up to at least 400 and match no thread, leaving -1.
    int winner = -1;
    for (int k = 0; k < kThreads; ++k)
        if (calories == 10 * (k % 2 == 0 ? 20 : 20 + k)) winner = k;
    ASSERT_NE(winner, -1) << calories;
    for (int k = 0; k < kThreads; ++k) {
        // With 200 kcal the winner is an even thread, and all four even ones get 200. With 230 it
        // is thread 3, and only that one does.
        bool sameScore = k == winner || (k % 2 == 0 && winner % 2 == 0);
        EXPECT_EQ(status[k], sameScore ? 200 : 409) << k;
    }
}

// The switch wants the value spelled as a word: "true" is understood, while "1" is a 400 even for
// an existing account.
TEST_P(BonusApi, TheTestSwitchNamesAnAccountAndAValue) {
    EXPECT_EQ(api_->Put("/api/test/bonus?username=nobody&bonusGameAvailable=true", "").status, 404);
    EXPECT_EQ(
        api_->Put("/api/test/bonus?username=" + username + "&bonusGameAvailable=1", "").status,
        400);
}

SERVER_TEST_ON_BOTH_BACKENDS(BonusApi);

}  // namespace
