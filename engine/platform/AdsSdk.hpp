#pragma once
// AdsSdk: the mobile advertising SDK as the game uses it, and Ads, which
// holds the one in use (a SimulatedAdsSdk unless something else is set).
//
// Requests return at once; the network answers later through the
// notification lists below, always on the frame-loop thread at the start of
// a frame, never inside the request. A rewarded video that is shown reports
// opened, availability false, started, then (watched to the end) ended,
// rewarded with its placement, closed; a skipped one only closed; a video
// that cannot be shown reports showFailed. Runtime::Reset puts a fresh
// simulated SDK in place (the notification lists start empty).
#include <memory>
#include <string>

#include "engine/core/Event.hpp"

namespace engine {

class SimulatedAdsSdk;

struct AdError {
    int code = 0;
    std::string description{};
};

struct AdPlacement {
    std::string name{};
    std::string rewardName{};
    int rewardAmount = 0;
};

enum class BannerSize { Banner, Large, Rectangle, Smart };
enum class BannerPosition { Top, Bottom };

class AdsSdk {
public:
    virtual ~AdsSdk() = default;

    virtual void Initialize(const std::string& appKey) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ValidateIntegration() = 0;
    virtual void SetMetaData(const std::string& key, const std::string& value) = 0;
    virtual void OnApplicationPause(bool paused) = 0;

    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial(const std::string& placement = {}) = 0;

    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo(const std::string& placement = {}) = 0;

    Event<> bannerLoaded;
    Event<const AdError&> bannerLoadFailed;
    Event<> bannerClicked;
    Event<> bannerScreenPresented;
    Event<> bannerScreenDismissed;
    Event<> bannerLeftApplication;

    Event<> interstitialReady;
    Event<const AdError&> interstitialLoadFailed;
    Event<> interstitialOpened;
    Event<> interstitialShowSucceeded;
    Event<const AdError&> interstitialShowFailed;
    Event<> interstitialClicked;
    Event<> interstitialClosed;

    Event<bool> rewardedVideoAvailabilityChanged;
    Event<> rewardedVideoOpened;
    Event<> rewardedVideoStarted;
    Event<> rewardedVideoEnded;
    Event<const AdPlacement&> rewardedVideoRewarded;
    Event<const AdError&> rewardedVideoShowFailed;
    Event<const AdPlacement&> rewardedVideoClicked;
    Event<> rewardedVideoClosed;
};

class Ads {
public:
    static AdsSdk& Sdk();
    // nullptr puts a fresh simulated SDK in place.
    static void SetSdk(std::unique_ptr<AdsSdk> sdk);
    // The SDK in use when it is the simulated one (tests switch it), else nullptr.
    static SimulatedAdsSdk* Simulated();
};

}  // namespace engine
