/*
 * Answers whether there is a network and combines that with the video state into a status, which
 * picks a label text and shows or hides a loading marker. IsNetworkAvailable is shared by the
 * callback check and the button's step update. Start saves the label's own text, because
 * FixedUpdate later overwrites the label and needs that text to put it back.
 */
#include "app/InternetAccessChecker.hpp"

#include "app/AppHooks.hpp"
#include "app/JSonWorker.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/net/Reachability.hpp"
#include "engine/net/Url.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"

namespace app {

bool InternetAccessChecker::IsNetworkAvailable() {
    // With a server address set, what counts is whether that host is reachable; the general
    // network check is only the fallback.
    if (JSonWorker::instance && !JSonWorker::instance->serverURL.empty())
        return engine::net::Reachability::IsReachable(
            engine::net::HostOf(JSonWorker::instance->serverURL));
    return engine::net::Reachability::IsNetworkAvailable();
}

void InternetAccessChecker::CheckAccessInternet(const std::function<void(bool)>& callback) {
    if (errorText) errorText->text.clear();
    startPing = engine::Time::RealTime();
    if (callback) callback(IsNetworkAvailable());
}

}  // namespace app

namespace Project::Ad {

OnButtonInternetChecker::ButtonStatus OnButtonInternetChecker::StatusOf(bool network, bool video,
                                                                        bool buttonInteractable) {
    if (!network)
        return video ? ButtonStatus::NoConnectionLoadedVideo : ButtonStatus::NoConnectionNoVideo;
    // An interactable button counts as a loaded video, so video false with the button enabled
    // still gives AvailableConnectionLoadedVideo. Offline, the button state is ignored.
    if (video || buttonInteractable) return ButtonStatus::AvailableConnectionLoadedVideo;
    return ButtonStatus::AvailableConnectionNoVideo;
}

void OnButtonInternetChecker::Start() {
    if (label) connectionAvailableText = label->text;
}

void OnButtonInternetChecker::TryChangeRewardVideoStatus() {
    if (!isVideoReady) isVideoReady = app::AppHooks::IsRewardedVideoReady();
}

void OnButtonInternetChecker::FixedUpdate() {
    // Assigned afresh, so the flag can fall back to false here; TryChangeRewardVideoStatus can
    // only raise it.
    isVideoReady = app::AppHooks::IsRewardedVideoReady();
    bool interactable = rewardButton && rewardButton->interactable;
    status = StatusOf(app::InternetAccessChecker::IsNetworkAvailable(), isVideoReady, interactable);
    bool loadingShown = status == ButtonStatus::NoConnectionNoVideo ||
                        status == ButtonStatus::AvailableConnectionNoVideo;
    if (loadingObject) loadingObject->SetActive(loadingShown);
    if (!label) return;
    switch (status) {
        case ButtonStatus::NoConnectionNoVideo:
            label->text = connectionIsNotAvailableText;
            break;
        case ButtonStatus::AvailableConnectionNoVideo:
            label->text = connectionAvailableVideoLoadingText;
            break;
        default:
            label->text = connectionAvailableText;
            break;
    }
}

}  // namespace Project::Ad
