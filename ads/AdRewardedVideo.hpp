#pragma once
// AdRewardedVideo: the one rewarded-video placement. The first one made
// registers itself as `instance`; a later one destroys its own object.
//
// After Subscribe it keeps `rewardedVideoAvailability` as the SDK last
// reported it; each change goes to the open screen's checker (the one that
// registered itself last, held as a Ref so a closed screen's checker is never
// reached), then runs onRewardReadyEvent or onRewardNotReadyEvent. A reward
// earned runs onAdToProvideEvent, where the reward buttons of the screens have
// subscribed. It passes the app's pause and resume to the SDK.
#include "ads/AdInitializer.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Statics.hpp"

namespace Project::Ad {
class AdRewardedVideoAvailabilityChecker;
}

namespace Assets::Scripts::Ads {

class AdRewardedVideo : public AdInitializer {
public:
    static inline AdRewardedVideo* instance = nullptr;

    bool rewardedVideoAvailability = false;
    engine::Ref<Project::Ad::AdRewardedVideoAvailabilityChecker> adRewardedVideoAvailabilityChecker;
    engine::Event<> onAdToProvideEvent;
    engine::Event<> onRewardReadyEvent;
    engine::Event<> onRewardNotReadyEvent;

    void Subscribe();
    // Shows a video if the SDK has one (and zeroes the interstitial counter); else nothing.
    void ShowAdRewardedVideo();
    bool GetRewardedVideoAvailabilityStatus() const { return rewardedVideoAvailability; }

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void OnAvailabilityChanged(bool available);

    static inline engine::StaticReset reset_{[] { instance = nullptr; }};
};

}  // namespace Assets::Scripts::Ads
