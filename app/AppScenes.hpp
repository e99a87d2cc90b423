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
// The program calls RegisterAppScenes once before the first frame, runs the
// returned entry's buildPersistentRoot, then opens its startScene.
#include <string>

#include "cli/LaunchSettings.hpp"

namespace engine {
class Scene;
}

namespace app {

struct AppSettings {
    std::string serverURL;          // scheme://host[:port], no trailing slash
    std::string serverURLwithPort;  // scheme://host:port
    int requestTimeOut = 10;        // seconds
    std::string dataDir;            // preferences.json goes here; empty: the store's default
};

inline constexpr const char* kSplashScreen = "SplashScreen";
inline constexpr const char* kMainScreen = "MainScreen";

// Scene data texts of the message window.
inline constexpr const char* kNoInternetText =
    "No internet connection. Please check your network and try again.";
inline constexpr const char* kNoServerText =
    "The game server is not answering right now. Please try again in a moment.";

GameEntry RegisterAppScenes(const AppSettings& settings);
// The program's form: both base addresses name the one server it was given.
GameEntry RegisterAppScenes(const LaunchSettings& settings);

// Builds the persistent root into `scene` (the persistent scene at start-up,
// the splash scene after a restart; the message window moves it to the
// persistent scene when enabled).
void BuildPersistentRoot(engine::Scene& scene, const AppSettings& settings);

}  // namespace app
