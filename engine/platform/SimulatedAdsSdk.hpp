#pragma once
// SimulatedAdsSdk: the desktop stand-in for the advertising SDK, a pretend
// ad network with switches for tests.
//
// Loads answer after settings().loadDelay seconds of real time (or game time,
// so a paused game holds them); "fill" decides whether a load brings an
// advert. Rewarded videos load by themselves once the SDK is initialised and
// again after each show; availability notifications report each change (the
// first load's result always). A shown video plays settings().videoLength
// seconds and ends as settings().outcome says: watched (rewarded), skipped
// (closed without reward) or failed to show; ShowSecondsLeft tells how long
// the advert on show still runs and EndShowEarly closes it at once, as the
// player's close button does (closed, no reward). An application key must be
// 9 hexadecimal characters; any other is refused like a missing one, and the
// SDK stays uninitialised. Every request is written to
// calls() ("Initialize", "SetMetaData AdMob_TFCD=false", "ShowRewardedVideo
// Chest", ...); the application key is kept but never written there.
// Timers run at the start of each frame (Runtime::frameStarted).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/AdsSdk.hpp"

namespace engine {

enum class AdShowOutcome { Complete, Skip, Fail };
enum class AdClock { Real, Game };
enum class BannerState { None, Loading, Loaded };

struct SimulatedAdsSettings {
    bool videoFill = true;
    bool interstitialFill = true;
    bool bannerFill = true;
    double loadDelay = 1.0;
    double videoLength = 3.0;
    AdClock clock = AdClock::Real;
    AdShowOutcome outcome = AdShowOutcome::Complete;
    std::string rewardName = "Reward";
    int rewardAmount = 1;
};

class SimulatedAdsSdk final : public AdsSdk {
public:
    static constexpr int kNoFill = 509;
    static constexpr int kNotInitialised = 508;
    static constexpr int kShowFailed = 520;

    SimulatedAdsSdk();
    explicit SimulatedAdsSdk(SimulatedAdsSettings settings);
    ~SimulatedAdsSdk() override;
    SimulatedAdsSdk(const SimulatedAdsSdk&) = delete;
    SimulatedAdsSdk& operator=(const SimulatedAdsSdk&) = delete;

    SimulatedAdsSettings& settings() { return settings_; }
    // Switches rewarded-video fill; availability follows (a new advert after the load delay).
    void SetVideoFill(bool fill);
    // Switches every fill at once (video, interstitial, banner): a network with adverts or none.
    void SetFill(bool fill);

    // Seconds until the advert on show (video or interstitial) ends; 0 when none is shown.
    double ShowSecondsLeft() const;
    // Closes the advert on show now, without its reward; nothing happens when none is shown.
    void EndShowEarly();
    static bool IsValidAppKey(const std::string& appKey);

    const std::vector<std::string>& calls() const { return calls_; }
    std::optional<std::string> metaData(const std::string& key) const;
    const std::string& appKey() const { return appKey_; }
    BannerState bannerState() const { return bannerState_; }
    bool IsBannerShown() const { return bannerState_ == BannerState::Loaded && !bannerHidden_; }
    bool IsShowing() const { return showingVideo_ || showingInterstitial_; }
    bool paused() const { return paused_; }
    size_t pendingAnswers() const { return timers_.size(); }

    void Initialize(const std::string& appKey) override;
    bool IsInitialized() const override { return initialized_; }
    void ValidateIntegration() override;
    void SetMetaData(const std::string& key, const std::string& value) override;
    void OnApplicationPause(bool paused) override;

    void LoadBanner(BannerSize size, BannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;

    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitialReady_; }
    void ShowInterstitial(const std::string& placement = {}) override;

    bool IsRewardedVideoAvailable() const override { return videoAvailable_; }
    void ShowRewardedVideo(const std::string& placement = {}) override;

private:
    struct Timer {
        double due;
        AdClock clock;
        uint64_t order;
        std::function<void()> action;
    };

    void After(double seconds, std::function<void()> action);
    void Tick();
    void LoadVideo();
    void ReportVideo(bool available);
    uint64_t BeginShow();
    bool RequireInit(const char* what);

    SimulatedAdsSettings settings_;
    std::vector<Timer> timers_;
    uint64_t nextOrder_ = 0;
    std::vector<std::string> calls_;
    std::map<std::string, std::string> metaData_;
    std::string appKey_;
    bool initialized_ = false;
    bool paused_ = false;

    bool videoAvailable_ = false;
    bool videoReported_ = false;
    bool videoLoading_ = false;
    bool showingVideo_ = false;

    bool interstitialReady_ = false;
    bool interstitialLoading_ = false;
    bool showingInterstitial_ = false;

    // The advert on show: when it ends, and which show it is (an early end
    // makes the pending end of that show do nothing).
    double showEnd_ = 0;
    AdClock showClock_ = AdClock::Real;
    uint64_t show_ = 0;

    BannerState bannerState_ = BannerState::None;
    bool bannerHidden_ = false;
    uint64_t bannerRequest_ = 0;
};

}  // namespace engine
