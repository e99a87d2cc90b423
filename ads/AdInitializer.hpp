#pragma once
// AdInitializer and AdInitializeProvider: the start-up of the advertising SDK.
//
// AdInitializer is the base of every advert component: it carries the ad
// network's application key `appKey` (scene data, 9 hexadecimal characters),
// which only the start-up reads, and keeps the SDK its subclass listens to,
// so the subclass drops exactly its own handlers when it goes.
//
// AdInitializeProvider starts the SDK when it starts: key, integration check,
// the metadata rules of `settingProvider`, then hands the SDK's notifications
// to the registered rewarded video, banner (loaded at the top, hidden at
// once) and interstitial (loaded), in that order. It lives beside them in the
// adverts' own persistent object.
#include <string>

#include "engine/core/Component.hpp"

namespace engine {
class AdsSdk;
}

namespace Project::Ad {
class AdMobSettingsProvider;
}

namespace Assets::Scripts::Ads {

class AdInitializer : public engine::Component {
public:
    std::string appKey;

    void OnDestroy() override { Unsubscribe(); }

protected:
    // The SDK in use, remembered as the one this component's handlers are on.
    engine::AdsSdk& SubscribedSdk();
    // Drops this component's handlers from the SDK they were added to, if it is still in use.
    void Unsubscribe();

private:
    engine::AdsSdk* sdk_ = nullptr;
};

class AdInitializeProvider : public AdInitializer {
public:
    Project::Ad::AdMobSettingsProvider* settingProvider = nullptr;

    void Start() override;
};

}  // namespace Assets::Scripts::Ads
