/*
 * Tests a blocking read of everything a TCP peer sends, against a real socket on the loopback
 * interface. Each Listener serves one connection from its own thread, and the test calls
 * TcpClient::ReadAll on its port. An answer followed by a close gives a text, even an empty one; a
 * timeout or failed connection gives no value and a logged warning.
 */
#include "engine/net/TcpClient.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "engine/testing/LogCapture.hpp"

using engine::TcpClient;
using engine::testing::LogCapture;

namespace {

// A one-connection listener on 127.0.0.1: sends `answer` and closes, or with
// `silent` holds the connection open until the test ends.
class Listener {
public:
    Listener(std::string answer, bool silent) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        // The port stays zero from the initializer, so the system picks a free one and getsockname
        // reads it back.
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        ::listen(fd_, 1);
        // The socket is already listening when the thread starts, so a client may connect before
        // accept is reached.
        thread_ = std::thread([this, answer, silent] {
            int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) return;
            if (silent) {
                while (!done_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            } else if (!answer.empty()) {
                ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            }
            ::close(client);
        });
    }
    ~Listener() {
        // The flag releases a silent connection, and the shutdown wakes an accept that no client
        // ever reached. Both must come before join, or it could wait forever.
        done_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
    }
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

}  // namespace

TEST(TcpClient, ReadsTheWholeDaytimeAnswer) {
    const std::string line = "\n60000 23-02-25 12:34:56 00 0 0 123.4 UTC(NIST) * \n";
    Listener listener(line, false);
    auto text = TcpClient::ReadAll("127.0.0.1", listener.Port(), 2);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, line);
    // The line feed, five digits and a space fill positions 0 to 6, so the date starts at 7; date,
    // space and time take 8 + 1 + 8 = 17 characters.
    EXPECT_EQ(text->substr(7, 17), "23-02-25 12:34:56");
}

TEST(TcpClient, EmptyAnswerIsAnEmptyText) {
    Listener listener("", false);
    auto text = TcpClient::ReadAll("localhost", listener.Port(), 2);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "");
}

TEST(TcpClient, SilentPeerTimesOut) {
    Listener listener("", true);
    LogCapture log;
    auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(TcpClient::ReadAll("127.0.0.1", listener.Port(), 0.2));
    auto took = std::chrono::steady_clock::now() - started;
    // The lower bound sits a little under the 200 ms timeout to leave room for timer rounding.
    EXPECT_GE(took, std::chrono::milliseconds(150));
    EXPECT_LT(took, std::chrono::seconds(2));
    EXPECT_TRUE(log.Contains("timed out", engine::LogLevel::Warning));
}

TEST(TcpClient, FailuresAreLoggedAndGiveNothing) {
    int port;
    {
        Listener listener("", false);
        port = listener.Port();
        // This read uses up the listener's one connection. After the block nothing listens on the
        // port, so the next connect is refused.
        TcpClient::ReadAll("127.0.0.1", port, 1);
    }
    LogCapture log;
    EXPECT_FALSE(TcpClient::ReadAll("127.0.0.1", port, 1));
    EXPECT_TRUE(log.Contains("Connection refused"));
    EXPECT_FALSE(TcpClient::ReadAll("no-such-host.invalid", 13, 1));
    // One warning for each of the two failed calls; the capture began after the first read, so
    // that one is not counted.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
}
