#pragma once
// Helpers for tests of the game server over real HTTP: a started server on
// 127.0.0.1 with its own clock, a small client that sends requests the way
// the game does, a bare TCP connection for requests no HTTP client would
// send, and a temporary folder for database files.
//
// Every server test runs once per storage backend (BackendTest's parameter):
// SQLite always, PostgreSQL when CASINO_TEST_PG_URL names a database of a
// cluster the tests may use (scripts/pg-local prints one), else it is skipped
// with that reason. Each test gets fresh databases: SQLite in memory or in a
// temporary folder, PostgreSQL a schema of its own, dropped after the test.
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <pqxx/pqxx>
#include <random>
#include <string>
#include <vector>

#include "server/GameServer.hpp"

namespace server::testing {

using Json = nlohmann::ordered_json;

struct Answer {
    int status = 0;  // 0: no answer (transport failure)
    std::string body;
    httplib::Headers headers;

    Json json() const { return Json::parse(body, nullptr, false); }
};

class ApiClient {
public:
    explicit ApiClient(int port) : client_("127.0.0.1", port) {
        client_.set_url_encode(false);  // paths are sent exactly as a test writes them
        client_.set_connection_timeout(std::chrono::seconds(5));
        client_.set_read_timeout(std::chrono::seconds(5));
    }

    Answer Get(const std::string& path, const httplib::Headers& headers = {}) {
        return Read(client_.Get(path, headers));
    }
    Answer Put(const std::string& path, const std::string& body,
               const httplib::Headers& headers = {},
               const std::string& contentType = "text/plain") {
        return Read(client_.Put(path, headers, body, contentType));
    }
    Answer Post(const std::string& path, const std::string& body,
                const httplib::Headers& headers = {},
                const std::string& contentType = "application/json") {
        return Read(client_.Post(path, headers, body, contentType));
    }

    // The game's own requests.
    std::string Guest() {
        auto answer = Post("/api/token/guest", "asfas", {}, "application/x-www-form-urlencoded");
        EXPECT_EQ(answer.status, 200) << answer.body;
        return answer.json().value("access_token", "");
    }
    Answer Login(const std::string& username) {
        return Put("/api/token/create?username=" + username, "user2");
    }
    Answer Info(const std::string& token) { return Get("/api/users/info", Bearer(token)); }
    Answer Visit(const std::string& token, const std::string& game) {
        return Put("/api/statistics/update?name=" + game, "1",
                   {{"Authorization", "Bearer " + token}});
    }
    Answer AdCredit(const std::string& token) {
        return Put("/api/training/balance/update", "1", Bearer(token), "application/json");
    }
    Answer Board(const std::string& token, const std::string& query) {
        httplib::Headers headers;
        if (!token.empty()) headers = Bearer(token);
        return Post("/api/users/score", Json{{"query", query}}.dump(), headers);
    }

    Answer RouletteSpin(const std::string& token, const std::string& body) {
        httplib::Headers headers;
        if (!token.empty()) headers = Bearer(token);
        return Post("/api/roulette/spin", body, headers);
    }

    static httplib::Headers Bearer(const std::string& token) {
        return {{"Authorization", "bearer " + token}};
    }

private:
    static Answer Read(const httplib::Result& result) {
        Answer answer;
        if (!result) return answer;
        answer.status = result->status;
        answer.body = result->body;
        answer.headers = result->headers;
        return answer;
    }

    httplib::Client client_;
};

// A TCP connection to 127.0.0.1 that sends bytes as they stand and reads what comes back.
class RawConnection {
public:
    explicit RawConnection(int port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            ::close(socket_);
            socket_ = -1;
        }
    }
    ~RawConnection() {
        if (socket_ >= 0) ::close(socket_);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool IsOpen() const { return socket_ >= 0; }
    bool Send(const std::string& bytes) {
        size_t sent = 0;
        while (socket_ >= 0 && sent < bytes.size()) {
            ssize_t n = ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += size_t(n);
        }
        return socket_ >= 0;
    }

    struct Reply {
        std::string bytes;    // everything read
        bool closed = false;  // the server ended the connection
        int Status() const {
            return bytes.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(bytes.c_str() + 9) : 0;
        }
        std::string Body() const {
            size_t end = bytes.find("\r\n\r\n");
            return end == std::string::npos ? "" : bytes.substr(end + 4);
        }
    };
    // Reads until the server closes the connection or `wait` passes without a byte.
    Reply Read(std::chrono::milliseconds wait) {
        Reply reply;
        pollfd fd{socket_, POLLIN, 0};
        while (socket_ >= 0 && ::poll(&fd, 1, int(wait.count())) > 0) {
            char buffer[4096];
            ssize_t n = ::recv(socket_, buffer, sizeof(buffer), 0);
            if (n <= 0) {
                reply.closed = true;
                break;
            }
            reply.bytes.append(buffer, size_t(n));
        }
        return reply;
    }

private:
    int socket_;
};

// A folder under the system's temp folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::random_device device;
        path_ = std::filesystem::temp_directory_path() /
                ("casino-server-test-" + std::to_string(device()) + std::to_string(device()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

enum class Backend { SQLite, PostgreSQL };

inline void PrintTo(Backend backend, std::ostream* out) {
    *out << (backend == Backend::SQLite ? "SQLite" : "PostgreSQL");
}
inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

// The database URL the PostgreSQL runs make their schemas in; empty when not given.
inline std::string PostgresTestUrl() {
    const char* url = std::getenv("CASINO_TEST_PG_URL");
    return url ? url : "";
}

// A test on one backend, with fresh databases that go when it ends.
class BackendTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (GetParam() == Backend::PostgreSQL && PostgresTestUrl().empty()) {
            GTEST_SKIP() << "PostgreSQL runs need CASINO_TEST_PG_URL (scripts/pg-local start DIR "
                            "prints one)";
        }
    }
    void TearDown() override {
        if (schemas_.empty()) return;
        try {
            pqxx::connection db(PostgresTestUrl());
            pqxx::nontransaction drop(db);
            drop.exec("SET client_min_messages TO WARNING");
            for (const auto& schema : schemas_) drop.exec("DROP SCHEMA " + schema + " CASCADE");
        } catch (const std::exception& e) {
            ADD_FAILURE() << "dropping the test's schemas: " << e.what();
        }
    }

    bool OnPostgres() const { return GetParam() == Backend::PostgreSQL; }

    // A database of its own: SQLite in memory, on PostgreSQL a fresh schema.
    std::string NewDatabase() { return OnPostgres() ? NewSchema() : ":memory:"; }

    // The test's database that outlives its servers, for restarts and for several
    // servers over one database: an SQLite file, or a schema of its own.
    const std::string& LastingDatabase() {
        if (lasting_.empty()) {
            lasting_ = OnPostgres() ? NewSchema() : (dir_.Path() / "server.db").string();
        }
        return lasting_;
    }

    // Test settings: a new database each, no request log, a clock the test moves.
    ServerConfig TestConfig(std::atomic<int64_t>* clockOffsetMs) {
        ServerConfig config;
        config.dbPath = NewDatabase();
        config.logRequests = false;
        config.guestSignUpsPerAddress = 0;  // the suites make many guests from one address
        if (clockOffsetMs) {
            config.clock = [clockOffsetMs] {
                return std::chrono::system_clock::now() +
                       std::chrono::milliseconds(clockOffsetMs->load());
            };
        }
        return config;
    }

    // Runs SQL that reads the same in both dialects on `location`; the first column of
    // its first row as a whole number, if it has one.
    std::optional<int64_t> RunSql(const std::string& location, const std::string& sql) {
        if (!OnPostgres()) {
            SQLite::Database db(location, SQLite::OPEN_READWRITE);
            SQLite::Statement statement(db, sql);
            if (!statement.executeStep()) return std::nullopt;
            return statement.getColumn(0).getInt64();
        }
        pqxx::connection db(location);
        pqxx::work work(db);
        auto rows = work.exec(sql);
        work.commit();
        if (rows.empty() || rows.columns() == 0) return std::nullopt;
        return rows[0][0].as<int64_t>();
    }

    // Ends, from the database's side, every connection the test's servers hold to the
    // schemas it made (PostgreSQL only); how many it ended.
    int64_t CutServerConnections() {
        pqxx::connection db(PostgresTestUrl());
        pqxx::nontransaction cut(db);
        int64_t ended = 0;
        for (const auto& schema : schemas_) {
            ended += cut.exec_params(
                            "SELECT COUNT(pg_terminate_backend(pid)) FROM "
                            "pg_stat_activity WHERE application_name = $1",
                            schema)[0][0]
                         .as<int64_t>();
        }
        return ended;
    }

    TempDir dir_;

private:
    std::string NewSchema() {
        std::random_device device;
        std::string schema =
            "test_" + std::to_string(device()) + "_" + std::to_string(device() % 100000);
        pqxx::connection db(PostgresTestUrl());
        pqxx::nontransaction create(db);
        create.exec("CREATE SCHEMA " + schema);
        schemas_.push_back(schema);
        std::string url = PostgresTestUrl();
        // Named after the schema too, so a test can find its servers' connections.
        return url + (url.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" +
               schema + "&application_name=" + schema;
    }

    std::vector<std::string> schemas_;
    std::string lasting_;
};

#define SERVER_TEST_ON_BOTH_BACKENDS(Suite)                                             \
    INSTANTIATE_TEST_SUITE_P(Storage, Suite,                                            \
                             ::testing::Values(::server::testing::Backend::SQLite,      \
                                               ::server::testing::Backend::PostgreSQL), \
                             ::server::testing::BackendName)

// A started server and a client of it.
class ServerTest : public BackendTest {
protected:
    void StartServer(ServerConfig config) {
        server_ = std::make_unique<GameServer>(std::move(config));
        std::string error;
        ASSERT_TRUE(server_->Start(&error)) << error;
        api_ = std::make_unique<ApiClient>(server_->Port());
    }
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped()) return;
        StartServer(TestConfig(&clockOffsetMs_));
    }

    void AdvanceClock(std::chrono::milliseconds by) { clockOffsetMs_ += by.count(); }
    std::string UsernameOf(const std::string& token) {
        return api_->Info(token).json().value("username", "");
    }

    std::atomic<int64_t> clockOffsetMs_{0};
    std::unique_ptr<GameServer> server_;
    std::unique_ptr<ApiClient> api_;
};

}  // namespace server::testing
