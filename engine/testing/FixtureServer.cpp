/*
 * Runs an httplib server on a background thread and sends every registered verb through one
 * function, Impl::Handle. Handle records the request and looks up its route under the mutex, then
 * runs the route's handler with the mutex released. That mutex guards routes, requests and
 * stopping; the one condition variable wakes both tests waiting for requests and answers held in a
 * delay. The constructor binds, starts the thread and polls until the server runs. Stop raises
 * stopping before it stops the server, so held answers return and the thread can be joined.
 */
#include "engine/testing/FixtureServer.hpp"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace engine::testing {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, and a plain char above
               // 127 may be negative, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<std::string> Find(const HeaderList& list, std::string_view name, bool anyCase) {
    for (auto& [key, value] : list)
        if (anyCase ? EqualsNoCase(key, name) : key == name) return value;
    return std::nullopt;
}

// httplib files the peer's address among the headers; a test wants only what
// the client sent.
bool IsServerNote(const std::string& name) {
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
           name == "LOCAL_PORT";
}

}  // namespace

std::optional<std::string> RecordedRequest::Header(std::string_view name) const {
    return Find(headers, name, true);
}

// Matches case exactly, unlike Header: "Page" and "page" are different parameters.
std::optional<std::string> RecordedRequest::Param(std::string_view name) const {
    return Find(params, name, false);
}

struct FixtureServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = -1;

    // Mutable because const methods such as Requests and WaitForRequests lock and wait too.
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    // Keyed by exact method and decoded path, with no patterns: "/a" and "/a/" are separate
    // routes.
    std::map<std::pair<std::string, std::string>, Handler> routes;
    std::vector<RecordedRequest> requests;
    bool stopping = false;

    void Handle(const httplib::Request& req, httplib::Response& res) {
        RecordedRequest record;
        record.method = req.method;
        record.path = req.path;
        // A target of "/a?x=1&y=2" gives the query "x=1&y=2"; without a "?" the query stays empty.
        if (auto mark = req.target.find('?'); mark != std::string::npos)
            record.query = req.target.substr(mark + 1);
        for (auto& [name, value] : req.headers)
            if (!IsServerNote(name)) record.headers.emplace_back(name, value);
        for (auto& [name, value] : req.params) record.params.emplace_back(name, value);
        record.body = req.body;

        // Copied out under the lock and called after it is released, so a handler may itself call
        // Route or Requests without deadlock, and replacing a route does not disturb a call in
        // progress.
        Handler handler;
        {
            std::lock_guard lock(mutex);
            requests.push_back(record);
            // httplib passes HEAD requests to the Get handlers, so they use the GET route; the
            // record still says HEAD.
            auto method = req.method == "HEAD" ? std::string("GET") : req.method;
            if (auto it = routes.find({method, req.path}); it != routes.end()) handler = it->second;
        }
        // Sent before the answer is made: a finished WaitForRequests proves arrival, not that the
        // client has its answer.
        changed.notify_all();

        Answer answer;
        if (handler) {
            answer = handler(record);
        } else {
            answer.status = 404;
            answer.contentType = "text/plain";
        }
        if (answer.neverAnswer || answer.delaySeconds > 0) {
            std::unique_lock lock(mutex);
            if (answer.neverAnswer) {
                // New requests signal the same variable, so the predicate is needed to keep them
                // from ending the wait. The mutex is free while waiting, so other requests go on.
                changed.wait(lock, [&] { return stopping; });
                res.status = 503;
                return;
            }
            // Stop cuts the delay short, and the scripted answer is then still filled in.
            changed.wait_for(lock, std::chrono::duration<double>(answer.delaySeconds),
                             [&] { return stopping; });
        }
        res.status = answer.status;
        for (auto& [name, value] : answer.headers) res.set_header(name, value);
        res.set_content(answer.body, answer.contentType);
    }
};

FixtureServer::FixtureServer() : impl_(std::make_unique<Impl>()) {
    auto& server = impl_->server;
    auto handle = [impl = impl_.get()](const httplib::Request& req, httplib::Response& res) {
        impl->Handle(req, res);
    };
    // Matches every path, so unrouted requests also reach Handle and are recorded.
    const char* any = ".*";
    server.Get(any, handle);
    server.Post(any, handle);
    server.Put(any, handle);
    server.Patch(any, handle);
    server.Delete(any, handle);
    server.Options(any, handle);
    server.set_keep_alive_max_count(1);
    server.set_keep_alive_timeout(1);

    // Binding before the thread starts means the port is already known and a failure can be thrown
    // from here, with no thread to join yet.
    impl_->port = server.bind_to_any_port("127.0.0.1");
    if (impl_->port <= 0) throw std::runtime_error("fixture server: cannot bind 127.0.0.1");
    impl_->thread = std::thread([&server] { server.listen_after_bind(); });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server.is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!server.is_running()) {
        // The destructor does not run when a constructor throws, and destroying a joinable
        // std::thread terminates the program, so the thread is joined here.
        Stop();
        throw std::runtime_error("fixture server: did not start listening");
    }
}

FixtureServer::~FixtureServer() {
    Stop();
}

int FixtureServer::Port() const {
    return impl_->port;
}

std::string FixtureServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(impl_->port);
}

void FixtureServer::Route(const std::string& method, const std::string& path, Answer answer) {
    Route(method, path, [answer = std::move(answer)](const RecordedRequest&) { return answer; });
}

void FixtureServer::Route(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes[{method, path}] = std::move(handler);
}

std::vector<RecordedRequest> FixtureServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

size_t FixtureServer::RequestCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests.size();
}

bool FixtureServer::WaitForRequests(size_t n, double timeoutSeconds) const {
    std::unique_lock lock(impl_->mutex);
    // The condition is checked before waiting, so earlier requests count and n = 0 returns at
    // once. ClearRequests restarts the count.
    return impl_->changed.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                   [&] { return impl_->requests.size() >= n; });
}

void FixtureServer::ClearRequests() {
    std::lock_guard lock(impl_->mutex);
    impl_->requests.clear();
}

void FixtureServer::Stop() {
    {
        // Setting the flag under the mutex keeps a handler from missing the signal between
        // checking the flag and going to sleep.
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->changed.notify_all();
    impl_->server.stop();
    // False after the first Stop, so the destructor may call it again.
    if (impl_->thread.joinable()) impl_->thread.join();
}

}  // namespace engine::testing
