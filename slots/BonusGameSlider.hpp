#pragma once
// SlotMachine::BonusGameSlider: the bonus-game progress bar. When it starts it
// takes the session's last value and becomes the hub's only
// BonusGameStateSetAction, shown with the user record's progress. A new
// target animates over AnimationTime seconds of game time; when the
// progress went down (the bonus game was won) the bar first runs towards 0.
#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class Slider;
}

namespace SlotMachine {

class BonusGameSlider : public engine::Component {
public:
    engine::Slider* slider = nullptr;
    float AnimationTime = 2;
    float _value = 0;

    void SetBonusScore(int progress);

    void Start() override;
    void OnDisable() override;

private:
    engine::Routine Animate(float aim, float target);
    engine::RoutineHandle animation_;
};

}  // namespace SlotMachine
