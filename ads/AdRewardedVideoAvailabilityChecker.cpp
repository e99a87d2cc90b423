/*
 * Applies the video availability to a screen's buttons, both when the rewarded video reports a
 * change and once from Start. OnEnable and OnDisable maintain the registration through which those
 * reports arrive, and UpdateButtonsStatus works through SetButtonLive, which sets clickability and
 * tween together.
 */
#include "ads/AdRewardedVideoAvailabilityChecker.hpp"

#include "ads/AdRewardedVideo.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/AdsSdk.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "ui/TweenAnimation.hpp"

namespace Project::Ad {

using Assets::Scripts::Ads::AdRewardedVideo;
using Project::Utilities::Tweens::TweenAnimation;

void AdRewardedVideoAvailabilityChecker::SetButtonLive(engine::Button& button, bool on) {
    button.interactable = on;
    auto* tween = button.gameObject().GetComponent<TweenAnimation>();
    if (!tween) return;
    if (on) {
        // Built on first use and then kept, so repeated updates do not stack tweens.
        if (!tween->HasTween()) tween->CreateTween();
        tween->PlayForward();
    } else {
        tween->Rewind();
    }
}

void AdRewardedVideoAvailabilityChecker::UpdateButtonsStatus(bool available) {
    hasAd = available;
    for (auto& ref : buttons)
        if (auto* button = ref.Get()) SetButtonLive(*button, hasAd);

    if (auto* button = instantiatedButton.Get()) {
        SetButtonLive(*button, hasAd);
        if (auto* label = instantiatedLabel.Get()) label->color = hasAd ? hasAdColor : hasNoAdColor;
    }

    auto* claim = dictionaryClaimButton.Get();
    auto* multiply = dictionaryMultyButton.Get();
    // The pair needs both buttons and a tween on the multiply one; otherwise the multiply button
    // is left as it was.
    if (claim && multiply && multiply->gameObject().GetComponent<TweenAnimation>())
        SetButtonLive(*multiply, hasAd && claim->gameObject().activeSelf());

    if (!hasAd) hasAd = engine::Ads::Sdk().IsRewardedVideoAvailable();
}

void AdRewardedVideoAvailabilityChecker::OnEnable() {
    if (AdRewardedVideo::instance)
        AdRewardedVideo::instance->adRewardedVideoAvailabilityChecker = this;
}

void AdRewardedVideoAvailabilityChecker::OnDisable() {
    // Another screen's checker may have registered before this one is disabled, so only our own
    // entry is cleared.
    if (AdRewardedVideo::instance &&
        AdRewardedVideo::instance->adRewardedVideoAvailabilityChecker.Get() == this)
        AdRewardedVideo::instance->adRewardedVideoAvailabilityChecker.Reset();
}

void AdRewardedVideoAvailabilityChecker::Start() {
    if (gameObject().GetComponent<engine::Button>()) {
        // The colours must be ready before the update below uses them: an opaque white label gives
        // white for available and white at alpha 0.5 for not available.
        if (auto* label = instantiatedLabel.Get()) hasAdColor = label->color;
        hasNoAdColor = hasAdColor;
        hasNoAdColor.a = 0.5f;
    }
    UpdateButtonsStatus(engine::Ads::Sdk().IsRewardedVideoAvailable());
}

}  // namespace Project::Ad
