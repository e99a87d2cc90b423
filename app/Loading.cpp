/*
 * Drives the waiting pictures with two coroutines and a per-frame update; Loading keeps the handle
 * of its endless routine so that Hiding can stop it, while Loading2 works on its own.
 */
#include "app/Loading.hpp"

#include "engine/anim/Animation.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"

namespace app {

void Loading::OnEnable() {
    starting_ = StartRoutine(Starting());
}

engine::Routine Loading::Starting() {
    co_await engine::WaitRealtime{kStartDelay};
    size_t next = 0;
    while (!AnimationObjects.empty()) {
        // The remainder wraps the counter, so three entries play as 0, 1, 2, 0; a null entry plays
        // nothing but still takes its delay.
        if (auto* animation = AnimationObjects[next % AnimationObjects.size()])
            animation->Play("Green_load_1");
        ++next;
        // A delay of zero or less becomes 0.1 seconds, so a bad scene value cannot make the clips
        // restart without a pause.
        co_await engine::WaitRealtime{AnimatingDelay > 0 ? AnimatingDelay : 0.1f};
    }
}

engine::Routine Loading::Hiding() {
    // Stopped first, or the starting routine could play its clip over a closing one.
    starting_.Stop();
    for (size_t i = 0; i < AnimationObjects.size(); ++i) {
        if (auto* animation = AnimationObjects[i])
            animation->Play(animation->name() == "Back" ? "Green_load_back2" : "Green_load_1");
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
}

void Loading2::Update() {
    if (!FirstItem) return;
    float width = FirstItem->sizeDelta.x - kShrinkPerSecond * engine::Time::DeltaTime();
    if (width <= 0) {
        // Adding to the overshoot instead of resetting keeps the scroll even: a width of 10 and a
        // frame of 0.016 s give -6, then 288.
        width += kRegrow;
        if (transform().childCount() > 1) transform().GetChild(1)->SetAsLastSibling();
    }
    FirstItem->sizeDelta.x = width;
}

}  // namespace app
