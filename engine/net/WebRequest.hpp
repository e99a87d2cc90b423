#pragma once
// WebRequest: one HTTP request of the frame loop, over libcurl's multi
// interface.
//
// Build it (Get, Put, Post, PostForm), add headers and a body, set `timeout`
// in whole seconds (0: none), then Send. The transfer advances only in
// net::Pump, which net::Install hooks onto Runtime::frameStarted, so a request
// completes between frames and everything here stays on the frame-loop thread.
// Wait for it in a routine with `co_await request.Send();`, or Start it and
// poll IsDone() once per frame. The time-out is measured on Time::RealTime, so a test's
// manual clock decides when it fires. Any answer that arrives is kept (Text,
// Data, ResponseCode, headers) whatever its status; Result tells a transport
// failure, a time-out and an error status (>= 400) apart, and Error gives the
// text of either. With the network unreachable Send fails at once. Destroying
// a request in flight aborts it. Only http and https are spoken.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.hpp"
#include "engine/net/Url.hpp"

namespace engine {

enum class WebResult { InProgress, Success, ConnectionError, ProtocolError, Timeout, Unreachable };

namespace detail {
struct WebRequestState;
}

class WebRequest {
public:
    static WebRequest Get(std::string url);
    static WebRequest Put(std::string url, std::string body);
    static WebRequest Post(std::string url, std::string body);
    // A URL-encoded form body ("application/x-www-form-urlencoded"): fields in
    // order, or one form text sent encoded.
    static WebRequest PostForm(std::string url, const net::FormFields& fields);
    static WebRequest PostForm(std::string url, std::string_view formText);

    WebRequest(std::string method, std::string url);
    ~WebRequest();
    WebRequest(WebRequest&& other) noexcept;
    WebRequest& operator=(WebRequest&& other) noexcept;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Replaces an earlier value of the same header. A name or value that could
    // split the header block (CR, LF) is refused with a warning.
    void SetRequestHeader(std::string_view name, std::string_view value);
    void SetBody(std::string text);
    void SetBody(std::span<const std::uint8_t> bytes);

    int timeout = 0;

    // Starts the transfer. Send is the awaited form (`co_await request.Send();`):
    // its WaitUntil must be awaited, as it owns its predicate until then. Start
    // is the polled form. Either starts a request once; a second call is
    // ignored with a warning.
    [[nodiscard("co_await it, or call Start() for the polled form")]] WaitUntil Send();
    void Start();
    void Abort();

    bool IsDone() const;
    WebResult Result() const;
    const std::string& Error() const;
    long ResponseCode() const;
    const std::string& Text() const;
    std::vector<std::uint8_t> Data() const;
    std::optional<std::string> GetResponseHeader(std::string_view name) const;

    const std::string& Method() const;
    const std::string& Url() const;

private:
    std::shared_ptr<detail::WebRequestState> state_;
};

namespace net {

// Hooks Pump onto Runtime::frameStarted; safe to call again.
void Install();
// Advances every transfer; with waitMs > 0 and requests in flight, first waits
// up to that long for network activity.
void Pump(int waitMs = 0);
size_t InFlight();

}  // namespace net
}  // namespace engine
