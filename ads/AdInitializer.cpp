/*
 * Runs the start-up of the adverts and tracks which SDK holds a component's handlers. Start brings
 * the SDK up, then subscribes the registered advert components; banner and interstitial are
 * subscribed before their load is requested, so its outcome reaches the handlers. SubscribedSdk
 * records the SDK for a subclass's Subscribe, and Unsubscribe uses that record to remove them.
 */
#include "ads/AdInitializer.hpp"

#include "ads/AdBanner.hpp"
#include "ads/AdInterstitial.hpp"
#include "ads/AdMobSettingsProvider.hpp"
#include "ads/AdRewardedVideo.hpp"
#include "engine/platform/AdsSdk.hpp"

namespace Assets::Scripts::Ads {
namespace {

// Covers the lists of all three advert kinds, so one function serves each subclass. A list that a
// Subscribe newly adds to needs its line here, or the handler outlives its component.
void DropOwner(engine::AdsSdk& sdk, const void* owner) {
    sdk.bannerLoaded.RemoveOwner(owner);
    sdk.bannerLoadFailed.RemoveOwner(owner);
    sdk.bannerClicked.RemoveOwner(owner);
    sdk.bannerScreenPresented.RemoveOwner(owner);
    sdk.bannerScreenDismissed.RemoveOwner(owner);
    sdk.bannerLeftApplication.RemoveOwner(owner);
    sdk.interstitialReady.RemoveOwner(owner);
    sdk.interstitialLoadFailed.RemoveOwner(owner);
    sdk.interstitialOpened.RemoveOwner(owner);
    sdk.interstitialShowSucceeded.RemoveOwner(owner);
    sdk.interstitialShowFailed.RemoveOwner(owner);
    sdk.interstitialClicked.RemoveOwner(owner);
    sdk.interstitialClosed.RemoveOwner(owner);
    sdk.rewardedVideoAvailabilityChanged.RemoveOwner(owner);
    sdk.rewardedVideoOpened.RemoveOwner(owner);
    sdk.rewardedVideoStarted.RemoveOwner(owner);
    sdk.rewardedVideoEnded.RemoveOwner(owner);
    sdk.rewardedVideoRewarded.RemoveOwner(owner);
    sdk.rewardedVideoShowFailed.RemoveOwner(owner);
    sdk.rewardedVideoClicked.RemoveOwner(owner);
    sdk.rewardedVideoClosed.RemoveOwner(owner);
}

}  // namespace

engine::AdsSdk& AdInitializer::SubscribedSdk() {
    auto& sdk = engine::Ads::Sdk();
    if (sdk_ && sdk_ != &sdk) sdk_ = nullptr;  // the old SDK is gone, and its lists with it
    sdk_ = &sdk;
    return sdk;
}

void AdInitializer::Unsubscribe() {
    // Null means no handlers are recorded, as for AdInitializeProvider, which does not call
    // SubscribedSdk.
    if (!sdk_) return;
    // A replaced SDK took its lists with it; only the one in use still holds our handlers.
    if (sdk_ == &engine::Ads::Sdk()) DropOwner(*sdk_, this);
    sdk_ = nullptr;
}

void AdInitializeProvider::Start() {
    auto& sdk = engine::Ads::Sdk();
    sdk.Initialize(appKey);
    sdk.ValidateIntegration();
    if (settingProvider) settingProvider->ProvideRules();

    // `instance` is set in the component's Awake; one still null here is skipped and gets no
    // handlers from this call.
    if (AdRewardedVideo::instance) AdRewardedVideo::instance->Subscribe();
    if (AdBanner::instance) {
        AdBanner::instance->Subscribe();
        AdBanner::instance->LoadAndHideBottomBanner();
    }
    if (AdInterstitial::instance) {
        AdInterstitial::instance->Subscribe();
        AdInterstitial::instance->LoadAdInterstitial();
    }
}

}  // namespace Assets::Scripts::Ads
