#pragma once
// TcpClient: a one-shot TCP read for line protocols where the server talks
// and hangs up (the daytime query).
//
// ReadAll connects, reads until the peer closes and returns what it sent (an
// empty text when it sent nothing). It blocks the caller, bounded by the
// time-out in wall-clock seconds over connect and read together (0: none). On
// a failure (name lookup, connect, read, the network unreachable, or the
// time-out with nothing read) it logs a warning and returns nullopt; a
// time-out after some text returns that text. At most maxBytes are kept.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class TcpClient {
public:
    static std::optional<std::string> ReadAll(std::string_view host, int port,
                                              double timeoutSeconds, size_t maxBytes = 64 * 1024);
};

}  // namespace engine
