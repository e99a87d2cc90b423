/*
 * Saves each new progress value in the session and eases the slider towards it in a single
 * routine. Start installs the hub action and then feeds the user's progress through the same path.
 * OnDisable clears that action, because it holds a pointer to this component.
 */
#include "slots/BonusGameSlider.hpp"

#include "app/JSonWorker.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Slider.hpp"
#include "slots/SessionData.hpp"
#include "slots/Singleton.hpp"

namespace SlotMachine {

void BonusGameSlider::Start() {
    if (!slider) slider = GetComponent<engine::Slider>();
    _value = SessionData::Ensure().BonusGame;
    if (slider) slider->SetValue(_value);
    Singleton::BonusGameStateSetAction = [this](int progress) { SetBonusScore(progress); };
    if (!app::JSonWorker::instance || !slider) {
        engine::Log::Error("Bonus game Troubles");
        return;
    }
    SetBonusScore(app::JSonWorker::instance->GetUserInfo().bonusGameProgress);
}

void BonusGameSlider::OnDisable() {
    Singleton::BonusGameStateSetAction = nullptr;
}

void BonusGameSlider::SetBonusScore(int progress) {
    float target = static_cast<float>(progress);
    // From 8 down to 2 the aim is 0 and the bar drains before the final SetValue shows 2; from 2
    // up to 8 the aim is 8 itself.
    float aim = _value > target ? 0.f : target;
    _value = target;
    SessionData::Ensure().BonusGame = target;
    // Stops the earlier run, so two routines never pull the slider at once.
    animation_.Stop();
    animation_ = StartRoutine(Animate(aim, target));
}

engine::Routine BonusGameSlider::Animate(float aim, float target) {
    const double start = engine::Time::GameTime();
    while (engine::Time::GameTime() - start < AnimationTime) {
        float t = static_cast<float>((engine::Time::GameTime() - start) / AnimationTime);
        if (slider) slider->SetValue(slider->value() + (aim - slider->value()) * t);
        co_await engine::NextFrame{};
    }
    if (slider) slider->SetValue(target);
}

}  // namespace SlotMachine
