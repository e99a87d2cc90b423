#pragma once
// AdRewardedVideoAvailabilityChecker: keeps one screen's rewarded-video
// buttons in step with the video availability. A button is interactable
// exactly while a video is available and its tween animation (if it has one)
// plays then and is rewound otherwise; the extra button's label takes
// `hasAdColor` or `hasNoAdColor`; the multiply button of the claim/multiply
// pair is live only while a video is available and the claim button shows.
//
// One per screen, in that screen's scene: while enabled it is the checker the
// rewarded video reports to (it registers itself when enabled, so the open
// screen's checker is the one reached). Buttons are held as Refs, as a screen
// may destroy them. When it starts it prepares the colours and takes the
// SDK's current availability.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Project::Ad {

class AdRewardedVideoAvailabilityChecker : public engine::Component {
public:
    std::vector<engine::Ref<engine::Button>> buttons;
    engine::Ref<engine::Button> instantiatedButton;
    engine::Ref<engine::Text> instantiatedLabel;
    engine::Ref<engine::Button> dictionaryClaimButton;
    engine::Ref<engine::Button> dictionaryMultyButton;
    bool hasAd = false;
    engine::Color hasAdColor = engine::Color::White();
    engine::Color hasNoAdColor{1, 1, 1, 0.5f};

    void UpdateButtonsStatus(bool available);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // Interactable exactly when `on`; its tween animation plays when on and is rewound when not.
    static void SetButtonLive(engine::Button& button, bool on);
};

}  // namespace Project::Ad
