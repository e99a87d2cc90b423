#pragma once
// Http: the server's small layer over cpp-httplib. Router registers handlers
// for exact paths and remembers which methods each path has, so a known path
// asked with another method answers 405 rather than 404. The helpers write
// JSON answers and Error refusals, read query values and the bearer token, and
// format the request log line. Nothing here knows a game rule.
#include <httplib.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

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

namespace http {

void SendJson(httplib::Response& res, int status, const std::string& body);
// Refusal: the Error record with `status` both as HTTP status and in the body.
void SendError(httplib::Response& res, int status, std::string_view error,
               std::string_view description, std::string_view message);
// The Error record that goes with a status the handlers never set themselves (404, 405, 413, ...).
void SendStatusError(httplib::Response& res, int status);

// The first value of `key` in the request's own query string (never from a form body),
// percent-decoded. Nothing when the key is absent.
std::optional<std::string> QueryValue(const httplib::Request& req, std::string_view key);
std::string PercentDecode(std::string_view text);

// The token of an "Authorization: Bearer <token>" header, the scheme in any case.
std::optional<std::string> BearerToken(const httplib::Request& req);

// "PUT /api/statistics/update 200 0.4 ms": no query string, since its values may be
// credentials; control characters of odd paths are replaced.
std::string LogLine(const httplib::Request& req, const httplib::Response& res, double ms);

}  // namespace http
}  // namespace server
