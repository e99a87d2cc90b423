#pragma once
// AdInterstitial: the one full-screen interstitial placement. The first one
// made registers itself as `instance`; a later one destroys its own object.
// After Subscribe, a successful show loads the next interstitial at once; the
// other notifications are logged. `AdInterstitialCounter` is zeroed whenever
// a rewarded video is shown. It passes the app's pause and resume to the SDK.
#include "ads/AdInitializer.hpp"
#include "engine/core/Statics.hpp"

namespace Assets::Scripts::Ads {

class AdInterstitial : public AdInitializer {
public:
    static inline AdInterstitial* instance = nullptr;

    int AdInterstitialCounter = 0;

    void Subscribe();
    // Shows an interstitial if one is ready, else nothing.
    void ShowAdInterstitial();
    void LoadAdInterstitial();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    static inline engine::StaticReset reset_{[] { instance = nullptr; }};
};

}  // namespace Assets::Scripts::Ads
