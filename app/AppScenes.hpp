#pragma once
// AppScenes: the builders of the app shell's scenes and of the persistent root.
//
// The persistent root ("AppRoot", in the persistent scene) holds the scene
// loader with the input dispatcher and the loading overlay, the session
// client, the message window and the music controller. "SplashScreen" holds
// the login panel and builds a new root when there is none or the old one is
// being torn down by the long-pause restart. "MainScreen" shows the player's
// name, coins and calories.
//
// The program calls RegisterAppScenes once before the first frame; it sets
// the scene registry's entry (engine::SceneManager::GetEntry), whose
// buildPersistentRoot the program runs before it opens the startScene.
#include <optional>
#include <string>

namespace engine {
class Scene;
}

namespace app {

// The plain values the app shell reads, filled by the program from its own
// settings; the server address comes already read (no trailing slash).
struct AppSettings {
    std::string serverURL;              // scheme://host[:port]
    std::string serverURLwithPort;      // scheme://host:port
    std::optional<int> requestTimeOut;  // seconds; none: the session client's default
    std::string dataDir;                // preferences.json goes here; empty: the store's default
};

inline constexpr const char* kSplashScreen = "SplashScreen";
inline constexpr const char* kMainScreen = "MainScreen";

// Scene data texts of the message window.
inline constexpr const char* kNoInternetText =
    "No internet connection. Please check your network and try again.";
inline constexpr const char* kNoServerText =
    "The game server is not answering right now. Please try again in a moment.";

void RegisterAppScenes(const AppSettings& settings);

// Builds the persistent root into `scene` (the persistent scene at start-up,
// the splash scene after a restart; the message window moves it to the
// persistent scene when enabled).
void BuildPersistentRoot(engine::Scene& scene, const AppSettings& settings);

}  // namespace app
