#pragma once
// Animations::AwardAnimation: a counting coin flight. RunAnimation flies the
// won amount from a home area to a destination as coins of one value each
// (oneCoinValue, or more per coin so that at most animateTime ÷ 0.02 coins
// fly), launched 0.015 s apart from random points of the home area along
// curved paths; each landing pulses the destination and counts its label up
// from the balance before the award, and the last sets it to the result
// balance and runs the end action. Only the coin mode is built: every caller
// flies coins without the coin/dollar flip.
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace Animations {

class AwardAnimation : public engine::Component {
public:
    static constexpr double kCoinGap = 0.02;
    static constexpr double kLaunchGap = 0.015;

    // Scene data, with their defaults.
    float animateTime = 1.5f;
    float oneCoinValue = 1000;
    float oneDollarValue = 0.1f;
    float rotationSpeed = 0.1f;
    engine::Vec2 leftParabolaRange{0.5f, 2};
    engine::Vec2 rightParabolaRange{-2, -0.5f};
    engine::Vec2 speedRange{0.4f, 1};
    float scaleAnimSpeed = 10;
    float scaleMaxSize = 1.1f;
    engine::Prefab coin;

    // The value one coin stands for in a flight of `wonAmount`.
    float CoinValueFor(float wonAmount) const;

    void RunAnimation(bool inCoin, bool needRotation, engine::RectTransform* homeRect,
                      engine::Text* homeLabel, engine::RectTransform* destinationRect,
                      engine::Text* destinationLabel, std::function<void()> onEnd, int wonAmount,
                      int resultBalance);

    int CoinsLaunched() const { return _launched; }
    int CoinsInFlight() const { return _coinsCreated; }
    bool Running() const { return _running; }

private:
    engine::Routine Launch(float wonAmount);
    engine::Routine Fly(engine::Ref<engine::GameObject> flying);
    engine::Routine Pulse();
    void Arrived();
    void ShowCount(float value);

    float _startSum = 0;
    int _resultBalance = 0;
    float oneItemValue = 0;
    float _remaining = 0;
    float _lastPartial = 0;
    int _coinsCreated = 0;
    int _launched = 0;
    bool _running = false;
    engine::Ref<engine::RectTransform> _destination;
    engine::Ref<engine::Text> _destinationLabel;
    engine::Vec2 _homeMin{}, _homeMax{};
    std::function<void()> _onEnd;
    engine::RoutineHandle _pulse;
};

}  // namespace Animations
