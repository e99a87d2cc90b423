/*
 * Performs one blocking read over a non-blocking socket, using poll for each wait so that a single
 * deadline can bound them. ReadAll checks reachability, resolves the name, tries the addresses in
 * turn until one connects, then collects data until the peer closes, the deadline passes or the
 * size limit is met. Failures leave through one lambda that logs and returns nullopt.
 */
#include "engine/net/TcpClient.hpp"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/core/Log.hpp"
#include "engine/net/Reachability.hpp"

namespace engine {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Owns the connected descriptor, so every return from the read loop closes it. Copying is off
// because two owners would close the same descriptor twice.
class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

struct Deadline {
    bool limited;
    SteadyClock::time_point at;

    // Milliseconds left for poll(): -1 when unlimited, 0 once passed.
    int RemainingMs() const {
        if (!limited) return -1;
        // Rounds down to whole milliseconds, so 0.9 ms left counts as passed and poll returns at
        // once.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(at - SteadyClock::now());
        return left.count() > 0 ? static_cast<int>(left.count()) : 0;
    }
};

// Waits for `events` on fd; 1 ready, 0 time-out, -1 error (errno set).
int WaitFor(int fd, short events, const Deadline& deadline) {
    while (true) {
        pollfd p{fd, events, 0};
        int n = ::poll(&p, 1, deadline.RemainingMs());
        // A signal restarts the wait with the time still left, so interruptions do not stretch the
        // deadline.
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

// Connects a non-blocking socket; empty text on success, else the reason.
std::string Connect(int fd, const addrinfo& address, const Deadline& deadline) {
    if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0) return {};
    if (errno != EINPROGRESS) return std::strerror(errno);
    int ready = WaitFor(fd, POLLOUT, deadline);
    if (ready == 0) return "timed out";
    if (ready < 0) return std::strerror(errno);
    // Being writable only means the attempt has ended, well or badly; SO_ERROR tells which.
    int error = 0;
    socklen_t length = sizeof(error);
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return std::strerror(errno);
    return error == 0 ? std::string() : std::strerror(error);
}

}  // namespace

std::optional<std::string> TcpClient::ReadAll(std::string_view host, int port,
                                              double timeoutSeconds, size_t maxBytes) {
    std::string target = std::string(host) + ":" + std::to_string(port);
    auto fail = [&](const std::string& reason) -> std::optional<std::string> {
        Log::Warning("TCP connection to " + target + " failed: " + reason);
        return std::nullopt;
    };
    if (!net::Reachability::IsReachable(host)) return fail("network unreachable");

    // A time-out of zero or less means no limit. The clock starts before the name lookup, so time
    // spent there is taken from what connect and read have left.
    Deadline deadline{timeoutSeconds > 0,
                      SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                               std::chrono::duration<double>(timeoutSeconds))};
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    std::string hostText(host);
    int lookup = ::getaddrinfo(hostText.c_str(), std::to_string(port).c_str(), &hints, &addresses);
    if (lookup != 0) return fail(::gai_strerror(lookup));

    std::string reason = "no address";
    int fd = -1;
    for (addrinfo* a = addresses; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            reason = std::strerror(errno);
            continue;
        }
        // Each failed address overwrites the reason, so the warning shows the last one tried. All
        // attempts share the one deadline.
        reason = Connect(fd, *a, deadline);
        if (!reason.empty()) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(addresses);
    if (fd < 0) return fail(reason);
    Socket connected(fd);

    std::string text;
    char buffer[4096];
    while (true) {
        int ready = WaitFor(connected.get(), POLLIN, deadline);
        if (ready == 0) {
            if (text.empty()) return fail("timed out");
            Log::Warning("TCP read from " + target + " timed out; using the " +
                         std::to_string(text.size()) + " bytes received");
            return text;
        }
        // A read error drops the text received so far, unlike a time-out, which keeps it.
        if (ready < 0) return fail(std::strerror(errno));
        ssize_t n = ::recv(connected.get(), buffer, sizeof(buffer), 0);
        if (n == 0) return text;
        if (n < 0) {
            // The socket is non-blocking, so recv can find nothing even after poll reported it
            // ready; the loop goes back to waiting.
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            return fail(std::strerror(errno));
        }
        // Cannot wrap below zero, because the loop returns once the text reaches maxBytes. With a
        // limit of 5000 and two full reads of 4096, the second keeps 904 bytes.
        size_t room = maxBytes - text.size();
        text.append(buffer, std::min(room, static_cast<size_t>(n)));
        if (text.size() >= maxBytes) {
            Log::Warning("TCP answer from " + target + " cut at " + std::to_string(maxBytes) +
                         " bytes");
            return text;
        }
    }
}

}  // namespace engine
