/*
 * Passes both flags as text to whichever SDK is in use at the call, keeping no state.
 */
#include "ads/AdMobSettingsProvider.hpp"

#include "engine/platform/AdsSdk.hpp"

namespace Project::Ad {

void AdMobSettingsProvider::ProvideRules() {
    auto& sdk = engine::Ads::Sdk();
    sdk.SetMetaData(kTagForChildDirected, "false");
    sdk.SetMetaData(kTagForUnderAgeOfConsent, "false");
}

}  // namespace Project::Ad
