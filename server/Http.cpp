#include "server/Http.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "server/Records.hpp"

namespace server {
namespace {

bool IsPathChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '-' || c == '_';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

void Router::Get(const std::string& path, Handler handler) {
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

namespace http {

void SendJson(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, "application/json");
}

void SendError(httplib::Response& res, int status, std::string_view error,
               std::string_view description, std::string_view message) {
    Error record{std::string(error), std::string(description), std::string(message), status};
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

std::optional<std::string> BearerToken(const httplib::Request& req) {
    if (!req.has_header("Authorization")) return std::nullopt;
    const std::string header = req.get_header_value("Authorization");
    std::string_view value = Trim(header);
    constexpr std::string_view kScheme = "bearer";
    if (value.size() <= kScheme.size() ||
        (value[kScheme.size()] != ' ' && value[kScheme.size()] != '\t')) {
        return std::nullopt;
    }
    for (size_t i = 0; i < kScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(value[i])) != kScheme[i]) return std::nullopt;
    }
    std::string_view token = Trim(value.substr(kScheme.size()));
    if (token.empty()) return std::nullopt;
    return std::string(token);
}

std::string LogLine(const httplib::Request& req, const httplib::Response& res, double ms) {
    std::string path = req.path.substr(0, 200);
    for (char& c : path) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    std::string method = req.method.empty() ? "-" : req.method;
    return fmt::format("{} {} {} {:.1f} ms", method, path.empty() ? "-" : path, res.status, ms);
}

}  // namespace http
}  // namespace server
