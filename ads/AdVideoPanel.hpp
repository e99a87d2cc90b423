#pragma once
// AdVideoPanel: the desktop's picture of an advert on show. While the
// simulated ad network shows a video or an interstitial, a full-window panel
// takes all input and shows the seconds left; its close button ends the
// advert early (closed, no reward), as a phone's close button does. With a
// real SDK, which draws its own advert, the panel stays hidden.
#include "engine/core/Component.hpp"

namespace engine {
class GameObject;
class Text;
class Button;
}  // namespace engine

namespace Project::Ad {

class AdVideoPanel : public engine::Component {
public:
    engine::GameObject* panel = nullptr;
    engine::Text* secondsLeft = nullptr;
    engine::Button* closeButton = nullptr;

    void CloseEarly();

    void Start() override;
    void Update() override;
    // Again after the Update pass, so the frame in which an advert starts already draws it.
    void LateUpdate() override { Update(); }
};

}  // namespace Project::Ad
