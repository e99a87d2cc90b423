#pragma once
// The adverts' registration. RegisterAdsScenes builds, once, the adverts' own
// object "Ads" in the persistent scene (start-up, banner, interstitial,
// rewarded video and the advert panel), beside the app root and not under it,
// so the long-pause restart, which rebuilds the app root, keeps one of each.
// It fills the hooks: app::AppHooks::IsRewardedVideoReady answers the
// rewarded video's availability, and app::AppHooks::AddRewardedVideoButton puts a
// scene's button behind a video. And it adds the hub's video button to
// "MainScreen" (MainCanvas/AdsVideoButton, with its Status line and Loading
// marker), whose reward is the server's advert credit.
#include <functional>

namespace engine {
class Button;
class Scene;
}  // namespace engine

namespace Project::Ad {

// The application key of the ad network (scene data of the start-up object).
inline constexpr const char* kAppKey = "0ca51f1e7";

// The "Ads" object with its components, into `scene`.
void BuildAdsRoot(engine::Scene& scene);
// The hub's video button, into a "MainScreen" being built.
void BuildHubPlacement(engine::Scene& scene);
// What app::AppHooks::AddRewardedVideoButton does once filled.
bool AddRewardedVideoButton(engine::Button& button, std::function<void()> rewards);

}  // namespace Project::Ad

void RegisterAdsScenes();
