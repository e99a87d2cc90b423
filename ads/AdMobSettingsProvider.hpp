#pragma once
// AdMobSettingsProvider: the metadata rules the app sets on the ad network at
// start-up: not child-directed ("AdMob_TFCD") and not under the age of
// consent ("AdMob_TFUA"), both "false". Scene data of the start-up object.
#include "engine/core/Component.hpp"

namespace Project::Ad {

class AdMobSettingsProvider : public engine::Component {
public:
    static constexpr const char* kTagForChildDirected = "AdMob_TFCD";
    static constexpr const char* kTagForUnderAgeOfConsent = "AdMob_TFUA";

    void ProvideRules();
};

}  // namespace Project::Ad
