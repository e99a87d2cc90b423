// Many players at once: every credit, visit and spin is booked exactly once.
#include <thread>

#include "tests/server/ServerTestSupport.hpp"

namespace server::testing {
namespace {

constexpr int kThreads = 16;
constexpr int kRequestsPerThread = 200;
constexpr int kAccounts = 4;  // four threads share each account, so their writes race
const char* const kGames[] = {"slots", "roulette", "bingo"};

// One thread's own count of what the server acknowledged. Each thread writes only its own element,
// so the counts need no lock and are added up after the join.
struct Tally {
    int credits = 0;
    int visits[3] = {0, 0, 0};
    int failures = 0;
};

using ServerConcurrency = BackendTest;

// Two servers over one database, as instances behind a load balancer: each thread talks
// to one of them, and threads of one account to both.
TEST_P(ServerConcurrency, MixedRequestsFromSixteenThreadsOverTwoServersAreAllBookedOnce) {
    ServerConfig config = TestConfig(nullptr);
    config.dbPath = LastingDatabase();
    config.adRewardInterval = std::chrono::milliseconds(0);  // every credit pays
    config.startingBalance = 0;
    GameServer server(config);
    ASSERT_TRUE(server.Start());
    GameServer second(config);
    ASSERT_TRUE(second.Start());

    std::vector<std::string> tokens;
    std::vector<std::string> usernames;
    ApiClient setup(server.Port());
    for (int i = 0; i < kAccounts; ++i) {
        tokens.push_back(setup.Guest());
        usernames.push_back(setup.Info(tokens.back()).json()["username"]);
    }

    std::vector<Tally> tallies(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Threads 0-3 and 8-11 use the first server, 4-7 and 12-15 the second. Account 1 is
            // thus played by threads 1 and 9 on one and by 5 and 13 on the other.
            ApiClient api((t / kAccounts) % 2 == 0 ? server.Port() : second.Port());
            // Seeding with the thread number repeats a thread's list of requests from run to run;
            // only the interleaving varies.
            std::mt19937 pick(t);
            const std::string& token = tokens[t % kAccounts];
            Tally& tally = tallies[t];
            for (int r = 0; r < kRequestsPerThread; ++r) {
                int kind = int(pick() % 5);
                int game = int(pick() % 3);
                Answer answer;
                switch (kind) {
                    case 0:
                        answer = api.AdCredit(token);
                        break;
                    case 1:
                        answer = api.Visit(token, kGames[game]);
                        break;
                    case 2:
                        answer = api.Info(token);
                        break;
                    case 3:
                        answer = api.Board(token, "balance");
                        break;
                    default:
                        // Logging in again must leave the account's token usable, since its other
                        // threads may still be sending it and a refusal counts as a failure.
                        answer = api.Login(usernames[t % kAccounts]);
                        break;
                }
                if (answer.status != 200) {
                    ADD_FAILURE() << "request kind " << kind << ": " << answer.status << " "
                                  << answer.body;
                    ++tally.failures;
                    continue;
                }
                if (kind == 0) ++tally.credits;
                if (kind == 1) ++tally.visits[game];
            }
        });
    }
    for (auto& thread : threads) thread.join();

    // The sums are checked through the first server, though half the threads wrote through the
    // second, so both must work on the same stored state.
    ApiClient api(server.Port());
    for (int a = 0; a < kAccounts; ++a) {
        Tally expected;
        // Steps by kAccounts to gather the threads of one account: for a = 1, threads 1, 5, 9 and
        // 13.
        for (int t = a; t < kThreads; t += kAccounts) {
            expected.credits += tallies[t].credits;
            expected.failures += tallies[t].failures;
            for (int g = 0; g < 3; ++g) expected.visits[g] += tallies[t].visits[g];
        }
        EXPECT_EQ(expected.failures, 0) << "account " << a;
        EXPECT_EQ(api.Info(tokens[a]).json()["balance"], 100 * expected.credits) << "account " << a;
        // A visit's answer counts itself, so 40 booked visits must read back as 41; a lost one
        // would give 40 and a doubled one 42.
        for (int g = 0; g < 3; ++g) {
            // One more visit reads the count back.
            EXPECT_EQ(api.Visit(tokens[a], kGames[g]).json()["visits"], expected.visits[g] + 1)
                << "account " << a << " " << kGames[g];
        }
    }
}

// All 64 requests must fall in one interval, so that a single one pays and 63 get 409. This needs
// the interval in TestConfig to outlast the whole race.
TEST_P(ServerConcurrency, RacingAdCreditsPayOncePerInterval) {
    GameServer server(TestConfig(nullptr));
    ASSERT_TRUE(server.Start());
    std::string token = ApiClient(server.Port()).Guest();

    std::atomic<int> paid{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            ApiClient api(server.Port());
            for (int r = 0; r < 4; ++r) {
                int status = api.AdCredit(token).status;
                if (status == 200) ++paid;
                // Any other status is counted in neither total, which makes the check for 63
                // refusals fail.
                if (status == 409) ++refused;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(refused, kThreads * 4 - 1);
    EXPECT_EQ(ApiClient(server.Port()).Info(token).json()["balance"], 1100);
}

TEST_P(ServerConcurrency, RacingRouletteSpinsOfOneAccountLoseNoCoin) {
    ServerConfig config = TestConfig(nullptr);
    // Covers the worst case of 16 threads with 25 spins of 15 coins, 6000 in all, so the account
    // cannot run dry.
    config.startingBalance = 1000000;
    GameServer server(config);
    ASSERT_TRUE(server.Start());
    std::string token = ApiClient(server.Port()).Guest();
    // The two bets cover different numbers, so at most one wins, and each spin stakes 10 + 5 = 15
    // coins.
    const std::string body = R"({"bets":[{"numbers":[7],"bet":10},{"numbers":[0,1,2],"bet":5}]})";

    std::vector<int64_t> net(kThreads, 0);
    std::vector<int> answers(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ApiClient api(server.Port());
            for (int r = 0; r < 25; ++r) {
                Answer answer = api.RouletteSpin(token, body);
                if (answer.status != 200) {
                    ADD_FAILURE() << answer.status << " " << answer.body;
                    continue;
                }
                Json spin = answer.json();
                // The stake comes off the payout here, so a spin that wins nothing adds -15.
                net[t] += spin["wonAmount"].get<int64_t>() - 15;
                ++answers[t];
            }
        });
    }
    for (auto& thread : threads) thread.join();

    int64_t total = 0;
    for (int t = 0; t < kThreads; ++t) {
        total += net[t];
        EXPECT_EQ(answers[t], 25) << "thread " << t;
    }
    // Two spins that read the same old balance and each wrote back their own result would drop one
    // change and break this sum. If all 400 spins lost, the balance would be 994000.
    EXPECT_EQ(ApiClient(server.Port()).Info(token).json()["balance"], 1000000 + total);
}

SERVER_TEST_ON_BOTH_BACKENDS(ServerConcurrency);

}  // namespace
}  // namespace server::testing
