// Whole request texts into a running server (in-memory database, test admin
// on): the bytes go to it over a loopback connection whose sending side is
// then closed, and the answer is read to the end. The server must answer or
// close, never crash, and keep answering the next request.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "server/GameServer.hpp"

namespace {

server::GameServer& Server() {
    static std::unique_ptr<server::GameServer> running = [] {
        server::ServerConfig config;
        config.dbPath = ":memory:";
        config.logRequests = false;
        config.testAdmin = true;
        config.seed = 1;
        config.guestSignUpsPerAddress = 0;
        config.readTimeout = std::chrono::seconds(1);
        config.keepAliveTimeout = std::chrono::seconds(1);
        auto gameServer = std::make_unique<server::GameServer>(config);
        if (!gameServer->Start()) std::abort();
        return gameServer;
    }();
    return *running;
}

// A loopback connection to `port`. It ends with a reset rather than TIME_WAIT, so a long run
// does not use up the ephemeral ports; while it finds none free it waits a moment.
int Connect(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int attempt = 0; attempt < 500; ++attempt) {
        int sock = ::socket(AF_INET, SOCK_STREAM, 0);
        linger reset{1, 0};
        ::setsockopt(sock, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        if (::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            return sock;
        }
        ::close(sock);
        ::usleep(10000);
    }
    std::abort();  // five seconds without a connection: the server stopped accepting
}

// Sends `bytes`, closes the sending side and returns everything the server wrote.
std::string Exchange(int port, const uint8_t* bytes, size_t size) {
    int sock = Connect(port);
    for (size_t sent = 0; sent < size;) {
        ssize_t n = ::send(sock, bytes + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0) break;  // the server may close early, e.g. on an oversized body
        sent += size_t(n);
    }
    ::shutdown(sock, SHUT_WR);
    std::string reply;
    pollfd fd{sock, POLLIN, 0};
    char buffer[4096];
    while (::poll(&fd, 1, 5000) > 0) {
        ssize_t n = ::recv(sock, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        reply.append(buffer, size_t(n));
    }
    ::close(sock);
    return reply;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int port = Server().Port();
    std::string reply = Exchange(port, data, size);
    // A 5xx is a fault of the server's own.
    if (reply.rfind("HTTP/1.1 5", 0) == 0) std::abort();
    return 0;
}
