/*
 * Decides whether a host can be used, first from a forced setting and otherwise from the machine's
 * list of interfaces. The override sits in one atomic integer that IsReachable and
 * IsNetworkAvailable consult before they look at the system. Hosts are matched as text or parsed
 * as literal addresses; no name lookup happens here.
 */
#include "engine/net/Reachability.hpp"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <atomic>
#include <cstring>
#include <string>

#include "engine/core/Statics.hpp"

namespace engine::net {
namespace {

// -1: no override; 0 or 1: the forced answer.
std::atomic<int> overrideValue{-1};

const StaticReset resetOverride{[] { overrideValue = -1; }};

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Compares raw address bytes in the family of the interface address, without the port. A host that
// is no literal of that family, such as "printer", or "::1" against an IPv4 interface, fails
// inet_pton and gives false.
bool SameAddress(const sockaddr* a, const std::string& host) {
    if (a->sa_family == AF_INET) {
        in_addr want{};
        if (inet_pton(AF_INET, host.c_str(), &want) != 1) return false;
        return std::memcmp(&reinterpret_cast<const sockaddr_in*>(a)->sin_addr, &want,
                           sizeof(want)) == 0;
    }
    if (a->sa_family == AF_INET6) {
        in6_addr want{};
        if (inet_pton(AF_INET6, host.c_str(), &want) != 1) return false;
        return std::memcmp(&reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr, &want,
                           sizeof(want)) == 0;
    }
    return false;
}

template <class Visit>
bool AnyInterface(Visit visit) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* it = list; it && !found; it = it->ifa_next) {
        // An interface without an address has a null ifa_addr, which the family test below would
        // dereference.
        if (!it->ifa_addr) continue;
        int family = it->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        found = visit(*it);
    }
    freeifaddrs(list);
    return found;
}

}  // namespace

void Reachability::SetOverride(std::optional<bool> reachable) {
    overrideValue = reachable ? (*reachable ? 1 : 0) : -1;
}

std::optional<bool> Reachability::Override() {
    int value = overrideValue;
    if (value < 0) return std::nullopt;
    return value == 1;
}

bool Reachability::IsNetworkAvailable() {
    if (auto forced = Override()) return *forced;
    return AnyInterface([](const ifaddrs& ifa) {
        unsigned flags = ifa.ifa_flags;
        return (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    });
}

bool Reachability::IsLocalHost(std::string_view host) {
    if (host.empty()) return false;
    if (host == "localhost" || EndsWith(host, ".localhost")) return true;
    std::string text(host);
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127) return true;
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6)) return true;
    return AnyInterface([&](const ifaddrs& ifa) { return SameAddress(ifa.ifa_addr, text); });
}

bool Reachability::IsReachable(std::string_view host) {
    // The override wins even over localhost, so a forced false also makes local servers
    // unreachable.
    if (auto forced = Override()) return *forced;
    return IsLocalHost(host) || IsNetworkAvailable();
}

}  // namespace engine::net
