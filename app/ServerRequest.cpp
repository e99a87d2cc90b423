/*
 * Supplies what server requests share: addresses, authorization headers and the time limit, read
 * from JSonWorker::instance at each call. PolledPost sends a JSON body, and its Run routine checks
 * the request once a frame until it is done or out of time, then leaves the result in outcome_.
 */
#include "app/ServerRequest.hpp"

#include "app/JSonWorker.hpp"
#include "engine/core/Time.hpp"

namespace app {

std::string ServerRequest::Url(std::string_view path) {
    // Without a JSonWorker the base is empty and the result is the path alone.
    std::string url = JSonWorker::instance ? JSonWorker::instance->serverURL : std::string();
    url += path;
    return url;
}

std::string ServerRequest::UrlWithPort(std::string_view path) {
    std::string url =
        JSonWorker::instance ? JSonWorker::instance->serverURLwithPort : std::string();
    url += path;
    return url;
}

std::string ServerRequest::Query(std::string_view value) {
    return engine::net::UrlEncode(value);
}

int ServerRequest::TimeOut() {
    return JSonWorker::instance ? JSonWorker::instance->requestTimeOut
                                : JSonWorker::kDefaultRequestTimeOut;
}

const std::string& ServerRequest::Token() {
    // Gives the returned reference something lasting to refer to when there is no JSonWorker.
    static const std::string none;
    return JSonWorker::instance ? JSonWorker::instance->Login_data().access_token : none;
}

std::string ServerRequest::Authorization() {
    return "bearer " + Token();
}

// Differs from Authorization only in the capital B of the scheme.
std::string ServerRequest::StatisticsAuthorization() {
    return "Bearer " + Token();
}

engine::WebRequest ServerRequest::Awaited(engine::WebRequest request, const Headers& headers) {
    request.timeout = TimeOut();
    for (auto& [name, value] : headers) request.SetRequestHeader(name, value);
    return request;
}

// Covers only failures to get through. Every other result, Success included, gives false.
bool ServerRequest::IsNetworkError(const engine::WebRequest& request) {
    switch (request.Result()) {
        case engine::WebResult::ConnectionError:
        case engine::WebResult::Timeout:
        case engine::WebResult::Unreachable:
            return true;
        default:
            return false;
    }
}

PolledPost::PolledPost(std::string url, std::string jsonBody, const Headers& headers)
    : request_(engine::WebRequest::Post(std::move(url), std::move(jsonBody))) {
    request_.SetRequestHeader("Content-Type", "application/json");
    for (auto& [name, value] : headers) request_.SetRequestHeader(name, value);
}

// Taking the shared pointer by value keeps the post alive through the waits, even if the caller
// that made it has gone.
engine::Routine PolledPost::Run(std::shared_ptr<PolledPost> post) {
    const int timeOut = ServerRequest::TimeOut();
    post->request_.Start();
    double elapsed = 0;
    while (!post->request_.IsDone()) {
        // IsDone is tested before the limit, so an answer that is in by this frame counts even
        // when time has run out. The comparison is strict: with a limit of 10, a sum of exactly 10
        // still waits another frame.
        if (elapsed > timeOut) {
            post->request_.Abort();
            post->outcome_ = Outcome::TimedOut;
            co_return;
        }
        elapsed += engine::Time::DeltaTime();
        co_await engine::NextFrame{};
    }
    post->outcome_ =
        post->request_.Result() == engine::WebResult::Success ? Outcome::Done : Outcome::Failed;
}

}  // namespace app
