#pragma once
// ServerRequest: the request conventions every server client of the app
// follows, in one place.
//
// Addresses: Url (serverURL + path) and UrlWithPort (serverURLwithPort +
// path) of the session client; query values go through Query, which
// percent-encodes them. Authorization: "bearer " + the session token
// (Authorization()), or "Bearer " for the statistics request alone.
//
// Two forms:
// - Awaited: a request with the session's time-out, sent and waited for with
//   `co_await request.Send()`. Only a network failure (no connection, name or
//   connection failure, time-out, network unreachable) fails it
//   (IsNetworkError); an answer with any status is read as a body.
// - Polled post: a POST of a JSON body, checked once per frame; the frame time
//   adds up and the post is abandoned when the sum exceeds the time-out.
//   Afterwards the post is TimedOut, Failed (transport failure or an error
//   status, with the error text) or Done (with the answer).
//
// Each routine owns the request it sends and reads only that request's answer.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Routine.hpp"
#include "engine/net/WebRequest.hpp"

namespace app {

using Headers = std::vector<std::pair<std::string, std::string>>;

class ServerRequest {
public:
    static std::string Url(std::string_view path);
    static std::string UrlWithPort(std::string_view path);
    // A query value, percent-encoded so it cannot change the request.
    static std::string Query(std::string_view value);
    static int TimeOut();
    static const std::string& Token();
    static std::string Authorization();            // "bearer " + token
    static std::string StatisticsAuthorization();  // "Bearer " + token

    // An awaited request with the time-out and the given headers set.
    static engine::WebRequest Awaited(engine::WebRequest request, const Headers& headers = {});
    static bool IsNetworkError(const engine::WebRequest& request);
};

class PolledPost {
public:
    enum class Outcome { Pending, Done, Failed, TimedOut };

    // A POST of `jsonBody` with "Content-Type" "application/json" and `headers`.
    PolledPost(std::string url, std::string jsonBody, const Headers& headers = {});

    Outcome outcome() const { return outcome_; }
    const std::string& error() const { return request_.Error(); }
    const std::string& text() const { return request_.Text(); }
    long responseCode() const { return request_.ResponseCode(); }
    const engine::WebRequest& request() const { return request_; }

    // Sends the post and polls it until it is done or has timed out.
    static engine::Routine Run(std::shared_ptr<PolledPost> post);

private:
    engine::WebRequest request_;
    Outcome outcome_ = Outcome::Pending;
};

}  // namespace app
