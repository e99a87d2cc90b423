#pragma once
// MultiImageButton: a button drawn by several graphics (a frame, a picture, a
// label) that all follow its state. When enabled it collects every graphic on
// its object and below into m_graphics; each frame it cross-fades their tint
// to the colour of the button's state (normal, highlighted, pressed,
// disabled) over fadeDuration of real time, or at once when that is 0. The
// button's own target graphic is left to the renderer, which tints it
// already. A button without a target graphic changes nothing.
//
// A GymMaterial is a look laid over every graphic (grey for what the player
// does not own, a glow for the selected piece); SetMaterial(nullptr) brings
// back the graphics' own colours.
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/ui/Button.hpp"

struct GymMaterial {
    engine::Color tint = engine::Color::White();
};

class MultiImageButton : public engine::Button {
public:
    float fadeDuration = 0.1f;
    std::vector<engine::Graphic*> m_graphics;

    void SetMaterial(const GymMaterial* material);
    const GymMaterial* material() const { return material_; }

    void OnEnable() override;
    void Update() override;

private:
    struct Look {
        engine::Graphic* graphic;
        engine::Color base;
    };
    void Apply();

    std::vector<Look> looks_;
    const GymMaterial* material_ = nullptr;
    engine::Color stateTint_ = engine::Color::White();
    engine::Color fadeFrom_ = engine::Color::White();
    engine::Color fadeTo_ = engine::Color::White();
    float fadeDone_ = 1;
};
