// The generators behind the server's draws: a seed replays them, generators
// of one seed for other purposes and unseeded ones differ, every range is
// covered evenly to its ends; and the test endpoints, which set balances,
// exist only for clients on this machine.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <climits>
#include <cmath>
#include <map>
#include <random>

#include "server/Rng.hpp"
#include "tests/server/ServerTestSupport.hpp"

namespace server::testing {
namespace {

std::vector<int> Draws(Rng& rng, int count, int low, int high) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(rng.Int(low, high));
    return values;
}

TEST(Draws, SeedReplaysAndPurposesAndUnseededGeneratorsDiffer) {
    Rng a(7), b(7), names(7, "names"), other(8), unseededA, unseededB;
    auto first = Draws(a, 2000, 0, 1000000);  // several blocks, past the first rekeying
    EXPECT_EQ(first, Draws(b, 2000, 0, 1000000));
    EXPECT_NE(first, Draws(names, 2000, 0, 1000000));
    EXPECT_NE(first, Draws(other, 2000, 0, 1000000));
    EXPECT_NE(Draws(unseededA, 50, 0, 1000000), Draws(unseededB, 50, 0, 1000000));
}

TEST(Draws, RangesAreCoveredEvenlyToTheirEnds) {
    struct Case {
        int low, high;
    };
    Rng rng(1);
    for (auto [low, high] : {Case{0, 37}, Case{-3, 4}, Case{0, 2}, Case{5, 6}}) {
        std::map<int, int> counts;
        const int perValue = 4000;
        const int span = high - low;
        for (int i = 0; i < span * perValue; ++i) ++counts[rng.Int(low, high)];
        EXPECT_EQ(int(counts.size()), span) << low << ".." << high;
        EXPECT_EQ(counts.begin()->first, low);
        EXPECT_EQ(counts.rbegin()->first, high - 1);
        for (auto [value, count] : counts) {
            // Five standard deviations of a fair count, well inside for an even draw.
            EXPECT_NEAR(count, perValue, 5 * std::sqrt(perValue)) << value;
        }
    }
    EXPECT_EQ(rng.Int(4, 4), 4);
    EXPECT_EQ(rng.Int(4, -10), 4);
    for (int i = 0; i < 1000; ++i) {
        int wide = rng.Int(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
    }
    // Usable with <random>'s distributions.
    std::uniform_int_distribution<int> die(1, 6);
    int roll = die(rng.Engine());
    EXPECT_TRUE(roll >= 1 && roll <= 6);
}

// An IPv4 address of this machine that is not loopback, or "" when it has none.
std::string OutsideAddress() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return "";
    std::string found;
    for (ifaddrs* entry = list; entry && found.empty(); entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        auto* address = reinterpret_cast<sockaddr_in*>(entry->ifa_addr);
        inet_ntop(AF_INET, &address->sin_addr, text, sizeof text);
        if (std::string(text).rfind("127.", 0) != 0) found = text;
    }
    freeifaddrs(list);
    return found;
}

using TestAdminAccess = BackendTest;

TEST_P(TestAdminAccess, AnswersOnlyClientsOnThisMachine) {
    std::string outside = OutsideAddress();
    if (outside.empty()) GTEST_SKIP() << "no address besides loopback";
    ServerConfig config = TestConfig(nullptr);
    config.bind = "0.0.0.0";
    config.testAdmin = true;
    GameServer server(config);
    ASSERT_TRUE(server.Start());
    ApiClient local(server.Port());
    std::string username = local.Info(local.Guest()).json().value("username", "");

    httplib::Client remote(outside, server.Port());
    auto refused =
        remote.Put("/api/test/user?username=" + username + "&balance=5", "", "text/plain");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 404);
    auto bonus = remote.Put("/api/test/bonus?username=" + username + "&bonusGameAvailable=true", "",
                            "text/plain");
    ASSERT_TRUE(bonus);
    EXPECT_EQ(bonus->status, 404);
    auto other = remote.Post("/api/token/guest", "asfas", "text/plain");  // the rest is served
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 200);

    auto set = local.Put("/api/test/user?username=" + username + "&balance=5", "");
    EXPECT_EQ(set.status, 200);
    EXPECT_EQ(set.json().value("balance", 0), 5);
}

SERVER_TEST_ON_BOTH_BACKENDS(TestAdminAccess);

}  // namespace
}  // namespace server::testing
