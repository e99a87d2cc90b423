/*
 * Encodes text for queries and forms, and takes addresses apart. UrlEncode is the base of
 * FormEncode. HostOf leaves general URLs to libcurl's parser, while ParseServerAddress reads the
 * narrower form of a server address by hand, so that each refusal can carry its own message.
 */
#include "engine/net/Url.hpp"

#include <cctype>
#include <charconv>

#include <curl/curl.h>

namespace engine::net {

std::string UrlEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    // Taken as unsigned so that bytes above 0x7F index the hex table correctly: UTF-8 "é" is C3 A9
    // and becomes "%C3%A9".
    for (unsigned char c : value) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string FormEncode(const FormFields& fields) {
    std::string out;
    for (auto& [name, value] : fields) {
        // Once one field is written the text holds at least "=", so the separator is right even
        // for empty names: ("a b", "1&2") and ("", "x") give "a%20b=1%262&=x".
        if (!out.empty()) out += '&';
        out += UrlEncode(name);
        out += '=';
        out += UrlEncode(value);
    }
    return out;
}

std::string HostOf(std::string_view url) {
    CURLU* parsed = curl_url();
    if (!parsed) return {};
    std::string host;
    std::string text(url);
    // The flags let a URL without a scheme and one with a scheme unknown to libcurl parse too,
    // since just the host is wanted.
    if (curl_url_set(parsed, CURLUPART_URL, text.c_str(),
                     CURLU_DEFAULT_SCHEME | CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* part = nullptr;
        if (curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK && part) {
            host = part;
            curl_free(part);
        }
    }
    curl_url_cleanup(parsed);
    // inet_pton, which the reachability check uses on this host, takes IPv6 addresses without
    // brackets.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    return host;
}

int ServerAddress::PortOrDefault() const {
    return port ? *port : (scheme == "https" ? 443 : 80);
}

std::string ServerAddress::Base() const {
    std::string base = scheme + "://" + host;
    if (port) base += ":" + std::to_string(*port);
    return base;
}

std::string ServerAddress::BaseWithPort() const {
    return scheme + "://" + host + ":" + std::to_string(PortOrDefault());
}

// The error pointer may be null, and its target is written only on failure.
std::optional<ServerAddress> ParseServerAddress(std::string_view url, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<ServerAddress> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    ServerAddress address;
    size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return fail("it must start with http:// or https://");
    for (char c : url.substr(0, schemeEnd))
        address.scheme += char(std::tolower(static_cast<unsigned char>(c)));
    if (address.scheme != "http" && address.scheme != "https")
        return fail("the scheme must be http or https, not '" + address.scheme + "'");
    std::string_view rest = url.substr(schemeEnd + 3);
    while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    // Trailing slashes are gone by now, so a slash still present means a path.
    if (rest.find_first_of("/?#@\\ ") != std::string_view::npos)
        return fail("only scheme://host[:port] is allowed, with no path, query or user");
    std::optional<std::string_view> portText;
    // The bracket form goes first because an IPv6 address has colons of its own: "[::1]:8080"
    // splits into host "[::1]" and port text "8080".
    if (rest.starts_with("[")) {
        size_t close = rest.find(']');
        if (close == std::string_view::npos) return fail("the IPv6 host has no closing ']'");
        address.host = std::string(rest.substr(0, close + 1));
        std::string_view after = rest.substr(close + 1);
        if (!after.empty() && !after.starts_with(":"))
            return fail("unexpected text after the host");
        if (!after.empty()) portText = after.substr(1);
    } else {
        size_t colon = rest.find(':');
        address.host = std::string(rest.substr(0, colon));
        if (colon != std::string_view::npos) portText = rest.substr(colon + 1);
    }
    if (address.host.empty() || address.host == "[]") return fail("there is no host");
    if (portText) {
        int port = 0;
        const char* first = portText->data();
        const char* last = first + portText->size();
        auto [end, ec] = std::from_chars(first, last, port);
        // Refuses an empty port ("host:"), a number too large for int, trailing text ("80x") and
        // values out of range. from_chars takes no leading plus, so "+80" fails as well.
        if (first == last || ec != std::errc() || end != last || port < 1 || port > 65535)
            return fail("the port must be a number from 1 to 65535");
        address.port = port;
    }
    return address;
}

}  // namespace engine::net
