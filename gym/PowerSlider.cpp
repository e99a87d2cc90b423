/*
 * Drives sliders that show a maximum minus some amount. Both classes set the value silently and
 * then fire the event themselves, so listeners hear once per update.
 */
#include "gym/PowerSlider.hpp"

#include "app/JSonWorker.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Slider.hpp"

void PowerSlider::OnEnable() {
    if (!slider) slider = GetComponent<engine::Slider>();
    StartRoutine(Poll());
}

engine::Routine PowerSlider::Poll() {
    while (true) {
        auto* worker = app::JSonWorker::instance;
        if (slider && worker && worker->UserInfoStatus != userInfoStatus) {
            float shown = slider->maxValue - worker->GetUserInfo().caloriesBalance;
            slider->SetValueWithoutNotify(shown);
            slider->onValueChanged.Invoke(slider->value());
            // Noted only after the slider has moved, so a poll without a worker or slider is
            // retried.
            userInfoStatus = worker->UserInfoStatus;
        }
        co_await engine::WaitRealtime{kPollSeconds};
    }
}

void InversSlider::Awake() {
    if (!slider) slider = GetComponent<engine::Slider>();
}

float InversSlider::value() const {
    return slider ? slider->value() : 0;
}

void InversSlider::SetValue(float value) {
    if (!slider) return;
    // With a maximum of 100, writing 30 stores 70.
    slider->SetValueWithoutNotify(slider->maxValue - value);
    slider->onValueChanged.Invoke(slider->value());
}
