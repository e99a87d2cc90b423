#include "server/GameServer.hpp"

#include <fmt/format.h>

#include <sys/socket.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "server/Api.hpp"

namespace server {
namespace {

constexpr size_t kMaxBodyBytes = 64 * 1024;
constexpr const char* kTestPathPrefix = "/api/test/";
// A longer body is refused from its Content-Length alone, before any of it is read, and
// its connection closed; a shorter one over the limit is read and dropped by httplib, so
// a client that sends it whole before reading still gets its 413.
constexpr size_t kMaxDrainedBytes = 1024 * 1024;

// Start of the request this worker thread is serving, for the log line's time.
thread_local std::optional<std::chrono::steady_clock::time_point> requestStart;

std::string ValidateConfig(const ServerConfig& c) {
    if (c.port < 0 || c.port > 65535) return "port must be from 0 to 65535";
    if (c.dbPool < 1) return "the database pool must be at least 1 connection";
    if (c.workerThreads < 1) return "the worker threads must be at least 1";
    if (c.keepAliveTimeout.count() < 1 || c.readTimeout.count() < 1) {
        return "the keep-alive and read time-outs must be at least 1 second";
    }
    if (c.keepAliveRequests < 1) return "the requests per connection must be at least 1";
    if (c.startingBalance < 0) return "the starting balance must not be negative";
    if (c.tokenLifetime.count() < 1 || c.tokenLifetime.count() > INT_MAX) {
        return "the token lifetime must be from 1 second to 2^31-1 seconds";
    }
    if (c.adReward < 0) return "the video reward must not be negative";
    if (c.adRewardInterval.count() < 0) return "the video reward interval must not be negative";
    if (c.guestSignUpsPerAddress < 0) return "the guest sign-up limit must not be negative";
    if (c.guestSignUpWindow.count() < 1) return "the guest sign-up window must be positive";
    if (c.boardTopSize < 1) return "the board top size must be at least 1";
    if (c.boardCallerCap < c.boardTopSize) return "the board cap must be at least the top size";
    return "";
}

std::string ListenHost(const std::string& bind) {
    if (bind.empty() || bind == "0.0.0.0") return "127.0.0.1";
    if (bind == "::") return "[::1]";
    if (bind.find(':') != std::string::npos) return "[" + bind + "]";
    return bind;
}

}  // namespace

std::string DefaultDatabasePath() {
    namespace fs = std::filesystem;
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = fs::path(home) / ".local" / "share";
    } else {
        base = ".";
    }
    return (base / "casino" / "server.db").string();
}

struct GameServer::Impl {
    explicit Impl(ServerConfig c) : config(std::move(c)) {}

    void Configure() {
        http->set_payload_max_length(kMaxBodyBytes);
        http->new_task_queue = [workers = size_t(config.workerThreads)] {
            return new WorkerPool(workers);
        };
        http->set_keep_alive_timeout(config.keepAliveTimeout.count());
        http->set_read_timeout(config.readTimeout.count());
        http->set_keep_alive_max_count(size_t(config.keepAliveRequests));
        // Runs after the headers and before the body: a body that could never be taken is
        // refused at once, where httplib would read (or wait for) all of it first.
        http->set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
            requestStart = std::chrono::steady_clock::now();
            // The test endpoints set balances: only a client on this machine may reach them,
            // whatever address the server listens on. Elsewhere they do not exist.
            if (req.path.rfind(kTestPathPrefix, 0) == 0 && !http::IsLoopback(req.remote_addr)) {
                http::SendStatusError(res, 404);
                return httplib::Server::HandlerResponse::Handled;
            }
            int refusal = http::BodyRefusal(req, kMaxDrainedBytes);
            if (refusal == 0) return httplib::Server::HandlerResponse::Unhandled;
            http::SendStatusError(res, refusal);
            http::CloseAfterAnswer(res);
            return httplib::Server::HandlerResponse::Handled;
        });
        // Called for every answer of status 400 and up; the handlers' own refusals
        // already carry their Error body and pass through untouched, as do the early
        // refusals, whose body waits in a provider (http::CloseAfterAnswer).
        http->set_error_handler(httplib::Server::HandlerWithResponse(
            [this](const httplib::Request& req, httplib::Response& res) {
                if (!res.body.empty() || res.has_header("Connection")) {
                    return httplib::Server::HandlerResponse::Unhandled;
                }
                if (res.status == 404) {
                    std::string allowed = router->AllowedMethods(req.path);
                    if (!allowed.empty()) {
                        res.status = 405;
                        res.set_header("Allow", allowed);
                    }
                }
                http::SendStatusError(res, res.status);
                return httplib::Server::HandlerResponse::Handled;
            }));
        http->set_exception_handler([](const httplib::Request& req, httplib::Response& res,
                                       std::exception_ptr fault) {
            std::string what = "unknown fault";
            try {
                if (fault) std::rethrow_exception(fault);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            // One line per fault, whatever the text: a database's reasons come on several.
            std::replace_if(
                what.begin(), what.end(), [](char c) { return c == '\n' || c == '\t'; }, ' ');
            fmt::print(stderr, "casino-server: fault in {} {}: {}\n", req.method, req.path, what);
            http::SendStatusError(res, 500);
        });
        http->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
            double ms = 0;
            if (requestStart) {
                ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                               *requestStart)
                         .count();
                requestStart.reset();
            }
            if (config.logRequests) fmt::print(stderr, "{}\n", http::LogLine(req, res, ms));
        });

        AddAccountRoutes(*router, *services);
        AddScoreboardRoutes(*router, *services);
        AddRouletteRoutes(*router, *services);
        AddSlotRoutes(*router, *services);
        AddBonusRoutes(*router, *services);
        AddGymRoutes(*router, *services);
        AddDailyRoutes(*router, *services);
        if (config.testAdmin) AddTestAdminRoutes(*router, *services);
    }

    ServerConfig config;
    std::unique_ptr<Store> store;
    std::unique_ptr<Services> services;
    std::unique_ptr<httplib::Server> http;
    std::unique_ptr<Router> router;
    std::thread thread;
    int port = 0;
    int listenSocket = -1;
    std::mutex lifecycle;
};

GameServer::GameServer(ServerConfig config) : impl_(std::make_unique<Impl>(std::move(config))) {}

GameServer::~GameServer() {
    Stop();
}

bool GameServer::Start(std::string* error) {
    std::lock_guard lock(impl_->lifecycle);
    Impl& s = *impl_;
    if (s.http) return true;
    auto fail = [&](std::string reason) {
        if (error) *error = std::move(reason);
        s.router.reset();
        s.http.reset();
        s.services.reset();
        s.store.reset();
        return false;
    };
    if (std::string invalid = ValidateConfig(s.config); !invalid.empty()) return fail(invalid);

    std::string path = s.config.dbPath;
    if (path.empty()) {
        path = DefaultDatabasePath();
        std::error_code ec;
        auto folder = std::filesystem::path(path).parent_path();
        if (std::filesystem::create_directories(folder, ec)) {
            // The database holds login ids, which log in: keep the folder private.
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
        }
    }
    std::string reason;
    s.store = Store::Open(path, &reason, s.config.dbPool);
    if (!s.store) {
        return fail(fmt::format("cannot open database {}: {}", Store::Describe(path), reason));
    }
    s.services = std::make_unique<Services>(s.config, *s.store);
    s.http = std::make_unique<httplib::Server>();
    // httplib's default adds SO_REUSEPORT, which would let a second server share the port.
    s.listenSocket = -1;
    s.http->set_socket_options([impl = &s](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        impl->listenSocket = sock;
    });
    // Answers go out as headers and body in two writes; without this, Nagle holds the
    // body back until the client's delayed ACK, some 40 ms per request.
    s.http->set_tcp_nodelay(true);
    s.router = std::make_unique<Router>(*s.http);
    s.Configure();

    if (s.config.port == 0) {
        s.port = s.http->bind_to_any_port(s.config.bind);
    } else {
        s.port = s.http->bind_to_port(s.config.bind, s.config.port) ? s.config.port : -1;
    }
    if (s.port <= 0) {
        return fail(fmt::format("cannot listen on {} port {}", s.config.bind, s.config.port));
    }
    // httplib listens with a backlog of 5, so a burst of new connections would see
    // dropped handshakes and one-second stalls; listening again raises the backlog.
    if (s.listenSocket >= 0) ::listen(s.listenSocket, SOMAXCONN);
    s.thread = std::thread([http = s.http.get()] { http->listen_after_bind(); });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!s.http->is_running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            s.http->stop();
            s.thread.join();
            return fail("the server did not start listening");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void GameServer::Stop() {
    std::lock_guard lock(impl_->lifecycle);
    Impl& s = *impl_;
    if (!s.http) return;
    s.http->stop();
    if (s.thread.joinable()) s.thread.join();
    s.router.reset();
    s.http.reset();
    s.services.reset();
    s.store.reset();
    s.port = 0;
}

int GameServer::Port() const {
    return impl_->port;
}

std::string GameServer::BaseUrl() const {
    return fmt::format("http://{}:{}", ListenHost(impl_->config.bind), impl_->port);
}

bool GameServer::SetUserBalances(const std::string& username, std::optional<int> balance,
                                 std::optional<int> caloriesBalance) {
    std::lock_guard lock(impl_->lifecycle);
    if (!impl_->services) return false;
    return server::SetUserBalances(*impl_->services, username, balance, caloriesBalance) ==
           SetBalancesResult::Done;
}

}  // namespace server
