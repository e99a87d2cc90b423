/*
 * Runs a button's stored rewards when a video's reward arrives, by way of a one-time subscription
 * to the rewarded video's event. A click subscribes and then asks for the video; the reward runs
 * `adEvents` and removes the subscription, so the next reward needs a new click.
 */
#include "ads/EndLevelRewardedButtonEventsChanger.hpp"

#include "ads/AdRewardedVideo.hpp"

namespace Project::Ad {

using Assets::Scripts::Ads::AdRewardedVideo;

AdRewardedVideo* EndLevelRewardedButtonEventsChanger::Video() {
    if (!adRewardedVideo) adRewardedVideo = AdRewardedVideo::instance;
    return adRewardedVideo.Get();
}

void EndLevelRewardedButtonEventsChanger::Start() {
    Video();
}

void EndLevelRewardedButtonEventsChanger::SubscribeToAd() {
    auto* video = Video();
    // Two clicks before a reward still leave one subscription, so the rewards run once.
    if (!video || video->onAdToProvideEvent.Contains(Key())) return;
    video->onAdToProvideEvent.Add(Key(), [this] { InvokePreviousEvents(); });
}

void EndLevelRewardedButtonEventsChanger::SubscribeChestToAd() {
    SubscribeToAd();
    if (auto* video = Video()) video->ShowAdRewardedVideo();
}

void EndLevelRewardedButtonEventsChanger::InvokePreviousEvents() {
    adEvents();
    if (auto* video = adRewardedVideo.Get()) video->onAdToProvideEvent.Remove(Key());
}

bool EndLevelRewardedButtonEventsChanger::IsSubscribed() const {
    auto* video = adRewardedVideo.Get();
    return video && video->onAdToProvideEvent.Contains(Key());
}

void EndLevelRewardedButtonEventsChanger::OnDestroy() {
    // The subscribed handler captures `this`, so it must not outlast the component.
    if (auto* video = adRewardedVideo.Get()) video->onAdToProvideEvent.Remove(Key());
}

}  // namespace Project::Ad
