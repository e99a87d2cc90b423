#pragma once
// Helpers for tests of the game server over real HTTP: a started server on
// 127.0.0.1 with its own clock, a small client that sends requests the way
// the game does, and a temporary folder for database files.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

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

// Test settings: in-memory database, no request log, a clock the test moves.
inline ServerConfig TestConfig(std::atomic<int64_t>* clockOffsetMs) {
    ServerConfig config;
    config.dbPath = ":memory:";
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

// A started server and a client of it.
class ServerTest : public ::testing::Test {
protected:
    void StartServer(ServerConfig config) {
        server_ = std::make_unique<GameServer>(std::move(config));
        std::string error;
        ASSERT_TRUE(server_->Start(&error)) << error;
        api_ = std::make_unique<ApiClient>(server_->Port());
    }
    void SetUp() override { StartServer(TestConfig(&clockOffsetMs_)); }

    void AdvanceClock(std::chrono::milliseconds by) { clockOffsetMs_ += by.count(); }
    std::string UsernameOf(const std::string& token) {
        return api_->Info(token).json().value("username", "");
    }

    std::atomic<int64_t> clockOffsetMs_{0};
    std::unique_ptr<GameServer> server_;
    std::unique_ptr<ApiClient> api_;
};

}  // namespace server::testing
