#pragma once
// LaunchSettings: what the `casino` program hands to the game folders when it
// registers their scenes (the server to talk to, where files go, the seed).
// A plain struct with no engine or CLI dependency, so any game folder can
// include it without linking the program.
//
// A game folder exposes one registration function that the program calls
// before the first frame, e.g.
//   void RegisterBlackJackScene();
//   app::GameEntry app::RegisterAppScenes(const LaunchSettings& settings);
// The folder that owns the persistent root (app) returns a GameEntry: the
// scene opened when no --scene is given, and the builder of the objects that
// survive scene changes, run once before that first scene.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct LaunchSettings {
    std::string serverUrl;  // "http://127.0.0.1:PORT"; empty: no game server available
    bool embeddedServer = false;
    std::string dataDir;  // preferences and the embedded server's database
    std::optional<uint64_t> seed;
    bool headless = false;
    std::string startScene;  // --scene; empty: the game's own start scene
};

struct GameEntry {
    std::string startScene;
    std::function<void()> buildPersistentRoot;
};
