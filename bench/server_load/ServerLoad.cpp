// server_load: throughput and latency of the reference server's user-record
// endpoint at 1, 8 and 64 concurrent connections, next to a bare cpp-httplib
// server answering a constant in the same run, so the ratio shows what the
// server's own work (token hash, database read, JSON) costs over HTTP itself.
//
//   server_load [--seconds S] [--connections 1,8,64]
#include <fmt/format.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "server/GameServer.hpp"

namespace {

struct Result {
    double requestsPerSecond = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    long errors = 0;
};

double Percentile(std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    size_t index = std::min(sorted.size() - 1, size_t(fraction * double(sorted.size())));
    return sorted[index];
}

// `connections` threads, each on its own keep-alive connection, asking `path` for `seconds`.
Result Load(int port, const std::string& path, const httplib::Headers& headers, int connections,
            double seconds) {
    using Clock = std::chrono::steady_clock;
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
            auto& mine = latencies[c];
            mine.reserve(100000);
            while (Clock::now() < deadline) {
                auto begin = Clock::now();
                auto answer = client.Get(path, headers);
                auto end = Clock::now();
                if (!answer || answer->status != 200) {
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

}  // namespace

int main(int argc, char** argv) {
    double seconds = 2;
    std::vector<int> levels = {1, 8, 64};
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
        if (std::strcmp(argv[i], "--connections") == 0) levels = ParseList(argv[i + 1]);
    }

    server::ServerConfig config;
    config.dbPath = ":memory:";
    config.logRequests = false;
    server::GameServer gameServer(config);
    std::string error;
    if (!gameServer.Start(&error)) {
        fmt::print(stderr, "server_load: {}\n", error);
        return 1;
    }
    httplib::Client setup("127.0.0.1", gameServer.Port());
    auto guest = setup.Post("/api/token/guest", "asfas", "application/x-www-form-urlencoded");
    if (!guest || guest->status != 200) {
        fmt::print(stderr, "server_load: guest registration failed\n");
        return 1;
    }
    std::string token = nlohmann::json::parse(guest->body).value("access_token", std::string());
    httplib::Headers auth = {{"Authorization", "bearer " + token}};

    httplib::Server bare;
    bare.set_tcp_nodelay(true);  // as the game server has it
    bare.Get("/constant", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"ok":true})", "application/json");
    });
    int barePort = bare.bind_to_any_port("127.0.0.1");
    std::thread bareThread([&] { bare.listen_after_bind(); });
    while (!bare.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    fmt::print("{:<22} {:>5} {:>10} {:>9} {:>9} {:>7}\n", "endpoint", "conns", "req/s", "p50 ms",
               "p99 ms", "errors");
    for (int connections : levels) {
        Result info = Load(gameServer.Port(), "/api/users/info", auth, connections, seconds);
        Result constant = Load(barePort, "/constant", {}, connections, seconds);
        for (auto [name, r] : {std::pair{"GET /api/users/info", info},
                               std::pair{"bare httplib constant", constant}}) {
            fmt::print("{:<22} {:>5} {:>10.0f} {:>9.3f} {:>9.3f} {:>7}\n", name, connections,
                       r.requestsPerSecond, r.p50Ms, r.p99Ms, r.errors);
        }
        fmt::print("{:<22} {:>5} {:>10.2f} {:>9.2f} {:>9.2f}\n", "ratio info/bare", connections,
                   constant.requestsPerSecond > 0
                       ? info.requestsPerSecond / constant.requestsPerSecond
                       : 0.0,
                   constant.p50Ms > 0 ? info.p50Ms / constant.p50Ms : 0.0,
                   constant.p99Ms > 0 ? info.p99Ms / constant.p99Ms : 0.0);
    }

    bare.stop();
    bareThread.join();
    gameServer.Stop();
    return 0;
}
