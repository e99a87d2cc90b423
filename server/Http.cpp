/*
 * Supplies the HTTP plumbing around httplib: route registration, the threads that run connections,
 * error answers and the reading of request parts. Router records each path and method as it
 * registers them, so AllowedMethods can later name the methods a path takes. WorkerPool starts
 * threads on demand up to its limit and empties its queue before shutdown returns. The http
 * helpers work on a single request or response and keep no state; error answers all pass through
 * SendError and SendJson, which gives them one JSON shape.
 */
#include "server/Http.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "server/Records.hpp"

namespace server {
namespace {

bool IsPathChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '-' || c == '_';
}

// Returns -1 for a character that is not a hex digit, which PercentDecode uses to leave a
// malformed escape alone.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The result views the caller's text, so that text must outlive it.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

void Router::Get(const std::string& path, Handler handler) {
    // Note runs first, so a path it rejects throws before httplib has the route.
    Note(path, "GET");
    http_.Get(path, std::move(handler));
}

void Router::Put(const std::string& path, Handler handler) {
    Note(path, "PUT");
    http_.Put(path, std::move(handler));
}

void Router::Post(const std::string& path, Handler handler) {
    Note(path, "POST");
    http_.Post(path, std::move(handler));
}

void Router::Note(const std::string& path, const char* method) {
    // httplib reads patterns as regular expressions; plain path characters keep them literal.
    if (path.empty() || !std::all_of(path.begin(), path.end(), IsPathChar)) {
        throw std::invalid_argument("route path with special characters: " + path);
    }
    methods_[path].insert(method);
}

// The path must match a registered one exactly; an unknown path gives an empty string.
std::string Router::AllowedMethods(const std::string& path) const {
    auto it = methods_.find(path);
    if (it == methods_.end()) return "";
    std::string list;
    for (const auto& method : it->second) {
        if (!list.empty()) list += ", ";
        list += method;
    }
    return list;
}

void WorkerPool::enqueue(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    // idle_ still counts a thread that was notified but has not woken yet, so the queue length is
    // compared with it rather than testing for zero. With one idle thread and two queued jobs, 2 >
    // 1 starts another thread. At the limit the job stays queued until a worker comes back for it.
    if (jobs_.size() > idle_ && threads_.size() < maxThreads_) {
        threads_.emplace_back([this] { Work(); });
    } else {
        wake_.notify_one();
    }
}

void WorkerPool::shutdown() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Joined without the lock, because the workers need it to finish. No enqueue may run
    // alongside, as it could grow threads_ during this loop.
    for (auto& thread : threads_) {
        if (thread.joinable()) thread.join();
    }
}

// The lock is held except while waiting and while a job runs, so idle_ and jobs_ change only under
// it.
void WorkerPool::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        --idle_;
        // The wait ends with an empty queue only when stopping, so jobs queued before shutdown are
        // still run.
        if (jobs_.empty()) return;
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

namespace http {

void SendJson(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, "application/json");
}

void SendError(httplib::Response& res, int status, std::string_view error,
               std::string_view description, std::string_view message) {
    Error record{std::string(error), std::string(description), std::string(message), status};
    // HTTP requires a 401 to name the scheme the client should use.
    if (status == 401) res.set_header("WWW-Authenticate", "Bearer");
    SendJson(res, status, ToJson(record));
}

void SendStatusError(httplib::Response& res, int status) {
    switch (status) {
        case 400:
            SendError(res, 400, "bad_request", "The request is malformed.", "Bad request");
            break;
        case 404:
            SendError(res, 404, "not_found", "No such endpoint.", "Not found");
            break;
        case 405:
            SendError(res, 405, "method_not_allowed", "This endpoint does not take that method.",
                      "Method not allowed");
            break;
        case 411:
            SendError(res, 411, "length_required",
                      "A request body must come with its Content-Length.", "Length required");
            break;
        case 414:
            SendError(res, 414, "uri_too_long", "The request line is over 8 KiB.",
                      "Request too large");
            break;
        case 413:
            SendError(res, 413, "payload_too_large", "The request body is over 64 KiB.",
                      "Request too large");
            break;
        case 500:
            SendError(res, 500, "server_error", "The server failed on this request.",
                      "Server error");
            break;
        default:
            SendError(res, status, "http_error", fmt::format("HTTP status {}.", status),
                      "Request failed");
            break;
    }
}

// Decodes form style, where '+' is a space. "%41" becomes 4 * 16 + 1 = 65, 'A', while an
// incomplete or non-hex escape such as "%4" is copied as it stands.
std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            out += char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

void CloseAfterAnswer(httplib::Response& res) {
    // Shared ownership keeps the text alive after this function returns, since httplib calls the
    // provider later, when it writes the answer.
    auto body = std::make_shared<std::string>(std::move(res.body));
    res.body.clear();
    std::string type = res.get_header_value("Content-Type");
    // set_content_provider adds its own Content-Type, and httplib's header map would keep both.
    res.headers.erase("Content-Type");
    res.set_header("Connection", "close");
    res.set_content_provider(body->size(), type,
                             [body](size_t offset, size_t length, httplib::DataSink& sink) {
                                 sink.write(body->data() + offset, length);
                                 // False tells httplib to stop, which ends the connection instead
                                 // of keeping it for another request. The full length has been
                                 // handed to the sink by then.
                                 return false;
                             });
}

// Judges the body from the headers alone and returns the status to refuse with, or 0 to go on.
int BodyRefusal(const httplib::Request& req, size_t maxBytes) {
    if (req.has_header("Transfer-Encoding")) return 411;
    if (!req.has_header("Content-Length")) {
        // A missing length matters only for methods whose body would be read; a plain GET passes
        // with 0.
        bool readsBody = req.method == "POST" || req.method == "PUT" || req.method == "PATCH" ||
                         req.method == "DELETE" || req.method == "PRI";
        return readsBody ? 411 : 0;
    }
    if (req.get_header_value_count("Content-Length") != 1) return 400;
    const std::string header = req.get_header_value("Content-Length");
    std::string_view text = Trim(header);
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return 400;
    }
    // Fifteen digits fit in 64 bits, so stoull below cannot go out of range; longer text is
    // refused as too large without being converted.
    if (text.size() > 15) return 413;
    return std::stoull(std::string(text)) > maxBytes ? 413 : 0;
}

// Searches the raw target and decodes each key and value after splitting, so an encoded "%26"
// inside a value does not cut it. The first matching key wins. For "?a&b=1", "a" gives an empty
// string, "b" gives "1" and "c" gives nothing.
std::optional<std::string> QueryValue(const httplib::Request& req, std::string_view key) {
    std::string_view target = req.target;
    size_t question = target.find('?');
    if (question == std::string_view::npos) return std::nullopt;
    std::string_view query = target.substr(question + 1);
    query = query.substr(0, query.find('#'));
    while (!query.empty()) {
        size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        size_t eq = pair.find('=');
        if (PercentDecode(pair.substr(0, eq)) != key) continue;
        return eq == std::string_view::npos ? std::string() : PercentDecode(pair.substr(eq + 1));
    }
    return std::nullopt;
}

bool IsLoopback(std::string_view address) {
    if (address.rfind("::ffff:", 0) == 0) address.remove_prefix(7);
    return address == "::1" || address.rfind("127.", 0) == 0;
}

std::optional<std::string> BearerToken(const httplib::Request& req) {
    // Two tokens are no token. The header is taken from the map, since get_header_value
    // would end it at a NUL that httplib decoded from "%00", passing the text before it.
    if (req.get_header_value_count("Authorization") != 1) return std::nullopt;
    std::string_view value = Trim(req.headers.find("Authorization")->second);
    constexpr std::string_view kScheme = "bearer";
    // A blank must follow the six letters, so "bearerabc" is refused. The length test also keeps
    // the index in range.
    if (value.size() <= kScheme.size() ||
        (value[kScheme.size()] != ' ' && value[kScheme.size()] != '\t')) {
        return std::nullopt;
    }
    for (size_t i = 0; i < kScheme.size(); ++i) {
        // Scheme names ignore case in HTTP, so "Bearer" and "BEARER" both match.
        if (std::tolower(static_cast<unsigned char>(value[i])) != kScheme[i]) return std::nullopt;
    }
    std::string_view token = Trim(value.substr(kScheme.size()));
    if (token.empty()) return std::nullopt;
    return std::string(token);
}

std::string LogLine(const httplib::Request& req, const httplib::Response& res, double ms) {
    std::string path = req.path.substr(0, 200);
    for (char& c : path) {
        // The path is already percent-decoded, so a "%0A" in the URL would otherwise break the log
        // line in two.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    std::string method = req.method.empty() ? "-" : req.method;
    return fmt::format("{} {} {} {:.1f} ms", method, path.empty() ? "-" : path, res.status, ms);
}

}  // namespace http
}  // namespace server
