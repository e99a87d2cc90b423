/*
 * Turns the SDK's banner notifications into the readiness flag and log lines, and passes load,
 * show and hide requests on. Requests go to whichever SDK is current at the call, while the
 * handlers sit on the one recorded by Subscribe. Subscribe must come before the first load, or its
 * outcome is not seen and the flag stays false.
 */
#include "ads/AdBanner.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/AdsSdk.hpp"

namespace Assets::Scripts::Ads {

using engine::HandlerKey;
using engine::Log;

void AdBanner::Awake() {
    if (instance && instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
}

void AdBanner::OnDestroy() {
    // The loaded and load-failed handlers capture `this`, so they are dropped before the component
    // goes.
    AdInitializer::OnDestroy();
    if (instance == this) instance = nullptr;
}

void AdBanner::Subscribe() {
    // Clears the handlers of an earlier call before SubscribedSdk overwrites the record of which
    // SDK holds them.
    Unsubscribe();
    auto& sdk = SubscribedSdk();
    sdk.bannerLoaded.Add(HandlerKey{this, "BannerOnAdLoaded"}, [this] {
        isBannerReady = true;
        Log::Info("Banner is loaded!");
    });
    sdk.bannerLoadFailed.Add(HandlerKey{this, "BannerOnAdLoadFailed"},
                             [this](const engine::AdError& error) {
                                 isBannerReady = false;
                                 Log::Info("Banner failed to load! " + std::to_string(error.code) +
                                           " " + error.description);
                             });
    sdk.bannerClicked.Add(HandlerKey{this, "BannerOnAdClicked"},
                          [] { Log::Info("Banner clicked"); });
    sdk.bannerScreenPresented.Add(HandlerKey{this, "BannerOnAdScreenPresented"},
                                  [] { Log::Info("Banner screen presented"); });
    sdk.bannerScreenDismissed.Add(HandlerKey{this, "BannerOnAdScreenDismissed"},
                                  [] { Log::Info("Banner screen dismissed"); });
    sdk.bannerLeftApplication.Add(HandlerKey{this, "BannerOnAdLeftApplication"},
                                  [] { Log::Info("Banner left the application"); });
}

void AdBanner::DisplayTheBanner() {
    if (isBannerReady) {
        engine::Ads::Sdk().DisplayBanner();
        return;
    }
    Log::Info("Banner failed to load! It is loaded again.");
    // Only requests a load: this call shows nothing, and a later call displays the banner once the
    // loaded handler has set the flag.
    TryLoadBanner();
}

void AdBanner::HideTheBanner() {
    engine::Ads::Sdk().HideBanner();
}

void AdBanner::TryLoadBanner() {
    engine::Ads::Sdk().LoadBanner(engine::BannerSize::Banner, engine::BannerPosition::Top);
}

void AdBanner::LoadAndHideBottomBanner() {
    TryLoadBanner();
    HideTheBanner();
}

}  // namespace Assets::Scripts::Ads
