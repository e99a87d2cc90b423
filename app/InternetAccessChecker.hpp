#pragma once
// Small network checks.
//
// InternetAccessChecker.CheckAccessInternet(callback) clears its error label,
// notes the time and tells the callback whether the device has a network.
//
// Project::Ad::OnButtonInternetChecker is the status line beside a
// rewarded-video button: on every physics step it combines the network state
// with the video availability (a hook the adverts set; empty means no video)
// and shows a loading marker and one of three scene texts.
#include <functional>
#include <string>

#include "engine/core/Component.hpp"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace app {

class InternetAccessChecker : public engine::Component {
public:
    engine::Text* errorText = nullptr;
    std::string url;  // kept for the scene; the check does not use it
    double startPing = 0;

    void CheckAccessInternet(const std::function<void(bool)>& callback);

    // The device's network as the app sees it (the game server on this
    // machine counts as reachable).
    static bool IsNetworkAvailable();
};

}  // namespace app

namespace Project::Ad {

class OnButtonInternetChecker : public engine::Component {
public:
    enum class ButtonStatus {
        NoConnectionNoVideo = 0,
        NoConnectionLoadedVideo = 1,
        AvailableConnectionNoVideo = 2,
        AvailableConnectionLoadedVideo = 3,
    };

    engine::Text* label = nullptr;
    engine::GameObject* loadingObject = nullptr;
    engine::Button* rewardButton = nullptr;
    std::string connectionAvailableText;
    std::string connectionIsNotAvailableText;
    std::string connectionAvailableVideoLoadingText;
    bool isVideoReady = false;
    ButtonStatus status = ButtonStatus::NoConnectionNoVideo;

    void TryChangeRewardVideoStatus();
    static ButtonStatus StatusOf(bool network, bool video, bool buttonInteractable);

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace Project::Ad
