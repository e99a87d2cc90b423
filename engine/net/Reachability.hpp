#pragma once
// Reachability: whether the network can be used, as the app and the web
// requests see it.
//
// A setting decides when set (tests switch the network off and on with it).
// Otherwise the desktop check: the network is available when a non-loopback
// interface is up; a host on this machine (loopback or one of its own
// addresses) is always reachable, so a local server works with no network.
#include <optional>
#include <string_view>

namespace engine::net {

class Reachability {
public:
    static void SetOverride(std::optional<bool> reachable);
    static std::optional<bool> Override();

    static bool IsNetworkAvailable();
    static bool IsReachable(std::string_view host);
    static bool IsLocalHost(std::string_view host);
};

}  // namespace engine::net
