/*
 * Runs HTTP requests on libcurl's multi interface without blocking the frame. A WebRequest is a
 * handle to a shared state: Start passes that state to the one Transport, libcurl's callbacks fill
 * in the answer, and Finish marks it done, which is what waiting code polls. Transfers advance
 * only inside Pump, which Install hooks to the start of each frame. Headers and body have to be
 * set before sending. Nothing here locks, so requests and pumping belong on one thread.
 */
#include "engine/net/WebRequest.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Statics.hpp"
#include "engine/core/Time.hpp"
#include "engine/net/Reachability.hpp"

namespace engine {
namespace detail {

// Shared by the WebRequest, the Transport while the transfer runs, and the wait returned by Send.
// It lives on the heap because libcurl holds raw pointers into it, which have to stay put when the
// WebRequest is moved.
struct WebRequestState {
    std::string method;
    std::string url;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    int timeout = 0;
    double startedAt = 0;

    // Freezes headers and body once set; done follows when the result is final.
    bool sent = false;
    bool done = false;
    WebResult result = WebResult::InProgress;
    std::string error;
    long code = 0;
    std::string statusLine;
    std::string response;
    std::vector<std::pair<std::string, std::string>> responseHeaders;

    // Non-null only while the Transport holds the request, so it also serves as the test for
    // whether there is something to abort.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char curlError[CURL_ERROR_SIZE] = {};
};

}  // namespace detail

namespace {

using detail::WebRequestState;
using StatePtr = std::shared_ptr<WebRequestState>;

const std::string kEmpty;

// Header names ignore case. The casts matter because tolower is undefined for negative char
// values.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view text) {
    auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return {};
    auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// Called once for each piece that arrives, so it appends. Returning anything but the full count
// would make libcurl abort the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<WebRequestState*>(user);
    state->response.append(data, size * count);
    return size * count;
}

// libcurl hands over one complete header line per call. The empty line that closes the headers has
// no colon and falls through without being stored.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<WebRequestState*>(user);
    std::string_view line = Trim(std::string_view(data, size * count));
    if (line.starts_with("HTTP/")) {
        // A new status line starts a new answer (after a redirect or a 100).
        state->statusLine = line;
        state->responseHeaders.clear();
    } else if (auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
        state->responseHeaders.emplace_back(std::string(Trim(line.substr(0, colon))),
                                            std::string(Trim(line.substr(colon + 1))));
    }
    return size * count;
}

// A CR or LF in a value would end the line and let the rest pass as another header; a NUL would
// cut the line short, as it reaches libcurl as a C string. An empty value is allowed.
bool SetHeaderFine(std::string_view name, std::string_view value) {
    auto bad = [](char c) { return c == '\r' || c == '\n' || c == '\0'; };
    if (name.empty() || name.find(':') != std::string_view::npos ||
        name.find_first_of(" \t") != std::string_view::npos)
        return false;
    return std::none_of(name.begin(), name.end(), bad) &&
           std::none_of(value.begin(), value.end(), bad);
}

// Owns the multi handle and the table of running transfers. A request enters through Start and
// leaves through Finish, whether it succeeded, failed, timed out or was aborted.
class Transport {
public:
    static Transport& Get() {
        // Never destroyed: requests may outlive static destruction order.
        static Transport* transport = new Transport;
        return *transport;
    }

    // Sets the transfer up without waiting for it; later Pump calls carry it through. Both failure
    // paths end in Finish, so a caller waiting for the request is released.
    void Start(const StatePtr& state) {
        CURL* easy = curl_easy_init();
        if (!easy) {
            Finish(*state, WebResult::ConnectionError, "Cannot create a transfer");
            return;
        }
        state->easy = easy;
        Configure(*state);
        state->startedAt = Time::RealTime();
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            Release(*state);
            Finish(*state, WebResult::ConnectionError, "Cannot start a transfer");
            return;
        }
        active_.emplace(easy, state);
    }

    // With waitMs at 0 it does what can be done at once. Otherwise it waits up to that long for
    // socket activity and runs a second round, but not when nothing is left to wait for. Time-outs
    // come last, so a transfer that completed in this call counts as completed even if its time is
    // also up.
    void Pump(int waitMs) {
        if (active_.empty()) return;
        int running = 0;
        curl_multi_perform(multi_, &running);
        ReadCompletions();
        if (waitMs > 0 && !active_.empty()) {
            curl_multi_poll(multi_, nullptr, 0, waitMs, nullptr);
            curl_multi_perform(multi_, &running);
            ReadCompletions();
        }
        CheckTimeouts();
    }

    void Abort(WebRequestState& state, WebResult result, const std::string& error) {
        // A request that is already finished keeps its result, and one not yet started is left
        // alone.
        if (!state.easy) return;
        Finish(state, result, error);
    }

    size_t InFlight() const { return active_.size(); }

    // Ends every transfer and closes the cached connections, so a server stopped
    // after a reset does not wait out its keep-alive on our idle sockets.
    void CloseAll() {
        while (!active_.empty())
            Finish(*active_.begin()->second, WebResult::ConnectionError, "Request aborted");
        curl_multi_cleanup(multi_);
        // A fresh multi handle keeps the Transport usable for requests made afterwards.
        multi_ = curl_multi_init();
    }

private:
    Transport() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
    }

    // libcurl copies the URL and the method text, but it keeps plain pointers to the body, the
    // error buffer and the header list. Those have to stay unchanged until Release.
    void Configure(WebRequestState& state) {
        CURL* easy = state.easy;
        curl_easy_setopt(easy, CURLOPT_URL, state.url.c_str());
        // Keeps libcurl from using signals for its time-outs, which does not mix well with a
        // threaded program.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &state);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, state.curlError);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &state);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &state);
        // Limits both the first URL and any redirect target to web schemes, so a server cannot
        // redirect a request to something like a file URL.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        // A longer chain of redirects fails and is reported as a ConnectionError.
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 32L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");

        bool hasBody = false;
        if (state.method == "GET") {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        } else if (state.method == "HEAD") {
            // Tells libcurl that no body follows the headers; a HEAD sent as a custom method would
            // leave it waiting for one.
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else {
            if (state.method == "POST")
                curl_easy_setopt(easy, CURLOPT_POST, 1L);
            else
                curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, state.method.c_str());
            // POST, PUT and PATCH send a body even when it is empty, with a length of 0. Another
            // method, such as DELETE, has one only when text was set, and GET and HEAD ignore it.
            hasBody = state.method == "POST" || state.method == "PUT" || state.method == "PATCH" ||
                      !state.body.empty();
        }
        if (hasBody) {
            // The explicit size lets the body contain NUL bytes. POSTFIELDS alone would make the
            // request a POST; the custom method set above keeps PUT and the others under their own
            // name.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, state.body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(state.body.size()));
        }

        bool hasContentType = false;
        for (auto& [name, value] : state.headers) {
            hasContentType = hasContentType || EqualsNoCase(name, "Content-Type");
            // libcurl takes "Name:" with nothing after it as an order to drop that header, and
            // "Name;" as one to send it empty.
            std::string line = value.empty() ? name + ";" : name + ": " + value;
            state.headerList = curl_slist_append(state.headerList, line.c_str());
        }
        // Without this, libcurl would label the body as a URL-encoded form.
        if (hasBody && !hasContentType)
            state.headerList =
                curl_slist_append(state.headerList, "Content-Type: application/octet-stream");
        // No "Expect: 100-continue" round trip for larger bodies.
        state.headerList = curl_slist_append(state.headerList, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, state.headerList);
    }

    void ReadCompletions() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto it = active_.find(message->easy_handle);
            if (it == active_.end()) continue;
            // A copy, because Finish erases the map entry and the state is still written to after
            // that.
            StatePtr state = it->second;
            // Read before Finish, since removing the easy handle invalidates the message.
            CURLcode code = message->data.result;
            curl_easy_getinfo(state->easy, CURLINFO_RESPONSE_CODE, &state->code);
            if (code == CURLE_OK) {
                // An HTTP error is still a completed transfer for libcurl, so the status is
                // checked here. A 404 gives ProtocolError with a text such as "HTTP/1.1 404 Not
                // Found", and the response body stays readable.
                if (state->code >= 400) {
                    std::string text = state->statusLine.empty()
                                           ? "HTTP error " + std::to_string(state->code)
                                           : state->statusLine;
                    Finish(*state, WebResult::ProtocolError, text);
                } else {
                    Finish(*state, WebResult::Success, "");
                }
            } else if (code == CURLE_OPERATION_TIMEDOUT) {
                Finish(*state, WebResult::Timeout, "Request timeout");
            } else {
                std::string text =
                    state->curlError[0] ? state->curlError : curl_easy_strerror(code);
                Finish(*state, WebResult::ConnectionError, text);
            }
        }
    }

    // Expired requests are gathered first because Finish erases from the map being walked. A
    // request started at 100.0 with a time-out of 5 ends at the first check at or after 105.0; a
    // time-out of 0 sets no limit.
    void CheckTimeouts() {
        double now = Time::RealTime();
        std::vector<StatePtr> expired;
        for (auto& [easy, state] : active_)
            if (state->timeout > 0 && now - state->startedAt >= state->timeout)
                expired.push_back(state);
        for (auto& state : expired) Finish(*state, WebResult::Timeout, "Request timeout");
    }

    // The order matters: the easy handle leaves the multi handle before it is destroyed, and the
    // header list is freed only when no handle refers to it. Clearing both pointers makes a second
    // call harmless.
    void Release(WebRequestState& state) {
        if (state.easy) {
            active_.erase(state.easy);
            curl_multi_remove_handle(multi_, state.easy);
            curl_easy_cleanup(state.easy);
            state.easy = nullptr;
        }
        if (state.headerList) {
            curl_slist_free_all(state.headerList);
            state.headerList = nullptr;
        }
    }

    // Text received before a failure stays in the response. As the handle is released first, a
    // request seen as done has no transfer left to abort.
    void Finish(WebRequestState& state, WebResult result, const std::string& error) {
        Release(state);
        state.result = result;
        state.error = error;
        state.done = true;
    }

    CURLM* multi_ = nullptr;
    std::map<CURL*, StatePtr> active_;
};

const StaticReset resetTransport{[] { Transport::Get().CloseAll(); }};

}  // namespace

WebRequest WebRequest::Get(std::string url) {
    return WebRequest("GET", std::move(url));
}

WebRequest WebRequest::Put(std::string url, std::string body) {
    WebRequest request("PUT", std::move(url));
    request.SetBody(std::move(body));
    return request;
}

WebRequest WebRequest::Post(std::string url, std::string body) {
    WebRequest request("POST", std::move(url));
    request.SetBody(std::move(body));
    return request;
}

WebRequest WebRequest::PostForm(std::string url, const net::FormFields& fields) {
    WebRequest request("POST", std::move(url));
    request.SetBody(net::FormEncode(fields));
    // Set explicitly, because Configure would otherwise label the body as an octet stream.
    request.SetRequestHeader("Content-Type", "application/x-www-form-urlencoded");
    return request;
}

WebRequest WebRequest::PostForm(std::string url, std::string_view formText) {
    WebRequest request("POST", std::move(url));
    request.SetBody(net::UrlEncode(formText));
    request.SetRequestHeader("Content-Type", "application/x-www-form-urlencoded");
    return request;
}

WebRequest::WebRequest(std::string method, std::string url)
    : state_(std::make_shared<WebRequestState>()) {
    // Configure compares the method with upper-case names, so "post" has to become "POST" here.
    std::transform(method.begin(), method.end(), method.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    state_->method = std::move(method);
    state_->url = std::move(url);
}

// Ends a running transfer. A wait from Send that still holds the state then sees it as done and
// finishes.
WebRequest::~WebRequest() {
    Abort();
}

// The source is left with a null state, which is why the other methods test for it; its destructor
// then does nothing.
WebRequest::WebRequest(WebRequest&& other) noexcept
    : timeout(other.timeout), state_(std::move(other.state_)) {}

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
    if (this != &other) {
        // Without this, the replaced request would go on running with no handle left to control
        // it.
        Abort();
        timeout = other.timeout;
        state_ = std::move(other.state_);
    }
    return *this;
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    if (!state_) return;
    if (state_->sent) {
        Log::Warning("WebRequest: header '" + std::string(name) + "' set after Send; ignored");
        return;
    }
    if (!SetHeaderFine(name, value)) {
        Log::Warning("WebRequest: refused header '" + std::string(name) +
                     "' with a line break or an invalid name");
        return;
    }
    auto& headers = state_->headers;
    // Setting a name again, in any case, replaces the value but keeps the place and spelling of
    // the first.
    auto it = std::find_if(headers.begin(), headers.end(),
                           [&](const auto& h) { return EqualsNoCase(h.first, name); });
    if (it != headers.end())
        it->second = value;
    else
        headers.emplace_back(std::string(name), std::string(value));
}

void WebRequest::SetBody(std::string text) {
    // Ignored after sending, because libcurl reads straight from this buffer during the transfer.
    if (!state_ || state_->sent) return;
    state_->body = std::move(text);
}

void WebRequest::SetBody(std::span<const std::uint8_t> bytes) {
    if (!state_ || state_->sent) return;
    state_->body.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

WaitUntil WebRequest::Send() {
    Start();
    // Captures the state and not the WebRequest, so the request can be moved while something
    // waits. A null state counts as finished at once.
    return WaitUntil([state = state_] { return !state || state->done; });
}

void WebRequest::Start() {
    if (!state_) return;
    if (state_->sent) {
        Log::Warning("WebRequest: " + state_->url + " sent twice; ignored");
        return;
    }
    // Set before the network check, so a request refused there also counts as sent and cannot be
    // started again.
    state_->sent = true;
    // Copied now, so changing the public field after sending has no effect. Negative values become
    // 0, meaning no limit.
    state_->timeout = std::max(0, timeout);
    // Finishes at once, without touching the Transport, when the host cannot be reached. A URL
    // that cannot be read gives an empty host, which leaves the decision to the general network
    // check.
    if (!net::Reachability::IsReachable(net::HostOf(state_->url))) {
        state_->result = WebResult::Unreachable;
        state_->error = "Network unreachable";
        state_->done = true;
        return;
    }
    Transport::Get().Start(state_);
}

void WebRequest::Abort() {
    if (state_ && state_->easy)
        Transport::Get().Abort(*state_, WebResult::ConnectionError, "Request aborted");
}

bool WebRequest::IsDone() const {
    return state_ && state_->done;
}
WebResult WebRequest::Result() const {
    // InProgress also stands for a request not yet sent or moved from, so IsDone is what tells
    // whether the answer is final.
    return state_ ? state_->result : WebResult::InProgress;
}
const std::string& WebRequest::Error() const {
    return state_ ? state_->error : kEmpty;
}
long WebRequest::ResponseCode() const {
    return state_ ? state_->code : 0;
}
const std::string& WebRequest::Text() const {
    return state_ ? state_->response : kEmpty;
}
std::vector<std::uint8_t> WebRequest::Data() const {
    if (!state_) return {};
    return {state_->response.begin(), state_->response.end()};
}
const std::string& WebRequest::Method() const {
    return state_ ? state_->method : kEmpty;
}
const std::string& WebRequest::Url() const {
    return state_ ? state_->url : kEmpty;
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
    if (!state_) return std::nullopt;
    std::optional<std::string> found;
    // Walks the whole list so that the last match wins: with two Set-Cookie headers the second is
    // returned.
    for (auto& [key, value] : state_->responseHeaders)
        if (EqualsNoCase(key, name)) found = value;
    return found;
}

namespace net {
namespace {
// Only its address is used, to give the handler a key of its own.
int pumpAnchor;
}

// May be called repeatedly; the key check keeps a second call from adding another pump per frame.
void Install() {
    HandlerKey key{&pumpAnchor, "engine::net::Pump"};
    if (!Runtime::frameStarted.Contains(key)) Runtime::frameStarted.Add(key, [] { Pump(0); });
}

// Code that waits outside the frame loop can call this with a positive waitMs in place of
// spinning.
void Pump(int waitMs) {
    Transport::Get().Pump(waitMs);
}

size_t InFlight() {
    return Transport::Get().InFlight();
}

}  // namespace net
}  // namespace engine
