#pragma once
// PowerSlider: the calorie meter of the gym panel: how many kcal the player
// may still eat before the slot machine and bingo close (its maximum, set in
// the scene, minus the calorie balance). It polls once a second of real time
// and moves only when the user record's change counter has moved, firing the
// slider's value-changed event with the new value.
//
// InversSlider: a slider read and written upside down: writing v stores
// maximum − v and fires the value-changed event with what it stored.
#include "engine/core/Component.hpp"

namespace engine {
class Slider;
}

class PowerSlider : public engine::Component {
public:
    static constexpr double kPollSeconds = 1;

    engine::Slider* slider = nullptr;  // scene data; the object's own when null
    int userInfoStatus = -1;

    void OnEnable() override;

private:
    engine::Routine Poll();
};

class InversSlider : public engine::Component {
public:
    engine::Slider* slider = nullptr;  // scene data; the object's own when null

    float value() const;
    void SetValue(float value);

    void Awake() override;
};
