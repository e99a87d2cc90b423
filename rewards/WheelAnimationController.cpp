/*
 * Turns an animation message into a flag on the button's animator, if one is assigned.
 */
#include "rewards/WheelAnimationController.hpp"

#include "engine/anim/Animator.hpp"

void WheelAnimationController::Awake() {
    RegisterMessage("OnPosition", [this] { OnPosition(); });
}

void WheelAnimationController::OnPosition() {
    if (buttonAnimator) buttonAnimator->SetBool(kWaitingSpin, true);
}
