#pragma once
// FixtureServer: a scripted HTTP server on 127.0.0.1 for tests of server
// traffic.
//
// It listens on a free port from construction (the constructor returns once
// it accepts connections) until Stop or destruction. Each route (method and
// path, without the query) answers with a scripted Answer: status, body,
// content type, extra headers, a delay, or no answer at all until the server
// stops; a later Route for the same method and path replaces the earlier one,
// and unrouted requests get 404. Every request is recorded before it is
// answered. Connections are closed after each answer, so stopping never waits
// on an idle keep-alive connection. Thread-safe: the server answers on its
// own threads while the test drives the frame loop.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::testing {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct RecordedRequest {
    std::string method;
    std::string path;   // decoded, without the query
    std::string query;  // raw, as sent, without the "?"
    HeaderList headers;
    std::string body;
    HeaderList params;  // decoded query parameters

    // Case-insensitive; the first value.
    std::optional<std::string> Header(std::string_view name) const;
    std::optional<std::string> Param(std::string_view name) const;
};

// Every member has an initializer, so designated initializers may name any
// subset (Answer{.status = 401, .body = "..."}) without warnings.
struct Answer {
    int status = 200;
    std::string body{};
    std::string contentType = "application/json";
    double delaySeconds = 0;
    bool neverAnswer = false;
    HeaderList headers{};
};

class FixtureServer {
public:
    using Handler = std::function<Answer(const RecordedRequest&)>;

    FixtureServer();
    ~FixtureServer();
    FixtureServer(const FixtureServer&) = delete;
    FixtureServer& operator=(const FixtureServer&) = delete;

    int Port() const;
    std::string BaseUrl() const;  // "http://127.0.0.1:<port>"

    void Route(const std::string& method, const std::string& path, Answer answer);
    // An answer computed per request (sequences, echoes).
    void Route(const std::string& method, const std::string& path, Handler handler);

    std::vector<RecordedRequest> Requests() const;
    size_t RequestCount() const;
    // Waits (wall clock) until at least n requests arrived.
    bool WaitForRequests(size_t n, double timeoutSeconds = 2.0) const;
    void ClearRequests();

    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::testing
