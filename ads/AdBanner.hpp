#pragma once
// AdBanner: the one banner of the app. The first one made registers itself as
// `instance`; a later one destroys its own object. After Subscribe it follows
// the SDK's banner notifications: loaded sets `isBannerReady`, a failed load
// clears it; the others are logged. DisplayTheBanner shows a loaded banner and
// otherwise logs the failure and loads again. Nothing displays it after the
// start-up hides it.
#include "ads/AdInitializer.hpp"
#include "engine/core/Statics.hpp"

namespace Assets::Scripts::Ads {

class AdBanner : public AdInitializer {
public:
    static inline AdBanner* instance = nullptr;

    bool isBannerReady = false;

    void Subscribe();
    void DisplayTheBanner();
    void HideTheBanner();
    void TryLoadBanner();
    // Loads a banner at the top of the screen and hides it at once.
    void LoadAndHideBottomBanner();

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::StaticReset reset_{[] { instance = nullptr; }};
};

}  // namespace Assets::Scripts::Ads
