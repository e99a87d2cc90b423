#pragma once
// Helpers for tests of the game server over real HTTP: a started server on
// 127.0.0.1 with its own clock, a small client that sends requests the way
// the game does, a bare TCP connection for requests no HTTP client would
// send, and a temporary folder for database files.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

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
