// The slot spin and pay table over HTTP against an in-process server: the
// answer's shape, fields that are windows of the strips, prizes that match
// the pay table, the calorie gate, every refusal, and parallel spins.
#include <climits>
#include <thread>
#include <vector>

#include "server/Slots.hpp"
#include "tests/server/ServerTestSupport.hpp"

namespace server::testing {
namespace {

// Keys come out in the order the JSON holds them, so comparing the result with a list checks the
// order of the fields as well as their names.
std::vector<std::string> KeysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

std::string BetBody(int64_t bet) {
    return Json{{"bet", bet}}.dump();
}

// The stop of `reel` whose window shows the answer's column, or -1.
int StopShowing(const Json& field, int reel) {
    const auto& strip = Slots::Strips()[size_t(reel)];
    const char* column = SlotMachine::kColumnNames[size_t(reel)];
    // Each stop is tried as the window's top cell, and the modulo lets the window run over the
    // strip's end: on a strip of 30 symbols, stop 29 shows symbols 29, 0 and 1. The lowest stop
    // that fits is returned.
    for (size_t stop = 0; stop < strip.size(); ++stop) {
        bool all = true;
        for (int row = 0; row < 3 && all; ++row)
            all = field[SlotMachine::kRowNames[size_t(row)]][column]["name"] ==
                  Slots::ItemName(strip[(stop + size_t(row)) % strip.size()]);
        if (all) return int(stop);
    }
    return -1;
}

class SlotApi : public ServerTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // A skip in the base SetUp returns only from that call, so this one has to stop by itself
        // before it starts a server.
        if (IsSkipped()) return;
        ServerConfig config = TestConfig(&clockOffsetMs_);
        // The seed must be in the config before StartServer takes it.
        config.seed = 77;
        StartServer(config);
        token_ = api_->Guest();
        username_ = UsernameOf(token_);
    }
    Answer Spin(const std::string& body, const std::string& token) {
        httplib::Headers headers;
        // An empty token sends no Authorization header at all, which is a different refusal case
        // from a header with an unknown token.
        if (!token.empty()) headers = ApiClient::Bearer(token);
        return api_->Post(wire::kSlotSpin, body, headers);
    }
    Answer Spin(int64_t bet) { return Spin(BetBody(bet), token_); }
    Json Info() { return api_->Info(token_).json(); }

    std::string token_;
    std::string username_;
};

// Spins until three of them have won, at most 60 times, and holds each answer against the strips,
// the pay table and the account as read before and after it.
TEST_P(SlotApi, AnswerIsAStripWindowWithLinesPaidAsThePayTableSays) {
    int wins = 0;
    for (int spin = 0; spin < 60 && wins < 3; ++spin) {
        Json before = Info();
        // Bets go round 5, 10, 15, so 60 paid spins cost at most 20 x 30 = 600 of the guest's 1000
        // coins. While free spins are left the last bet is sent again.
        int bet = 5 + 5 * (spin % 3);
        if (before["freeSpins"] > 0) bet = before["lastBet"];
        auto table = api_->Get(wire::kItemsInfo, ApiClient::Bearer(token_));
        ASSERT_EQ(table.status, 200) << table.body;
        auto answer = Spin(bet);
        ASSERT_EQ(answer.status, 200) << answer.body;
        Json data = answer.json();
        ASSERT_EQ(KeysOf(data),
                  (std::vector<std::string>{"gameField", "combinations", "userInfo"}));
        EXPECT_EQ(KeysOf(data["gameField"]), (std::vector<std::string>{"TOP", "MIDDLE", "BOTTOM"}));
        EXPECT_EQ(KeysOf(data["gameField"]["TOP"]),
                  (std::vector<std::string>{"ONE", "FIVE", "THREE", "TWO", "FOUR"}));
        for (int reel = 0; reel < 5; ++reel) EXPECT_GE(StopShowing(data["gameField"], reel), 0);

        // The table read before a paid spin is at the previous bet; read it at this one.
        table = api_->Get(wire::kItemsInfo, ApiClient::Bearer(token_));
        Json amounts = table.json();
        int won = 0;
        for (const auto& line : data["combinations"]) {
            EXPECT_EQ(KeysOf(line), (std::vector<std::string>{"combinationName", "count", "type",
                                                              "wonAmount", "freeSpins", "items"}));
            // The pay table lists each type's prizes in the order three, four, five, so the
            // count's word becomes index 0, 1 or 2.
            int slot = line["count"] == "THREE" ? 0 : line["count"] == "FOUR" ? 1 : 2;
            const Json& entry = amounts[line["type"].get<std::string>()][slot];
            EXPECT_EQ(line["wonAmount"], entry["wonAmount"]) << line.dump();
            EXPECT_EQ(line["freeSpins"], entry["freeSpins"]) << line.dump();
            // A line's items must point at cells of this very field: the row and column are looked
            // up there and the names compared.
            for (const auto& item : line["items"])
                EXPECT_EQ(data["gameField"][item["row"].get<std::string>()]
                              [item["column"].get<std::string>()]["name"],
                          item["name"]);
            won += line["wonAmount"].get<int>();
        }
        wins += won > 0 ? 1 : 0;
        // The prize is booked as calories, not as coins, and the balance in the answer must
        // already include it.
        EXPECT_EQ(data["userInfo"]["caloriesBalance"], before["caloriesBalance"].get<int>() + won);
        EXPECT_EQ(data["userInfo"], Info());
    }
    // Without this check a run of losing spins would pass with the comparisons of the lines never
    // made.
    EXPECT_GE(wins, 3);
}

TEST_P(SlotApi, APaidSpinChargesTheBetAndTheTableFollowsIt) {
    EXPECT_EQ(
        api_->Get(wire::kItemsInfo, ApiClient::Bearer(token_)).json()["COMMON"][0]["wonAmount"], 7);
    auto answer = Spin(20);
    ASSERT_EQ(answer.status, 200) << answer.body;
    Json info = Info();
    EXPECT_EQ(info["lastBet"], 20);
    EXPECT_EQ(info["level"], 1);
    // 20 coins at 4 coins a point make 5 points, taken off the 300 that level 1 needs.
    EXPECT_EQ(info["progress"], 295);
    EXPECT_EQ(info["balance"], 980);
    EXPECT_EQ(
        api_->Get(wire::kItemsInfo, ApiClient::Bearer(token_)).json()["COMMON"][0]["wonAmount"],
        28);
}

TEST_P(SlotApi, TwentyFivePaidSpinsMakeTheBonusGameAvailable) {
    int paid = 0;
    // Free spins won on the way do not count as paid, so more than 25 rounds may be needed; 200 is
    // the limit that ends the loop.
    for (int spins = 0; paid < 25 && spins < 200; ++spins) {
        // Coins and calories are put back before each spin, so neither an empty balance nor the
        // calorie maximum can refuse one.
        ASSERT_TRUE(server_->SetUserBalances(username_, 1000, 0));
        Json before = Info();
        ASSERT_FALSE(before["bonusGameAvailable"].get<bool>()) << "after " << paid;
        // Each paid spin adds 4, so the 25th brings 96 to 100, which sets the flag and starts the
        // progress again at 0.
        EXPECT_EQ(before["bonusGameProgress"], 4 * paid);
        ASSERT_EQ(Spin(5).status, 200);
        // Whether the spin was free is told by the info read before it, since the spin itself may
        // award new free spins.
        if (before["freeSpins"].get<int>() == 0) ++paid;
    }
    Json info = Info();
    EXPECT_EQ(paid, 25);
    EXPECT_TRUE(info["bonusGameAvailable"].get<bool>());
    EXPECT_EQ(info["bonusGameProgress"], 0);
}

TEST_P(SlotApi, TheCalorieMaximumRefusesWithAMessage) {
    ASSERT_TRUE(server_->SetUserBalances(username_, std::nullopt, 1999));
    EXPECT_EQ(Spin(5).status, 200);
    // The coins are set again together with the calories, so that the refusal can only come from
    // the calorie maximum. 1999 still plays, 2000 does not.
    ASSERT_TRUE(server_->SetUserBalances(username_, 1000, 2000));
    Json before = Info();
    auto answer = Spin(5);
    EXPECT_EQ(answer.status, 503);
    EXPECT_EQ(answer.json()["status"], 503);
    EXPECT_FALSE(answer.json()["message"].get<std::string>().empty());
    EXPECT_EQ(Info(), before);
}

TEST_P(SlotApi, BadBetsAre409AndChangeNothing) {
    // With 30 coins, 31 is the smallest bet the account cannot cover. The other bodies fail on the
    // bet itself: below 5, a fraction, a wrong type, missing, no object, or beyond 64 bits.
    ASSERT_TRUE(server_->SetUserBalances(username_, 30, std::nullopt));
    Json before = Info();
    for (const std::string body :
         {R"({"bet":4})", R"({"bet":5.5})", R"({"bet":"5"})", R"({"bet":null})", R"({})", "5",
          R"({"bet":31})", R"({"bet":99999999999999999999})"}) {
        auto answer = Spin(body, token_);
        EXPECT_EQ(answer.status, 409) << body;
        EXPECT_EQ(answer.json()["status"], 409) << body;
        EXPECT_TRUE(answer.json().contains("error")) << body;
    }
    EXPECT_EQ(Spin(BetBody(5), "").status, 401);
    EXPECT_EQ(Spin(BetBody(5), "no-such-token").status, 401);
    EXPECT_EQ(api_->Get(wire::kItemsInfo).status, 401);
    // One comparison after all the refusals is enough, since a charge by any of them would still
    // show here.
    EXPECT_EQ(Info(), before);
}

TEST_P(SlotApi, ParallelSpinsOfOneAccountBookEachChargeAndPrizeOnce) {
    constexpr int kThreads = 16;
    constexpr int kSpins = 8;
    constexpr int kStart = 1'000'000;
    ASSERT_TRUE(server_->SetUserBalances(username_, kStart, 0));
    // The outer vector gets its full size before the threads start and each thread appends only to
    // its own list, so no lock is needed.
    std::vector<std::vector<Json>> answers(kThreads);
    std::vector<std::thread> threads;
    int port = server_->Port();
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            ApiClient client(port);
            for (int i = 0; i < kSpins; ++i) {
                auto answer = client.Post(wire::kSlotSpin, BetBody(5), ApiClient::Bearer(token_));
                // A failed spin is kept as a null value and reported after the join, where the
                // check for an object finds it.
                answers[size_t(t)].push_back(answer.status == 200 ? answer.json() : Json());
            }
        });
    for (auto& thread : threads) thread.join();

    int won = 0;
    int awarded = 0;
    for (const auto& list : answers)
        for (const Json& answer : list) {
            ASSERT_TRUE(answer.is_object());
            for (const auto& line : answer["combinations"]) {
                won += line["wonAmount"].get<int>();
                awarded += line["freeSpins"].get<int>();
            }
        }
    Json info = Info();
    // The calories started at 0, so they must equal the sum of the prizes; an update lost between
    // two threads would leave them lower.
    EXPECT_EQ(info["caloriesBalance"], won);
    // Free spins awarded but no longer on the account were played: with 10 awarded and 4 left, 6
    // of the 128 spins were free and 122 were paid.
    int freeTaken = awarded - info["freeSpins"].get<int>();
    int paid = kThreads * kSpins - freeTaken;
    UserInfo expected;
    expected.level = 1;
    expected.balance = kStart - 5 * paid;
    SlotState state;
    // The paid stakes are replayed one by one on a local account. If all 128 were paid, 640 coins
    // would make 160 points, leaving level 1 with 140 to go.
    for (int i = 0; i < paid; ++i) Slots::AddStake(expected, state, 5, {});
    EXPECT_EQ(info["balance"], expected.balance);
    EXPECT_EQ(info["level"], expected.level);
    EXPECT_EQ(info["progress"], expected.progress);
}

SERVER_TEST_ON_BOTH_BACKENDS(SlotApi);

}  // namespace
}  // namespace server::testing
