/*
 * Relays the SDK's rewarded-video notifications to the screens: availability goes to the
 * registered checker and two events, an earned reward to the event on which the reward buttons
 * wait. A click on such a button adds its subscription first and then calls ShowAdRewardedVideo,
 * so the reward finds its handler when it arrives. Rewards hang on the rewarded notification
 * alone; ended and closed are only logged.
 */
#include "ads/AdRewardedVideo.hpp"

#include <string>

#include "ads/AdInterstitial.hpp"
#include "ads/AdRewardedVideoAvailabilityChecker.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/AdsSdk.hpp"

namespace Assets::Scripts::Ads {

using engine::HandlerKey;
using engine::Log;

void AdRewardedVideo::Awake() {
    if (instance && instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
}

void AdRewardedVideo::OnDestroy() {
    AdInitializer::OnDestroy();
    // Does not match for a duplicate destroyed by Awake, so the registered component stays
    // reachable.
    if (instance == this) instance = nullptr;
}

void AdRewardedVideo::Subscribe() {
    Unsubscribe();
    auto& sdk = SubscribedSdk();
    sdk.rewardedVideoAvailabilityChanged.Add(
        HandlerKey{this, "RewardedVideoOnAdAvailable"},
        [this](bool available) { OnAvailabilityChanged(available); });
    sdk.rewardedVideoRewarded.Add(HandlerKey{this, "RewardedVideoOnAdRewarded"},
                                  [this](const engine::AdPlacement& placement) {
                                      Log::Info("Rewarded video reward earned: " + placement.name);
                                      // Runs whoever is subscribed at this moment;
                                      // EndLevelRewardedButtonEventsChanger removes itself after
                                      // its run, so it pays once per subscription.
                                      onAdToProvideEvent();
                                  });
    sdk.rewardedVideoOpened.Add(HandlerKey{this, "RewardedVideoOnAdOpened"},
                                [] { Log::Info("Rewarded video opened"); });
    sdk.rewardedVideoStarted.Add(HandlerKey{this, "RewardedVideoOnAdStarted"},
                                 [] { Log::Info("Rewarded video started"); });
    sdk.rewardedVideoEnded.Add(HandlerKey{this, "RewardedVideoOnAdEnded"},
                               [] { Log::Info("Rewarded video ended"); });
    sdk.rewardedVideoShowFailed.Add(
        HandlerKey{this, "RewardedVideoOnAdShowFailed"}, [](const engine::AdError& error) {
            Log::Info("Rewarded video failed to show " + std::to_string(error.code) + " " +
                      error.description);
        });
    sdk.rewardedVideoClicked.Add(HandlerKey{this, "RewardedVideoOnAdClicked"},
                                 [](const engine::AdPlacement& placement) {
                                     Log::Info("Rewarded video clicked: " + placement.name);
                                 });
    sdk.rewardedVideoClosed.Add(HandlerKey{this, "RewardedVideoOnAdClosed"},
                                [] { Log::Info("Rewarded video closed"); });
}

void AdRewardedVideo::OnAvailabilityChanged(bool available) {
    // Stored before anyone is told, so a checker or event handler that asks
    // GetRewardedVideoAvailabilityStatus gets the new value.
    rewardedVideoAvailability = available;
    if (auto* checker = adRewardedVideoAvailabilityChecker.Get())
        checker->UpdateButtonsStatus(available);
    if (available)
        onRewardReadyEvent();
    else
        onRewardNotReadyEvent();
}

void AdRewardedVideo::ShowAdRewardedVideo() {
    auto& sdk = engine::Ads::Sdk();
    // Asks the SDK and not the stored flag, which only holds the last notification. With no video
    // available the interstitial counter keeps its value, as the return comes before the reset.
    if (!sdk.IsRewardedVideoAvailable()) return;
    sdk.ShowRewardedVideo();
    if (AdInterstitial::instance) AdInterstitial::instance->AdInterstitialCounter = 0;
}

void AdRewardedVideo::OnApplicationPause(bool paused) {
    engine::Ads::Sdk().OnApplicationPause(paused);
}

}  // namespace Assets::Scripts::Ads
