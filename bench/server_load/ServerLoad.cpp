// server_load: throughput and latency of the reference server at 1, 8 and 64
// concurrent keep-alive connections: the user record (a read), the roulette
// spin and the slot spin (writes), each next to a bare cpp-httplib server
// answering a constant in the same run. The bare server runs with the game
// server's connection settings (its worker pool, time-outs, keep-alive
// count), so the ratio shows what the server's own work (token hash,
// database, JSON) costs over HTTP itself; httplib's defaults are printed
// too. A last row opens 64 silent and 16 half-sent connections and times a
// request made while they stay open.
//
// Rows are measured in `--rounds` interleaved rounds and the median round is
// printed, since the machine's other load moves single runs a lot. Each row
// prints its ratio to the bare server; a missed target ends the line with
// "MISSED <target>", and the program exits 1 when one was missed.
//
// A second table runs casino-server as programs, started by
// scripts/cluster-local: slot spins at 64 connections on one instance over
// SQLite, one over PostgreSQL, and one, two and four over PostgreSQL behind
// HAProxy, with the scaling of two and four instances against one behind the
// same proxy. Without PostgreSQL or a server built with its backend those
// rows are skipped with a line that says why.
//
//   server_load [--seconds S] [--rounds N] [--connections 1,8,64] [--no-cluster]
#include <fcntl.h>
#include <fmt/format.h>
#include <httplib.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "server/GameServer.hpp"
#include "server/Http.hpp"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Result {
    double requestsPerSecond = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    long errors = 0;
};

// One kind of request. `refused` runs on an answer other than 200 and says whether it
// was an expected refusal (not counted, not an error), after which the load goes on.
using Refused = std::function<bool(int connection, int status, const std::string& body)>;
struct Request {
    std::string method;
    std::string path;
    std::string body;
    std::function<httplib::Headers(int connection)> headers;
    Refused refused;
};

double Percentile(const std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    size_t index = std::min(sorted.size() - 1, size_t(fraction * double(sorted.size())));
    return sorted[index];
}

// `connections` threads, each on its own keep-alive connection, sending `request` for `seconds`.
Result Load(int port, const Request& request, int connections, double seconds) {
    std::vector<std::vector<double>> latencies(connections);
    std::atomic<long> errors{0};
    auto start = Clock::now();
    auto deadline =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<std::thread> threads;
    for (int c = 0; c < connections; ++c) {
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            httplib::Headers headers = request.headers ? request.headers(c) : httplib::Headers{};
            auto& mine = latencies[c];
            mine.reserve(100000);
            while (Clock::now() < deadline) {
                auto begin = Clock::now();
                auto answer =
                    request.method == "GET"
                        ? client.Get(request.path, headers)
                        : client.Post(request.path, headers, request.body, "application/json");
                auto end = Clock::now();
                if (!answer) {
                    ++errors;
                    continue;
                }
                if (answer->status != 200) {
                    if (!request.refused || !request.refused(c, answer->status, answer->body))
                        ++errors;
                    continue;
                }
                mine.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
            }
        });
    }
    for (auto& thread : threads) thread.join();
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

    std::vector<double> all;
    for (auto& list : latencies) all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end());
    Result result;
    result.requestsPerSecond = double(all.size()) / elapsed;
    result.p50Ms = Percentile(all, 0.50);
    result.p99Ms = Percentile(all, 0.99);
    result.errors = errors;
    return result;
}

// The round whose p99 is the median of the rounds'.
Result Median(std::vector<Result> rounds) {
    std::sort(rounds.begin(), rounds.end(),
              [](const Result& a, const Result& b) { return a.p99Ms < b.p99Ms; });
    return rounds[rounds.size() / 2];
}

std::vector<int> ParseList(const char* text) {
    std::vector<int> values;
    for (const char* p = text; *p;) {
        values.push_back(std::atoi(p));
        p = std::strchr(p, ',');
        if (!p) break;
        ++p;
    }
    return values;
}

int OpenConnection(int port) {
    int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(sock);
        return -1;
    }
    return sock;
}

// Milliseconds one user-record request takes while `silent` connections send nothing and
// `halfSent` ones announce a body they never send; -1 when it failed.
double LatencyBesideStalledClients(int port, const httplib::Headers& auth, int silent,
                                   int halfSent) {
    std::vector<int> sockets;
    for (int i = 0; i < silent; ++i) sockets.push_back(OpenConnection(port));
    const std::string head =
        "POST /api/token/create HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\n";
    for (int i = 0; i < halfSent; ++i) {
        int sock = OpenConnection(port);
        if (sock >= 0) (void)!::write(sock, head.data(), head.size());
        sockets.push_back(sock);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(30, 0);
    auto begin = Clock::now();
    auto answer = client.Get("/api/users/info", auth);
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    for (int sock : sockets)
        if (sock >= 0) ::close(sock);
    return answer && answer->status == 200 ? ms : -1;
}

struct Player {
    std::string token;
    std::string username;
};

Player NewPlayer(int port) {
    httplib::Client client("127.0.0.1", port);
    auto guest = client.Post("/api/token/guest", "asfas", "application/x-www-form-urlencoded");
    if (!guest || guest->status != 200) return {};
    Player player;
    player.token = nlohmann::json::parse(guest->body).value("access_token", std::string());
    auto info = client.Get("/api/users/info", {{"Authorization", "bearer " + player.token}});
    if (info && info->status == 200) {
        player.username = nlohmann::json::parse(info->body).value("username", std::string());
    }
    return player;
}

class BareServer {
public:
    explicit BareServer(const server::ServerConfig* sameAs) {
        http_.set_tcp_nodelay(true);  // as the game server has it
        if (sameAs) {
            http_.new_task_queue = [workers = size_t(sameAs->workerThreads)] {
                return new server::WorkerPool(workers);
            };
            http_.set_keep_alive_timeout(sameAs->keepAliveTimeout.count());
            http_.set_read_timeout(sameAs->readTimeout.count());
            http_.set_keep_alive_max_count(size_t(sameAs->keepAliveRequests));
        }
        auto constant = [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"ok":true})", "application/json");
        };
        http_.Get("/constant", constant);
        http_.Post("/constant", constant);
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        while (!http_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~BareServer() {
        http_.stop();
        thread_.join();
    }
    int Port() const { return port_; }

private:
    httplib::Server http_;
    int port_ = 0;
    std::thread thread_;
};

void PrintResult(const std::string& name, int connections, const Result& r) {
    fmt::print("{:<28} {:>5} {:>10.0f} {:>9.3f} {:>9.3f} {:>7}\n", name, connections,
               r.requestsPerSecond, r.p50Ms, r.p99Ms, r.errors);
}

double Ratio(double a, double b) {
    return b > 0 ? a / b : 0;
}

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs ARGV (no shell) with `extraEnv` added; its stdout in `out`, its first stderr line
// in `err`; the exit code, or -1.
int Run(const std::vector<std::string>& argv, std::string* out, std::string* err,
        const std::vector<std::string>& extraEnv = {}) {
    char outName[] = "/tmp/server-load-out-XXXXXX";
    char errName[] = "/tmp/server-load-err-XXXXXX";
    int outFd = ::mkstemp(outName);
    int errFd = ::mkstemp(errName);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    for (const auto& e : extraEnv) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    pid_t pid = 0;
    int status = -1;
    if (::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data()) == 0)
        ::waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(outFd);
    ::close(errFd);
    if (out) *out = Slurp(outName);
    if (err) {
        *err = Slurp(errName);
        *err = err->substr(0, err->find('\n'));
    }
    ::unlink(outName);
    ::unlink(errName);
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int PortOf(const std::string& text) {
    size_t colon = text.rfind(':');
    return colon == std::string::npos ? 0 : std::atoi(text.c_str() + colon + 1);
}

// casino-server programs behind HAProxy, started and stopped by scripts/cluster-local;
// over `sqlite` when given, else over a throwaway PostgreSQL.
class LocalCluster {
public:
    LocalCluster(const std::filesystem::path& dir, int instances,
                 const std::optional<std::string>& sqlite)
        : dir_(dir) {
        std::filesystem::create_directories(dir_);
        std::filesystem::permissions(
            dir_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                      std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                      std::filesystem::perms::others_exec);
        std::vector<std::string> extraEnv;
        if (sqlite) extraEnv.push_back("CLUSTER_DB=" + *sqlite);
        std::string out;
        int code =
            Run({kScript, "start", dir_.string(), std::to_string(instances), CASINO_SERVER_PROGRAM,
                 "--", "--quiet", "--guest-limit", "0", "--test-admin"},
                &out, &problem_, extraEnv);
        if (code != 0) {
            if (problem_.empty()) problem_ = "scripts/cluster-local start failed";
            return;
        }
        started_ = true;
        problem_.clear();
        proxyPort_ = PortOf(out.substr(0, out.find('\n')));
        std::string log = Slurp(dir_ / "server-1.log");
        instancePort_ = PortOf(log.substr(0, log.find('\n')));
    }
    ~LocalCluster() {
        if (started_) Run({kScript, "stop", dir_.string()}, nullptr, nullptr);
    }

    const std::string& Problem() const { return problem_; }
    int ProxyPort() const { return proxyPort_; }
    int InstancePort() const { return instancePort_; }

private:
    static constexpr const char* kScript = CASINO_SOURCE_DIR "/scripts/cluster-local";
    std::filesystem::path dir_;
    std::string problem_;
    bool started_ = false;
    int proxyPort_ = 0;
    int instancePort_ = 0;
};

// Slot spins of `connections` players of their own on `port`; an account the load
// empties or fills is set back through the test-admin route.
std::optional<Result> SpinLoad(int port, int connections, double seconds, int rounds) {
    std::vector<Player> players;
    for (int i = 0; i < connections; ++i) {
        players.push_back(NewPlayer(port));
        if (players.back().username.empty()) return std::nullopt;
    }
    auto reset = [port, &players](int c) {
        httplib::Client client("127.0.0.1", port);
        auto answer = client.Put("/api/test/user?username=" + players[size_t(c)].username +
                                     "&balance=1000000000&caloriesBalance=0",
                                 "", "text/plain");
        return answer && answer->status == 200;
    };
    for (int c = 0; c < connections; ++c) {
        if (!reset(c)) return std::nullopt;
    }
    Request spin{
        "POST", "/api/slot/spin", R"({"bet":5})",
        [&](int c) {
            return httplib::Headers{{"Authorization", "bearer " + players[size_t(c)].token}};
        },
        [&](int c, int, const std::string& body) {
            bool balances = body.find("max_calories") != std::string::npos ||
                            body.find("not_enough_money") != std::string::npos ||
                            body.find("balance_limit") != std::string::npos;
            return balances && reset(c);
        }};
    std::vector<Result> measured;
    for (int round = 0; round < rounds; ++round)
        measured.push_back(Load(port, spin, connections, seconds));
    return Median(measured);
}

// Nothing when casino-server takes a postgresql:// URL, else why not.
std::optional<std::string> MissingPostgres() {
    std::string help;
    if (Run({CASINO_SERVER_PROGRAM, "--help"}, &help, nullptr) != 0)
        return "casino-server --help failed";
    if (help.find("--db-pool") == std::string::npos)
        return "this casino-server has no PostgreSQL backend (no --db-pool)";
    return std::nullopt;
}

// The table of slot spins over casino-server programs.
void ClusterRows(const std::filesystem::path& folder, double seconds, int rounds) {
    constexpr int kConnections = 64;
    fmt::print(
        "\nslot spins, casino-server programs from scripts/cluster-local (--db-pool at its "
        "default), median of {} rounds of {} s\n",
        rounds, seconds);
    fmt::print("{:<28} {:>5} {:>10} {:>9} {:>9} {:>7}\n", "deployment", "conns", "req/s", "p50 ms",
               "p99 ms", "errors");
    auto row = [&](const std::string& name, int port) -> std::optional<Result> {
        auto result = SpinLoad(port, kConnections, seconds, rounds);
        if (!result) {
            fmt::print("{:<28} skipped: its players could not be made\n", name);
            return std::nullopt;
        }
        PrintResult(name, kConnections, *result);
        return result;
    };
    {
        LocalCluster sqlite(folder / "sqlite", 1, (folder / "cluster.db").string());
        if (!sqlite.Problem().empty()) {
            fmt::print("{:<28} skipped: {}\n", "1 instance, SQLite", sqlite.Problem());
        } else {
            row("1 instance, SQLite", sqlite.InstancePort());
        }
    }
    if (auto missing = MissingPostgres()) {
        fmt::print("PostgreSQL rows skipped: {}\n", *missing);
        return;
    }
    std::optional<Result> single;
    std::vector<std::pair<int, Result>> scaled;
    for (int instances : {1, 2, 4}) {
        LocalCluster cluster(folder / ("pg-" + std::to_string(instances)), instances, std::nullopt);
        if (!cluster.Problem().empty()) {
            fmt::print("PostgreSQL rows skipped: {}\n", cluster.Problem());
            return;
        }
        if (instances == 1) row("1 instance, PostgreSQL", cluster.InstancePort());
        std::string name = fmt::format("{} behind HAProxy, PostgreSQL", instances);
        if (auto result = row(name, cluster.ProxyPort())) {
            if (instances == 1) single = result;
            scaled.emplace_back(instances, *result);
        }
    }
    if (!single) return;
    for (const auto& [instances, result] : scaled) {
        if (instances == 1) continue;
        fmt::print("  scaling {} against 1 behind HAProxy    {:>10.2f} {:>9.2f} {:>9.2f}\n",
                   instances, Ratio(result.requestsPerSecond, single->requestsPerSecond),
                   Ratio(result.p50Ms, single->p50Ms), Ratio(result.p99Ms, single->p99Ms));
    }
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 2;
    int rounds = 3;
    std::vector<int> levels = {1, 8, 64};
    bool cluster = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-cluster") == 0) cluster = false;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
        if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--connections") == 0) levels = ParseList(argv[i + 1]);
    }

    // A database file, as a deployment has: commits go through the WAL as they would there.
    std::random_device device;
    auto folder = std::filesystem::temp_directory_path() /
                  ("casino-server-load-" + std::to_string(device()) + std::to_string(device()));
    std::filesystem::create_directories(folder);
    server::ServerConfig config;
    config.dbPath = (folder / "server.db").string();
    config.logRequests = false;
    config.guestSignUpsPerAddress = 0;
    server::GameServer gameServer(config);
    std::string error;
    if (!gameServer.Start(&error)) {
        fmt::print(stderr, "server_load: {}\n", error);
        return 1;
    }
    int port = gameServer.Port();
    int most = *std::max_element(levels.begin(), levels.end());
    std::vector<Player> players;
    for (int i = 0; i < most; ++i) {
        players.push_back(NewPlayer(port));
        if (players.back().username.empty()) {
            fmt::print(stderr, "server_load: guest registration failed\n");
            return 1;
        }
        gameServer.SetUserBalances(players.back().username, 1'000'000'000, 0);
    }
    auto bearerOf = [&](int c) {
        return httplib::Headers{{"Authorization", "bearer " + players[size_t(c)].token}};
    };
    // A spin refused for the calorie maximum, an empty purse or a full one: reset and go on.
    Refused refill = [&](int c, int, const std::string& body) {
        bool balances = body.find("max_calories") != std::string::npos ||
                        body.find("not_enough_money") != std::string::npos ||
                        body.find("balance_limit") != std::string::npos;
        if (!balances) return false;
        gameServer.SetUserBalances(players[size_t(c)].username, 1'000'000'000, 0);
        return true;
    };

    struct Row {
        const char* name;
        Request request;
        bool targets;  // the read has the latency targets; writes show their ratio
    };
    std::vector<Row> rows = {
        {"GET /api/users/info", {"GET", "/api/users/info", "", bearerOf, nullptr}, true},
        {"POST /api/roulette/spin",
         {"POST", "/api/roulette/spin", R"({"bets":[{"numbers":[17],"bet":1}]})", bearerOf, refill},
         false},
        {"POST /api/slot/spin",
         {"POST", "/api/slot/spin", R"({"bet":5})", bearerOf, refill},
         false},
    };
    const Request bareRequest{"GET", "/constant", "", nullptr, nullptr};
    constexpr double kP99Target = 3.0;
    constexpr double kThroughputTarget = 0.8;
    constexpr int kTargetConnections = 64;
    bool missed = false;

    BareServer bare(&config);
    BareServer bareDefault(nullptr);
    fmt::print("{:<28} {:>5} {:>10} {:>9} {:>9} {:>7}   (median of {} rounds of {} s)\n",
               "endpoint", "conns", "req/s", "p50 ms", "p99 ms", "errors", rounds, seconds);
    for (int connections : levels) {
        std::vector<std::vector<Result>> served(rows.size());
        std::vector<Result> bareRounds, bareDefaultRounds;
        for (int round = 0; round < rounds; ++round) {
            for (size_t r = 0; r < rows.size(); ++r) {
                served[r].push_back(Load(port, rows[r].request, connections, seconds));
            }
            bareRounds.push_back(Load(bare.Port(), bareRequest, connections, seconds));
            bareDefaultRounds.push_back(
                Load(bareDefault.Port(), bareRequest, connections, seconds));
        }
        Result reference = Median(bareRounds);
        PrintResult("bare httplib, same settings", connections, reference);
        PrintResult("bare httplib, its defaults", connections, Median(bareDefaultRounds));
        for (size_t r = 0; r < rows.size(); ++r) {
            Result result = Median(served[r]);
            PrintResult(rows[r].name, connections, result);
            double throughput = Ratio(result.requestsPerSecond, reference.requestsPerSecond);
            double p99 = Ratio(result.p99Ms, reference.p99Ms);
            std::string verdict;
            if (rows[r].targets && connections == kTargetConnections) {
                if (p99 > kP99Target) verdict += fmt::format("  MISSED p99 <= {}x", kP99Target);
                if (throughput < kThroughputTarget) {
                    verdict += fmt::format("  MISSED req/s >= {}x", kThroughputTarget);
                }
                if (verdict.empty()) verdict = "  targets met";
            }
            missed = missed || verdict.find("MISSED") != std::string::npos;
            fmt::print("  ratio to bare              {:>5} {:>10.2f} {:>9.2f} {:>9.2f}{}\n",
                       connections, throughput, Ratio(result.p50Ms, reference.p50Ms), p99, verdict);
        }
    }

    constexpr double kStalledTargetMs = 50;
    double stalled = LatencyBesideStalledClients(port, bearerOf(0), 64, 16);
    bool stalledMissed = stalled < 0 || stalled > kStalledTargetMs;
    missed = missed || stalledMissed;
    fmt::print("{:<28} {:>5} {:>10} {:>9.3f} {:>9} {:>7}  of target {:.0f} ms: {:.2f}{}\n",
               "info beside 64+16 stalled", 80, "-", stalled, "-", stalled < 0 ? 1 : 0,
               kStalledTargetMs, stalled / kStalledTargetMs,
               stalledMissed ? "  MISSED" : "  target met");

    gameServer.Stop();
    if (cluster) ClusterRows(folder, seconds, rounds);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return missed ? 1 : 0;
}
