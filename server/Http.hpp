#pragma once
// Http: the server's small layer over cpp-httplib. Router registers handlers
// for exact paths and remembers which methods each path has, so a known path
// asked with another method answers 405 rather than 404. The helpers write
// JSON answers and Error refusals, read query values and the bearer token, and
// format the request log line. WorkerPool is the server's task queue: one
// thread per open connection, as httplib serves them, up to a cap. Nothing
// here knows a game rule.
#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace server {

class Router {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    explicit Router(httplib::Server& http) : http_(http) {}

    // `path` is matched exactly; it may hold letters, digits, '/', '-' and '_' only.
    void Get(const std::string& path, Handler handler);
    void Put(const std::string& path, Handler handler);
    void Post(const std::string& path, Handler handler);

    // "GET, PUT" for a known path, "" for an unknown one.
    std::string AllowedMethods(const std::string& path) const;

private:
    void Note(const std::string& path, const char* method);

    httplib::Server& http_;
    std::map<std::string, std::set<std::string>> methods_;
};

// httplib holds a worker for each connection while it waits for the connection's next
// request, so a fixed pool smaller than the open connections lets idle clients delay
// everyone else. This pool starts a thread whenever a connection finds none idle, up to
// `maxThreads`, and keeps the threads for the next ones; beyond the cap connections wait.
class WorkerPool : public httplib::TaskQueue {
public:
    explicit WorkerPool(size_t maxThreads) : maxThreads_(maxThreads) {}
    ~WorkerPool() override { shutdown(); }

    void enqueue(std::function<void()> job) override;
    void shutdown() override;  // runs the queued jobs, then joins every thread

private:
    void Work();

    const size_t maxThreads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    size_t idle_ = 0;
    bool stopping_ = false;
};

namespace http {

void SendJson(httplib::Response& res, int status, const std::string& body);
// Refusal: the Error record with `status` both as HTTP status and in the body.
void SendError(httplib::Response& res, int status, std::string_view error,
               std::string_view description, std::string_view message);
// The Error record that goes with a status the handlers never set themselves (404, 405, 413, ...).
void SendStatusError(httplib::Response& res, int status);

// The first value of `key` in the request's own query string (never from a form body),
// percent-decoded. Nothing when the key is absent.
// Makes the answer already in `res` the connection's last: httplib keeps a connection open
// after any answer it writes whole, so the body goes out through a provider that reports
// failure once it is written, which ends the connection. For refusals sent before the
// request's body was read, whose unread bytes must not be taken for a next request.
void CloseAfterAnswer(httplib::Response& res);

// The status that refuses a request's body before any of it is read, 0 when it may be
// read: 411 for a body without a Content-Length (chunked, or a POST or PUT without the
// header), 413 for a length over `maxBytes`, 400 for one that is no single decimal number.
int BodyRefusal(const httplib::Request& req, size_t maxBytes);

std::optional<std::string> QueryValue(const httplib::Request& req, std::string_view key);
std::string PercentDecode(std::string_view text);

// True for 127.0.0.0/8, ::1 and IPv4-mapped loopback, as httplib writes remote_addr.
bool IsLoopback(std::string_view address);

// The token of an "Authorization: Bearer <token>" header, the scheme in any case.
std::optional<std::string> BearerToken(const httplib::Request& req);

// "PUT /api/statistics/update 200 0.4 ms": no query string, since its values may be
// credentials; control characters of odd paths are replaced.
std::string LogLine(const httplib::Request& req, const httplib::Response& res, double ms);

}  // namespace http
}  // namespace server
