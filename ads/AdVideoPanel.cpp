/*
 * Mirrors the simulated network's state on each update, so the panel needs no notifications;
 * without a simulated network it counts as not showing.
 */
#include "ads/AdVideoPanel.hpp"

#include <cmath>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/platform/SimulatedAdsSdk.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"

namespace Project::Ad {

void AdVideoPanel::Start() {
    if (closeButton) closeButton->onClick.Add(this, &AdVideoPanel::CloseEarly);
    Update();
}

void AdVideoPanel::CloseEarly() {
    if (auto* network = engine::Ads::Simulated()) network->EndShowEarly();
}

void AdVideoPanel::Update() {
    auto* network = engine::Ads::Simulated();
    bool showing = network && network->IsShowing();
    if (panel && panel->activeSelf() != showing) panel->SetActive(showing);
    // Rounds up, so 4.2 reads 5; the 1e-6 keeps a value a hair above 3, such as 3.0000001, from
    // reading 4.
    if (showing && secondsLeft)
        secondsLeft->text =
            std::to_string(static_cast<int>(std::ceil(network->ShowSecondsLeft() - 1e-6)));
}

}  // namespace Project::Ad
