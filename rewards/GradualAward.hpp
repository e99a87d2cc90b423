#pragma once
// GradualAward: one day tile of the bonus ladder. Its look follows the day's
// state: a day ahead of the streak is not usable and looks `Active`; a day
// reached looks `Disable` once claimed and `Active` while due; today's due
// tile pulses (scale 1 → 1.1 → 1 by 0.03 per frame, then 0.2 s of real time).
// While enabled a tap raises GradualAwardController::GetAwardAction with the
// tile's day number.
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class GradualAward : public engine::Component {
public:
    static constexpr float kPulseStep = 0.03f;
    static constexpr float kPulseScale = 1.1f;
    static constexpr double kPulsePause = 0.2;

    // Scene data.
    engine::Text* Label = nullptr;
    engine::Text* AmountLabel = nullptr;
    engine::Button* button = nullptr;
    engine::Image* image = nullptr;
    engine::Image* AwardImage = nullptr;
    engine::GameObject* Active = nullptr;
    engine::GameObject* Disable = nullptr;
    engine::GameObject* todayLook = nullptr;
    std::vector<engine::GameObject*> notTodayLooks;

    bool toDay = false;

    int Amount() const { return amount; }
    void SetAmount(int value);
    int Index() const { return _index; }
    void SetIndex(int value);

    void State(bool state, int winStreak);
    void Today();
    bool Pulsing() const { return _pulse.IsRunning(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Pulse();
    void RestartPulse();
    void Tap();

    int amount = 0;
    int _index = 0;
    engine::RoutineHandle _pulse;
};
