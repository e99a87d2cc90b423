#pragma once
// Url: the one encoder for values the program puts into query strings and
// form bodies, and the host lookup the reachability check needs.
//
// UrlEncode keeps only the unreserved characters of RFC 3986 (letters, digits,
// "-", ".", "_", "~") and writes every other byte as %XX, so a value can never
// add a parameter, a path segment or a fragment; servers decode it back.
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

}  // namespace engine::net
