#pragma once
// CoinsAwardAnimation: pays a daily reward into the shown coin balance. The
// label's number is flown as one coin per 100, launched 0.1 s apart (real
// time) from the centre of `_rect` to `coinDestionation`, each lowering the
// label by 100; each coin that lands adds 100 to the session client's user
// record and bumps its change counter, so every balance label follows. When
// the last coin has been launched the reward windows (`window1`, `window2`)
// and the wheel panel (`FortunePanel`) close; when the last coin has landed
// the user record is read again, so the balance ends at the server's value
// (the server booked the prize when it decided it; nothing is sent back).
//
// Lives on an object outside those windows, so its flights outlive them. A
// label that is not a whole number, or is negative, launches nothing; a
// payment asked for while coins are still being launched is ignored.
#include <array>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class CoinsAwardAnimation : public engine::Component {
public:
    static constexpr int kCoinValue = 100;
    static constexpr double kLaunchGap = 0.1;
    static constexpr float kFlightSpeed = 2;  // blend per second: half a second per flight
    static constexpr float kSpinSpeed = 5;    // the coin's "Coin_rotation_1" speed

    // Scene data.
    engine::RectTransform* _rect = nullptr;
    engine::Prefab coin;
    engine::RectTransform* coinDestionation = nullptr;
    engine::GameObject* window1 = nullptr;
    engine::GameObject* window2 = nullptr;
    engine::GameObject* FortunePanel = nullptr;

    int coins = 0;  // in flight

    void StartAnimation(engine::Text* label);

    void Start() override;

private:
    engine::Routine ReadCorners();
    engine::Routine Launch(engine::Ref<engine::Text> label, int count);
    engine::Routine Fly(engine::Ref<engine::GameObject> flying);
    engine::Vec2 StartPoint() const;
    void Landed();

    std::array<engine::Vec2, 4> _corners{};
    engine::RoutineHandle _launching;
    bool _cornersRead = false;
};
