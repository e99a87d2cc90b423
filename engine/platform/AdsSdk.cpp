#include "engine/platform/AdsSdk.hpp"

#include "engine/core/Statics.hpp"
#include "engine/platform/SimulatedAdsSdk.hpp"

namespace engine {
namespace {

std::unique_ptr<AdsSdk>& Current() {
    // Never destroyed: its frame hook must not outlive the frame loop's statics at exit.
    static auto* sdk = new std::unique_ptr<AdsSdk>();
    return *sdk;
}

StaticReset adsReset{[] { Current().reset(); }};

}  // namespace

AdsSdk& Ads::Sdk() {
    auto& sdk = Current();
    if (!sdk) sdk = std::make_unique<SimulatedAdsSdk>();
    return *sdk;
}

void Ads::SetSdk(std::unique_ptr<AdsSdk> sdk) {
    Current() = std::move(sdk);
}

SimulatedAdsSdk* Ads::Simulated() {
    return dynamic_cast<SimulatedAdsSdk*>(&Sdk());
}

}  // namespace engine
