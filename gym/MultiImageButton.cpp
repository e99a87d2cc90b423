/*
 * Colours a button's graphics from three layers multiplied together: the graphic's own colour, the
 * material's tint and the fading state tint. Update moves the state tint, and Apply rebuilds the
 * colours from the stored originals, so tints never pile up.
 */
#include "gym/MultiImageButton.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"

namespace {

engine::Color Times(engine::Color a, engine::Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

engine::Color Toward(engine::Color from, engine::Color to, float t) {
    return {engine::Lerp(from.r, to.r, t), engine::Lerp(from.g, to.g, t),
            engine::Lerp(from.b, to.b, t), engine::Lerp(from.a, to.a, t)};
}

}  // namespace

void MultiImageButton::OnEnable() {
    if (looks_.empty()) {
        m_graphics = gameObject().GetComponentsInChildren<engine::Graphic>(true);
        // Read just once: on a later enable the graphics already carry tints, which would be taken
        // for their own colours.
        for (auto* graphic : m_graphics) looks_.push_back({graphic, graphic->color});
    }
    stateTint_ = fadeTo_ = CurrentTint();
    Apply();
}

void MultiImageButton::SetMaterial(const GymMaterial* material) {
    material_ = material;
    Apply();
}

void MultiImageButton::Update() {
    if (!graphic()) return;
    engine::Color target = CurrentTint();
    if (target != fadeTo_) {
        // A change in mid-fade starts from the tint now shown, which avoids a jump.
        fadeFrom_ = stateTint_;
        fadeTo_ = target;
        fadeDone_ = 0;
    }
    if (stateTint_ == fadeTo_) return;
    // At 0.1 s, a frame of 0.025 s adds a quarter.
    fadeDone_ += fadeDuration > 0 ? engine::Time::UnscaledDeltaTime() / fadeDuration : 1.f;
    stateTint_ = fadeDone_ >= 1 ? fadeTo_ : Toward(fadeFrom_, fadeTo_, fadeDone_);
    Apply();
}

void MultiImageButton::Apply() {
    engine::Color laid = material_ ? material_->tint : engine::Color::White();
    engine::Graphic* own = graphic();
    for (auto& look : looks_) {
        engine::Color color = Times(look.base, laid);
        if (own && look.graphic != own) color = Times(color, stateTint_);
        look.graphic->color = color;
    }
}
