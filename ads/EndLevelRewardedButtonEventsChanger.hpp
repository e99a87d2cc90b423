#pragma once
// EndLevelRewardedButtonEventsChanger: pays one button's reward for a watched
// rewarded video. SubscribeToAd puts its InvokePreviousEvents on the video's
// reward list; SubscribeChestToAd does the same and shows a video (nothing
// is shown when none is available, and the subscription waits for a later
// reward). InvokePreviousEvents runs `adEvents` (scene data) and takes itself
// off the list, so each subscription pays once; a button subscribed twice
// before a reward still pays once. Destroyed with its screen, it takes its
// subscription with it, so a reward that comes after pays nothing here.
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"

namespace Assets::Scripts::Ads {
class AdRewardedVideo;
}

namespace Project::Ad {

class EndLevelRewardedButtonEventsChanger : public engine::Component {
public:
    engine::Ref<Assets::Scripts::Ads::AdRewardedVideo> adRewardedVideo;
    engine::ActionList adEvents;

    void SubscribeToAd();
    void SubscribeChestToAd();
    void InvokePreviousEvents();
    bool IsSubscribed() const;

    void Start() override;
    void OnDestroy() override;

private:
    Assets::Scripts::Ads::AdRewardedVideo* Video();
    engine::HandlerKey Key() const { return {this, "InvokePreviousEvents"}; }
};

}  // namespace Project::Ad
