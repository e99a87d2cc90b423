/*
 * Plays the part of an ad network with a queue of timed actions. Requests change state and queue
 * their notifications through After; Tick, hooked to the start of the frame, fires those that are
 * due, so even an answer without delay waits for a later Tick. Rewarded videos load by themselves
 * after Initialize and after a show closes, while banners and interstitials load on request.
 * Counters for banner loads and shows let a queued action notice that it has been overtaken and do
 * nothing.
 */
#include "engine/platform/SimulatedAdsSdk.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"

namespace engine {
namespace {

double Now(AdClock clock) {
    return clock == AdClock::Game ? Time::GameTime() : Time::FrameRealTime();
}

const char* Name(BannerSize size) {
    switch (size) {
        case BannerSize::Large:
            return "Large";
        case BannerSize::Rectangle:
            return "Rectangle";
        case BannerSize::Smart:
            return "Smart";
        default:
            return "Banner";
    }
}

const AdError kNoAd{SimulatedAdsSdk::kNoFill, "No ads to show"};
const AdError kNoInit{SimulatedAdsSdk::kNotInitialised, "The SDK is not initialised"};
const AdError kCannotShow{SimulatedAdsSdk::kShowFailed, "The advert failed to show"};

}  // namespace

SimulatedAdsSdk::SimulatedAdsSdk() : SimulatedAdsSdk(SimulatedAdsSettings{}) {}

SimulatedAdsSdk::SimulatedAdsSdk(SimulatedAdsSettings settings) : settings_(std::move(settings)) {
    Runtime::frameStarted.Add(HandlerKey{this, "ads-network"}, [this] { Tick(); });
}

SimulatedAdsSdk::~SimulatedAdsSdk() {
    // The handler captures this, so it must not outlive the object; notifications still queued go
    // with the object and are not delivered.
    Runtime::frameStarted.Remove(HandlerKey{this, "ads-network"});
}

void SimulatedAdsSdk::After(double seconds, std::function<void()> action) {
    AdClock clock = settings_.clock;
    timers_.push_back(
        {Now(clock) + std::max(0.0, seconds), clock, nextOrder_++, std::move(action)});
}

void SimulatedAdsSdk::Tick() {
    std::vector<Timer> due;
    // Due timers are moved out before any of them runs, because actions call After and would
    // otherwise change timers_ during the walk. A timer added by an action waits for the next
    // Tick, even with zero delay.
    std::erase_if(timers_, [&](Timer& t) {
        if (t.due > Now(t.clock)) return false;
        due.push_back(std::move(t));
        return true;
    });
    // At equal due times the one queued first wins; with a videoLength of 0 this still puts opened
    // before closed.
    std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& t : due) t.action();
}

bool SimulatedAdsSdk::RequireInit(const char* what) {
    if (initialized_) return true;
    Log::Warning(std::string("Ads: ") + what + " before Initialize");
    return false;
}

void SimulatedAdsSdk::Initialize(const std::string& appKey) {
    calls_.push_back("Initialize");
    if (initialized_) {
        Log::Warning("Ads: Initialize called again; the first application key stays");
        return;
    }
    // A refused key leaves initialized_ false, so a later call with a valid key still works.
    if (!IsValidAppKey(appKey)) {
        Log::Warning("Ads: Initialize needs an application key of 9 hexadecimal characters");
        return;
    }
    appKey_ = appKey;
    initialized_ = true;
    LoadVideo();
}

bool SimulatedAdsSdk::IsValidAppKey(const std::string& appKey) {
    return appKey.size() == 9 && std::all_of(appKey.begin(), appKey.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

void SimulatedAdsSdk::ValidateIntegration() {
    calls_.push_back("ValidateIntegration");
    Log::Info("Ads: simulated ad network, integration valid");
}

void SimulatedAdsSdk::SetMetaData(const std::string& key, const std::string& value) {
    calls_.push_back("SetMetaData " + key + "=" + value);
    metaData_[key] = value;
}

std::optional<std::string> SimulatedAdsSdk::metaData(const std::string& key) const {
    auto it = metaData_.find(key);
    if (it == metaData_.end()) return std::nullopt;
    return it->second;
}

void SimulatedAdsSdk::OnApplicationPause(bool paused) {
    calls_.push_back(paused ? "OnApplicationPause true" : "OnApplicationPause false");
    paused_ = paused;
}

// ------------------------------------------------------------------ banner

void SimulatedAdsSdk::LoadBanner(BannerSize size, BannerPosition position) {
    calls_.push_back(std::string("LoadBanner ") + Name(size) +
                     (position == BannerPosition::Top ? " Top" : " Bottom"));
    if (!RequireInit("LoadBanner")) {
        After(0, [this] { bannerLoadFailed(kNoInit); });
        return;
    }
    bannerState_ = BannerState::Loading;
    // A newer load makes older ones stale: after two quick calls the timers hold 1 and 2, the
    // first sees the counter at 2 and returns, and one result is reported.
    uint64_t request = ++bannerRequest_;
    After(settings_.loadDelay, [this, request] {
        if (request != bannerRequest_) return;  // destroyed or reloaded meanwhile
        if (settings_.bannerFill) {
            bannerState_ = BannerState::Loaded;
            bannerLoaded();
        } else {
            bannerState_ = BannerState::None;
            bannerLoadFailed(kNoAd);
        }
    });
}

void SimulatedAdsSdk::DisplayBanner() {
    calls_.push_back("DisplayBanner");
    bannerHidden_ = false;
}

void SimulatedAdsSdk::HideBanner() {
    calls_.push_back("HideBanner");
    bannerHidden_ = true;
}

void SimulatedAdsSdk::DestroyBanner() {
    calls_.push_back("DestroyBanner");
    ++bannerRequest_;
    bannerState_ = BannerState::None;
    bannerHidden_ = false;
}

// ------------------------------------------------------------ interstitial

void SimulatedAdsSdk::LoadInterstitial() {
    calls_.push_back("LoadInterstitial");
    if (!RequireInit("LoadInterstitial")) {
        After(0, [this] { interstitialLoadFailed(kNoInit); });
        return;
    }
    // A repeated request is dropped without a notification of its own. The next interstitial can
    // already load while one is on show, as showing clears interstitialReady_.
    if (interstitialLoading_ || interstitialReady_) return;
    interstitialLoading_ = true;
    After(settings_.loadDelay, [this] {
        interstitialLoading_ = false;
        if (settings_.interstitialFill) {
            interstitialReady_ = true;
            interstitialReady();
        } else {
            interstitialLoadFailed(kNoAd);
        }
    });
}

void SimulatedAdsSdk::ShowInterstitial(const std::string& placement) {
    calls_.push_back("ShowInterstitial" + (placement.empty() ? "" : " " + placement));
    if (!interstitialReady_ || showingInterstitial_) {
        After(0, [this] { interstitialShowFailed(kNoAd); });
        return;
    }
    // Checked before the advert is used up, so a simulated failure leaves it ready for another
    // attempt.
    if (settings_.outcome == AdShowOutcome::Fail) {
        After(0, [this] { interstitialShowFailed(kCannotShow); });
        return;
    }
    interstitialReady_ = false;
    showingInterstitial_ = true;
    uint64_t show = BeginShow();
    After(0, [this] {
        interstitialOpened();
        interstitialShowSucceeded();
    });
    After(settings_.videoLength, [this, show] {
        if (show != show_) return;  // ended early
        showingInterstitial_ = false;
        interstitialClosed();
    });
}

// ---------------------------------------------------------- rewarded video

void SimulatedAdsSdk::ReportVideo(bool available) {
    // The first report goes out even when it is false; after that only changes do, so repeated
    // loads without fill stay silent.
    bool changed = !videoReported_ || available != videoAvailable_;
    videoAvailable_ = available;
    videoReported_ = true;
    if (changed) rewardedVideoAvailabilityChanged(available);
}

void SimulatedAdsSdk::LoadVideo() {
    if (!initialized_ || videoLoading_ || videoAvailable_ || showingVideo_) return;
    videoLoading_ = true;
    After(settings_.loadDelay, [this] {
        videoLoading_ = false;
        // No retry is queued after a load without fill; SetVideoFill(true) starts the next one.
        if (!showingVideo_) ReportVideo(settings_.videoFill);
    });
}

void SimulatedAdsSdk::SetFill(bool fill) {
    settings_.interstitialFill = fill;
    settings_.bannerFill = fill;
    // Goes through the setter because a video may have to be loaded or withdrawn now, while the
    // other two flags count only when a load finishes.
    SetVideoFill(fill);
}

uint64_t SimulatedAdsSdk::BeginShow() {
    // Kept so that ShowSecondsLeft reads the same clock: a videoLength of 15 started at 100 ends
    // at 115, and at 104 leaves 11.
    showClock_ = settings_.clock;
    showEnd_ = Now(showClock_) + std::max(0.0, settings_.videoLength);
    return ++show_;
}

double SimulatedAdsSdk::ShowSecondsLeft() const {
    if (!IsShowing()) return 0;
    return std::max(0.0, showEnd_ - Now(showClock_));
}

void SimulatedAdsSdk::EndShowEarly() {
    if (!IsShowing()) return;
    calls_.push_back("EndShowEarly");
    // Makes the timer waiting for the end of the show stale, so ended and rewarded are not
    // reported even for a video set to complete.
    ++show_;
    if (showingVideo_) {
        showingVideo_ = false;
        // Runs after an opened action that may still be queued, which has to mark the video
        // unavailable first: LoadVideo does nothing while videoAvailable_ is true.
        After(0, [this] {
            rewardedVideoClosed();
            LoadVideo();
        });
    }
    if (showingInterstitial_) {
        showingInterstitial_ = false;
        After(0, [this] { interstitialClosed(); });
    }
}

void SimulatedAdsSdk::SetVideoFill(bool fill) {
    settings_.videoFill = fill;
    if (fill) {
        LoadVideo();
        return;
    }
    // The conditions are checked at the Tick, as fill may have been switched back on or a show
    // begun in the meantime.
    After(0, [this] {
        if (!settings_.videoFill && videoAvailable_ && !showingVideo_) ReportVideo(false);
    });
}

void SimulatedAdsSdk::ShowRewardedVideo(const std::string& placement) {
    calls_.push_back("ShowRewardedVideo" + (placement.empty() ? "" : " " + placement));
    if (!RequireInit("ShowRewardedVideo")) {
        After(0, [this] { rewardedVideoShowFailed(kNoInit); });
        return;
    }
    if (!videoAvailable_ || showingVideo_) {
        After(0, [this] { rewardedVideoShowFailed(kNoAd); });
        return;
    }
    if (settings_.outcome == AdShowOutcome::Fail) {
        After(0, [this] { rewardedVideoShowFailed(kCannotShow); });
        return;
    }
    // Reward and outcome are fixed when the show starts, so changing the settings while it runs
    // does not alter what is reported.
    AdPlacement shown{placement.empty() ? "DefaultRewardedVideo" : placement, settings_.rewardName,
                      settings_.rewardAmount};
    bool watched = settings_.outcome == AdShowOutcome::Complete;
    // Blocks a second show at once, since videoAvailable_ stays true until the opened action runs.
    showingVideo_ = true;
    uint64_t show = BeginShow();
    After(0, [this] {
        rewardedVideoOpened();
        ReportVideo(false);  // the advert is used up
        rewardedVideoStarted();
    });
    After(settings_.videoLength, [this, shown, watched, show] {
        if (show != show_) return;  // ended early
        if (watched) {
            rewardedVideoEnded();
            rewardedVideoRewarded(shown);
        }
        showingVideo_ = false;
        rewardedVideoClosed();
        LoadVideo();
    });
}

}  // namespace engine
