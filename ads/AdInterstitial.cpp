/*
 * Keeps interstitials coming by loading the next one when the SDK reports a successful show. The
 * start-up calls Subscribe and then makes the first load; from there ShowAdInterstitial and the
 * show-succeeded handler carry the cycle on. Whether one is ready is asked of the SDK at the
 * moment of showing and is not stored here.
 */
#include "ads/AdInterstitial.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/AdsSdk.hpp"

namespace Assets::Scripts::Ads {

using engine::HandlerKey;
using engine::Log;

namespace {

// Joins the parts with single spaces: "Interstitial failed to show", code 7 and "no fill" give
// "Interstitial failed to show 7 no fill".
std::string Described(const char* what, const engine::AdError& error) {
    return std::string(what) + " " + std::to_string(error.code) + " " + error.description;
}

}  // namespace

void AdInterstitial::Awake() {
    if (instance && instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
}

void AdInterstitial::OnDestroy() {
    // Handlers go first, as the show-succeeded one captures `this` and would call into a destroyed
    // component.
    AdInitializer::OnDestroy();
    if (instance == this) instance = nullptr;
}

void AdInterstitial::Subscribe() {
    Unsubscribe();
    auto& sdk = SubscribedSdk();
    sdk.interstitialReady.Add(HandlerKey{this, "InterstitialOnAdReady"},
                              [] { Log::Info("Interstitial is ready"); });
    sdk.interstitialLoadFailed.Add(HandlerKey{this, "InterstitialOnAdLoadFailed"},
                                   [](const engine::AdError& error) {
                                       Log::Info(Described("Interstitial failed to load", error));
                                   });
    sdk.interstitialOpened.Add(HandlerKey{this, "InterstitialOnAdOpened"},
                               [] { Log::Info("Interstitial opened"); });
    sdk.interstitialShowSucceeded.Add(HandlerKey{this, "InterstitialOnAdShowSucceeded"}, [this] {
        Log::Info("Interstitial shown");
        // Requested on the show report and not on the closed one, so the next load does not wait
        // for the player to close the advert.
        LoadAdInterstitial();
    });
    sdk.interstitialShowFailed.Add(HandlerKey{this, "InterstitialOnAdShowFailed"},
                                   [](const engine::AdError& error) {
                                       Log::Info(Described("Interstitial failed to show", error));
                                   });
    sdk.interstitialClicked.Add(HandlerKey{this, "InterstitialOnAdClicked"},
                                [] { Log::Info("Interstitial clicked"); });
    sdk.interstitialClosed.Add(HandlerKey{this, "InterstitialOnAdClosed"},
                               [] { Log::Info("Interstitial closed"); });
}

void AdInterstitial::ShowAdInterstitial() {
    auto& sdk = engine::Ads::Sdk();
    // A call with none ready is dropped, not queued: a later ready notification only logs.
    if (sdk.IsInterstitialReady()) sdk.ShowInterstitial();
}

void AdInterstitial::LoadAdInterstitial() {
    engine::Ads::Sdk().LoadInterstitial();
}

void AdInterstitial::OnApplicationPause(bool paused) {
    engine::Ads::Sdk().OnApplicationPause(paused);
}

}  // namespace Assets::Scripts::Ads
