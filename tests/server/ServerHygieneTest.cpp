// What every endpoint shares: unknown paths and methods, oversized and odd
// bodies, hostile query values, the database across restarts, and start-up
// failures, in process and of the casino-server program.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include <SQLiteCpp/SQLiteCpp.h>

#include "server/store/Store.hpp"
#include "tests/server/ServerTestSupport.hpp"

namespace server::testing {
namespace {

using ServerHygiene = ServerTest;

TEST_P(ServerHygiene, UnknownPathsAndMethodsAnswerErrorRecords) {
    auto unknown = api_->Get("/api/nothing/here");
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.json().value("status", 0), 404);

    struct Case {
        const char* method;
        const char* path;
    };
    for (auto [method, path] :
         {Case{"GET", "/api/token/guest"}, Case{"POST", "/api/users/info"},
          Case{"GET", "/api/users/score"}, Case{"POST", "/api/statistics/update"}}) {
        Answer answer = std::string(method) == "GET" ? api_->Get(path) : api_->Post(path, "1");
        EXPECT_EQ(answer.status, 405) << method << " " << path;
        EXPECT_EQ(answer.json().value("status", 0), 405) << path;
        EXPECT_FALSE(answer.json().value("error", "").empty()) << path;
    }
}

TEST_P(ServerHygiene, BodyOver64KiBIsRefused) {
    std::string token = api_->Guest();
    std::string big = R"({"query":"balance","pad":")" + std::string(70 * 1024, 'x') + "\"}";
    auto answer = api_->Post("/api/users/score", big, ApiClient::Bearer(token));
    EXPECT_EQ(answer.status, 413);
    EXPECT_EQ(answer.json().value("status", 0), 413);
    // The server keeps serving.
    EXPECT_EQ(api_->Info(token).status, 200);
}

TEST_P(ServerHygiene, ShortFixedBodiesAreAcceptedWithAnyContentType) {
    for (std::string type : {"application/x-www-form-urlencoded", "text/plain", ""}) {
        auto guest = api_->Post("/api/token/guest", "asfas", {}, type);
        ASSERT_EQ(guest.status, 200) << type;
        std::string token = guest.json()["access_token"];
        std::string username = UsernameOf(token);
        EXPECT_EQ(api_->Put("/api/token/create?username=" + username, "user2", {}, type).status,
                  200)
            << type;
        // A form body cannot smuggle in a query value.
        EXPECT_EQ(
            api_->Put("/api/token/create?username=nobody", "username=" + username, {}, type).status,
            404)
            << type;
        EXPECT_EQ(api_->Put("/api/statistics/update?name=bingo", "1",
                            {{"Authorization", "Bearer " + token}}, type)
                      .status,
                  200)
            << type;
        EXPECT_EQ(
            api_->Put("/api/training/balance/update", "1", ApiClient::Bearer(token), type).status,
            200)
            << type;
    }
}

TEST_P(ServerHygiene, HostileLoginIdsAreUnknownAndChangeNothing) {
    std::string token = api_->Guest();
    std::string username = UsernameOf(token);
    for (std::string id : std::vector<std::string>{
             "x'%20OR%20'1'='1", "%27%20OR%201=1--", "'%3B%20DELETE%20FROM%20accounts%3B--", "%25",
             "%00", "%FF%FE", "a%2Fb", username + "%27", "%2A"}) {
        auto answer = api_->Login(id);
        EXPECT_EQ(answer.status, 404) << id;
        EXPECT_FALSE(answer.json().contains("access_token")) << id;
    }
    // Still one account, with its balance, logging in as before.
    EXPECT_EQ(api_->Board(token, "balance").json().size(), 1u);
    EXPECT_EQ(api_->Login(username).status, 200);
    EXPECT_EQ(api_->Info(token).json()["balance"], 1000);
}

using ServerLog = BackendTest;

TEST_P(ServerLog, OneLinePerRequestWithoutTokensOrLoginIds) {
    ServerConfig config = TestConfig(nullptr);
    config.logRequests = true;
    GameServer server(config);
    ASSERT_TRUE(server.Start());
    ApiClient api(server.Port());
    ::testing::internal::CaptureStderr();
    std::string token = api.Guest();
    std::string username = api.Info(token).json()["username"];
    api.Login(username);
    api.Visit(token, "slots");
    server.Stop();  // every line is written before the server has stopped
    std::string log = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(log.find(token), std::string::npos) << log;
    EXPECT_EQ(log.find(username), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4) << log;
    EXPECT_NE(log.find("PUT /api/token/create 200 "), std::string::npos) << log;
    EXPECT_NE(log.find("GET /api/users/info 200 "), std::string::npos) << log;
    EXPECT_NE(log.find(" ms\n"), std::string::npos) << log;
}

using ServerFault = BackendTest;

TEST_P(ServerFault, IsALogged500ErrorAndTheServerGoesOn) {
    ServerConfig config = TestConfig(nullptr);
    config.playTokenVerifier = [](const std::string&, const std::string&) -> bool {
        throw std::runtime_error("verifier unreachable");
    };
    GameServer server(config);
    ASSERT_TRUE(server.Start());
    ApiClient api(server.Port());
    ::testing::internal::CaptureStderr();
    auto answer = api.Post("/api/token/create", R"({"playToken":"p","username":"u"})");
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer.status, 500);
    EXPECT_EQ(answer.json().value("status", 0), 500);
    EXPECT_NE(log.find("verifier unreachable"), std::string::npos) << log;
    EXPECT_EQ(api.Info(api.Guest()).status, 200);
}

using ServerRestart = BackendTest;

TEST_P(ServerRestart, KeepsAccountsBalancesAndTokens) {
    ServerConfig config = TestConfig(nullptr);
    config.dbPath = LastingDatabase();
    std::string token;
    std::string username;
    {
        GameServer server(config);
        ASSERT_TRUE(server.Start());
        ApiClient api(server.Port());
        token = api.Guest();
        username = api.Info(token).json()["username"];
        ASSERT_EQ(api.AdCredit(token).status, 200);
        ASSERT_EQ(api.Visit(token, "roulette").status, 200);
        ApiClient(server.Port()).Guest();
        server.Stop();
    }
    GameServer server(config);
    ASSERT_TRUE(server.Start());
    ApiClient api(server.Port());
    Json info = api.Info(token).json();
    EXPECT_EQ(info["username"], username);
    EXPECT_EQ(info["balance"], 1100);
    EXPECT_EQ(api.Login(username).status, 200);
    EXPECT_EQ(api.AdCredit(token).status, 409);  // the interval survives too
    EXPECT_EQ(api.Visit(token, "roulette").json()["visits"], 2);
    EXPECT_EQ(api.Board(token, "balance").json().size(), 2u);

    EXPECT_EQ(RunSql(config.dbPath, "SELECT version FROM schema_version"), Store::SchemaVersion());
    if (!OnPostgres()) {
        SQLite::Database db(config.dbPath, SQLite::OPEN_READONLY);
        EXPECT_EQ(db.execAndGet("PRAGMA journal_mode").getString(), "wal");
    }
}

using DatabaseOutage = BackendTest;

TEST_P(DatabaseOutage, ConnectionsTheDatabaseEndedAreReplacedAndNothingIsLost) {
    if (!OnPostgres()) GTEST_SKIP() << "an SQLite file has no connection to lose";
    ServerConfig config = TestConfig(nullptr);
    config.adRewardInterval = std::chrono::milliseconds(0);
    GameServer server(config);
    ASSERT_TRUE(server.Start());
    ApiClient api(server.Port());
    std::string token = api.Guest();
    ASSERT_EQ(api.AdCredit(token).status, 200);

    for (int round = 0; round < 3; ++round) {
        ASSERT_GE(CutServerConnections(), 1);
        // The pooled connection is found broken before the next transaction begins and
        // replaced: no request fails, and each credit is booked once.
        EXPECT_EQ(api.AdCredit(token).status, 200) << round;
        EXPECT_EQ(api.Info(token).json()["balance"], 1200 + 100 * round) << round;
    }
}

using ServerStart = BackendTest;

TEST_P(ServerStart, DatabaseOfANewerServerIsRefused) {
    ServerConfig config = TestConfig(nullptr);
    config.dbPath = LastingDatabase();
    {
        GameServer server(config);
        ASSERT_TRUE(server.Start());
    }
    RunSql(config.dbPath, "UPDATE schema_version SET version = 9999");
    std::string error;
    EXPECT_FALSE(GameServer(config).Start(&error));
    EXPECT_NE(error.find("newer"), std::string::npos) << error;
}

TEST_P(ServerStart, DatabaseThatCannotBeOpenedIsAnErrorNotACrash) {
    std::ofstream(dir_.Path() / "garbage.db") << std::string(4096, 'g');
    std::vector<std::string> locations = {(dir_.Path() / "missing" / "folder" / "server.db"),
                                          dir_.Path(), (dir_.Path() / "garbage.db")};
    if (OnPostgres()) {
        // No server on the port, a database that does not exist, a URL libpq cannot read.
        std::string url = PostgresTestUrl();
        locations = {"postgresql://casino@127.0.0.1:1/postgres",
                     url.substr(0, url.rfind('/')) + "/no_such_database",
                     "postgresql://casino@127.0.0.1:1/postgres?no_such_setting=1"};
    }
    for (const auto& path : locations) {
        ServerConfig config = TestConfig(nullptr);
        config.dbPath = path;
        GameServer server(config);
        std::string error;
        EXPECT_FALSE(server.Start(&error)) << path;
        EXPECT_NE(error.find("cannot open database"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST_P(ServerStart, PortInUseAndBadSettingsAreErrors) {
    GameServer first(TestConfig(nullptr));
    ASSERT_TRUE(first.Start());
    ServerConfig config = TestConfig(nullptr);
    config.port = first.Port();
    std::string error;
    EXPECT_FALSE(GameServer(config).Start(&error));
    EXPECT_NE(error.find("cannot listen"), std::string::npos) << error;

    ServerConfig bad = TestConfig(nullptr);
    bad.boardCallerCap = 10;  // below the top size
    EXPECT_FALSE(GameServer(bad).Start(&error));
    EXPECT_FALSE(error.empty());
}

// Runs the program; its exit code and all it wrote.
std::pair<int, std::string> RunProgram(const std::string& arguments) {
    // A shell runs the command, so the arguments are split at spaces. popen reads standard output
    // only, and 2>&1 brings the error messages into the same text. The call returns only once the
    // program has ended, so it suits only arguments that make the program exit by itself.
    std::string command = std::string(CASINO_SERVER_PROGRAM) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, ""};
    std::string output;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    int status = pclose(pipe);
    // pclose returns a wait status, not an exit code. WEXITSTATUS has a meaning only after a
    // normal exit; otherwise the result is -1, which matches neither code the test expects.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(ServerProgram, HelpAndUnopenableDatabase) {
    auto [helpCode, help] = RunProgram("--help");
    EXPECT_EQ(helpCode, 0);
    for (const char* option : {"--port", "--bind", "--db", "--seed", "--test-admin"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }

    TempDir dir;
    // A file that cannot be made, and a PostgreSQL URL with no server behind it.
    for (std::string db : {(dir.Path() / "no" / "such" / "x.db").string(),
                           std::string("postgresql://casino:secret@127.0.0.1:1/postgres")}) {
        auto [code, output] = RunProgram("--db " + db);
        EXPECT_EQ(code, 1) << db;
        EXPECT_EQ(output.rfind("casino-server: cannot open database", 0), 0u) << output;
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
        EXPECT_EQ(output.find("secret"), std::string::npos) << output;
    }
}

SERVER_TEST_ON_BOTH_BACKENDS(ServerHygiene);
SERVER_TEST_ON_BOTH_BACKENDS(ServerLog);
SERVER_TEST_ON_BOTH_BACKENDS(ServerFault);
SERVER_TEST_ON_BOTH_BACKENDS(ServerRestart);
SERVER_TEST_ON_BOTH_BACKENDS(ServerStart);
SERVER_TEST_ON_BOTH_BACKENDS(DatabaseOutage);

}  // namespace
}  // namespace server::testing
