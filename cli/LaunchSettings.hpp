#pragma once
// LaunchSettings: what the `casino` program knows when it registers the game
// folders' scenes (the server to talk to, where files go, the seed). The
// program's own: game folders never see it; cli/GameScenes.cpp hands each
// folder the plain values it reads.
#include <cstdint>
#include <optional>
#include <string>

struct LaunchSettings {
    // The one game server, read once from --server or the embedded one's
    // address; both empty when none is available.
    std::string serverUrl;          // scheme://host[:port]
    std::string serverUrlWithPort;  // scheme://host:port
    bool embeddedServer = false;
    std::string dataDir;  // preferences and the embedded server's database
    std::optional<uint64_t> seed;
    bool headless = false;
    std::string startScene;  // --scene; empty: the game's own start scene
};
