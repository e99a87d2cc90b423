// The casino-server program killed with SIGKILL while eight players change
// their balances: after a restart on the same database, every account holds
// exactly its start plus the changes the server acknowledged, and at most the
// one request that was under way when the process died, applied whole.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <set>
#include <thread>

#include "tests/server/ServerTestSupport.hpp"

namespace server::testing {
namespace {

using namespace std::chrono_literals;

// casino-server as a child process; its port read from the line it prints at start.
class ServerProcess {
public:
    explicit ServerProcess(const std::string& dbPath) {
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDERR_FILENO);
            ::close(out[0]);
            ::execl(CASINO_SERVER_PROGRAM, CASINO_SERVER_PROGRAM, "--port", "0", "--db",
                    dbPath.c_str(), "--quiet", "--guest-limit", "0", "--ad-interval", "0",
                    "--starting-balance", "1000", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        std::string line;
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
        ::close(out[0]);
        size_t colon = line.rfind(':');
        if (line.find("listening on") != std::string::npos && colon != std::string::npos) {
            port_ = std::atoi(line.c_str() + colon + 1);
        }
    }
    ~ServerProcess() { Kill(); }

    int Port() const { return port_; }
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

enum class Kind { None, Credit, Spin };

struct Player {
    std::string token;
    int acknowledged = 1000;  // the balance of the last answer the server gave
    Kind underWay = Kind::None;
    std::atomic<int> changes{0};  // read by the test while the player plays
    std::string problem;          // an answer that disagreed with the last one
};

int BalanceOf(const Answer& answer, Kind kind) {
    auto json = answer.json();
    if (kind == Kind::Spin) return json["userDto"].value("rouletteBalance", -1);
    return json.value("balance", -1);
}

// Alternates rewarded-video credits (+100 each, no interval) and one-coin roulette spins
// on one number (-1 or +35) until the server stops answering.
void Play(int port, Player& player) {
    ApiClient api(port);
    for (int i = 0;; ++i) {
        Kind kind = i % 2 == 0 ? Kind::Credit : Kind::Spin;
        player.underWay = kind;
        Answer answer =
            kind == Kind::Credit
                ? api.AdCredit(player.token)
                : api.RouletteSpin(player.token, R"({"bets":[{"numbers":[17],"bet":1}]})");
        if (answer.status != 200) return;
        int balance = BalanceOf(answer, kind);
        int change = balance - player.acknowledged;
        bool expected = kind == Kind::Credit ? change == 100 : (change == -1 || change == 35);
        if (!expected && player.problem.empty()) {
            player.problem = fmt::format("change {} after {}", change, answer.body);
        }
        player.acknowledged = balance;
        player.underWay = Kind::None;
        ++player.changes;
    }
}

using CrashDurability = BackendTest;

TEST_P(CrashDurability, KilledServerKeepsEveryAcknowledgedChangeAndNoHalfOne) {
    std::string db = LastingDatabase();
    std::vector<Player> players(8);
    {
        ServerProcess server(db);
        ASSERT_GT(server.Port(), 0);
        ApiClient api(server.Port());
        for (auto& player : players) player.token = api.Guest();

        std::vector<std::thread> threads;
        for (auto& player : players) {
            threads.emplace_back([&, port = server.Port()] { Play(port, player); });
        }
        // Kill once every player has a few changes booked, mid-stream.
        auto deadline = std::chrono::steady_clock::now() + 20s;
        auto booked = [&] {
            return std::all_of(players.begin(), players.end(),
                               [](const Player& p) { return p.changes >= 40; });
        };
        while (!booked() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(5ms);
        }
        server.Kill();
        for (auto& thread : threads) thread.join();
    }

    ServerProcess restarted(db);
    ASSERT_GT(restarted.Port(), 0);
    ApiClient api(restarted.Port());
    for (size_t i = 0; i < players.size(); ++i) {
        const Player& player = players[i];
        EXPECT_GE(player.changes.load(), 40) << "player " << i;
        EXPECT_EQ(player.problem, "") << "player " << i;
        auto info = api.Info(player.token);
        ASSERT_EQ(info.status, 200) << "player " << i;
        int change = info.json().value("balance", -1) - player.acknowledged;
        std::set<int> allowed = {0};
        if (player.underWay == Kind::Credit) allowed.insert(100);
        if (player.underWay == Kind::Spin) allowed.insert({-1, 35});
        EXPECT_TRUE(allowed.count(change))
            << "player " << i << ": " << change << " beyond the acknowledged balance "
            << player.acknowledged;
    }
}

SERVER_TEST_ON_BOTH_BACKENDS(CrashDurability);

}  // namespace
}  // namespace server::testing
