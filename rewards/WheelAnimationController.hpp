#pragma once
// WheelAnimationController: the wheel button's animation event OnPosition
// sets the flag "WaitingSpin" on `buttonAnimator`.
#include "engine/core/Component.hpp"

namespace engine {
class Animator;
}

class WheelAnimationController : public engine::Component {
public:
    static constexpr const char* kWaitingSpin = "WaitingSpin";

    engine::Animator* buttonAnimator = nullptr;

    void OnPosition();
    void Awake() override;
};
