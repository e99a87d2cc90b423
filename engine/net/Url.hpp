#pragma once
// Url: the one encoder for values the program puts into query strings and
// form bodies, the host lookup the reachability check needs, and the reader
// of a server's base address.
//
// UrlEncode keeps only the unreserved characters of RFC 3986 (letters, digits,
// "-", ".", "_", "~") and writes every other byte as %XX, so a value can never
// add a parameter, a path segment or a fragment; servers decode it back.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::net {

using FormFields = std::vector<std::pair<std::string, std::string>>;

std::string UrlEncode(std::string_view value);
// "name=value&name=value", both sides encoded, in the order given.
std::string FormEncode(const FormFields& fields);
// The host part of a URL (brackets of an IPv6 literal removed); empty when the
// URL cannot be read.
std::string HostOf(std::string_view url);

// A server's base address: http or https, a host, an optional port, nothing
// after it but trailing slashes. Read once where the address comes in, so
// everything after sees only these parts.
struct ServerAddress {
    std::string scheme;  // "http" or "https", lower case
    std::string host;    // as written; an IPv6 literal keeps its brackets
    std::optional<int> port;

    int PortOrDefault() const;
    std::string Base() const;          // scheme://host[:port], the port only if written
    std::string BaseWithPort() const;  // scheme://host:port, the scheme's port if none written
};

// Nothing, and what is wrong in `error` (one line), for anything else: another
// scheme, no host, a port that is not 1..65535, a path, query or user part.
std::optional<ServerAddress> ParseServerAddress(std::string_view url, std::string* error);

}  // namespace engine::net
