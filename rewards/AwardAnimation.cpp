/*
 * RunAnimation stores the flight's figures and starts Launch, which gives each coin its own Fly
 * routine; each landing ends in Arrived. Two shared counters decide when the flight is over:
 * _coinsCreated holds the coins in the air and _remaining the value not yet launched. _startSum is
 * the running count behind the label. This state belongs to one flight, so an object should run
 * one at a time.
 */
#include "rewards/AwardAnimation.hpp"

#include <cmath>
#include <string>

#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace Animations {

float AwardAnimation::CoinValueFor(float wonAmount) const {
    float n = wonAmount / oneCoinValue;
    // With the defaults, 50000 needs 50 coins or 1 s, which fits into 1.5 s, so a coin stays worth
    // 1000. 200000 would need 200 coins or 4 s, so it is split over 75 coins of about 2667.
    if (animateTime < n * float(kCoinGap)) {
        if (wonAmount < 0.1f) return 0.2f;
        return wonAmount / (animateTime / float(kCoinGap));
    }
    return oneCoinValue;
}

void AwardAnimation::RunAnimation(bool /*inCoin*/, bool /*needRotation*/,
                                  engine::RectTransform* homeRect, engine::Text* /*homeLabel*/,
                                  engine::RectTransform* destinationRect,
                                  engine::Text* destinationLabel, std::function<void()> onEnd,
                                  int wonAmount, int resultBalance) {
    _resultBalance = resultBalance;
    _startSum = float(resultBalance - wonAmount);
    oneItemValue = CoinValueFor(float(wonAmount));
    if (homeRect) {
        auto corners = homeRect->GetWorldCorners();
        _homeMin = corners[0];
        _homeMax = corners[2];
    }
    _destination = destinationRect;
    _destinationLabel = destinationLabel;
    _onEnd = std::move(onEnd);
    _running = true;
    // Launch can call Arrived itself when there is no coin template, so the destination, label and
    // end action must be stored before it starts.
    StartRoutine(Launch(float(wonAmount)));
}

engine::Routine AwardAnimation::Launch(float wonAmount) {
    _remaining = wonAmount;
    _lastPartial = 0;
    while (_remaining > 0) {
        float value = oneItemValue;
        // The last coin carries what is left: 2500 in coins of 1000 goes out as 1000, 1000 and
        // 500, and _lastPartial becomes 500.
        if (_remaining <= oneItemValue) {
            value = _remaining;
            _lastPartial = value;
        }
        _remaining -= value;
        _coinsCreated += 1;
        _launched += 1;
        engine::Vec3 at{engine::Random::Range(_homeMin.x, _homeMax.x),
                        engine::Random::Range(_homeMin.y, _homeMax.y), 0};
        if (coin) {
            auto& made = engine::Instantiate(coin, &transform());
            made.transform().SetPosition(at);
            StartRoutine(Fly(engine::Ref<engine::GameObject>(&made)));
        } else {
            // With no template the value lands at once, so the count and the end action still
            // happen.
            Arrived();
        }
        co_await engine::WaitSeconds{kLaunchGap};
    }
    co_await engine::WaitSeconds{kCoinGap};
}

engine::Routine AwardAnimation::Fly(engine::Ref<engine::GameObject> flying) {
    engine::Vec3 start = flying->transform().position();
    float speed = engine::Random::Range(speedRange.x, speedRange.y);
    // With the default ranges the path bends outwards: a start at x ≥ 0 shifts the middle point by
    // 0.5 to 2, a negative one by −2 to −0.5.
    engine::Vec2 range = start.x >= 0 ? leftParabolaRange : rightParabolaRange;
    engine::Vec3 to = _destination ? _destination->position() : start;
    engine::Vec3 middle{
        start.x + engine::Random::Range(range.x, range.y),
        engine::Random::Range(std::min(start.y, 0.8f * to.y), std::max(start.y, 0.8f * to.y)), 0};
    float t = 0;
    double flown = 0;
    while (t < 1) {
        co_await engine::NextFrame{};
        auto* object = flying.Get();
        // A coin destroyed in flight still goes on to Arrived; otherwise _coinsCreated would never
        // reach zero and the flight would not end.
        if (!object) break;
        flown += engine::Time::DeltaTime();
        if (flown > 0.5) speed *= 1.05f;
        // The end point is read anew each frame, so coins follow a destination that moves.
        if (_destination) to = _destination->position();
        float u = engine::Clamp01(t);
        engine::Vec3 a = engine::Vec3::Lerp(start, middle, u);
        engine::Vec3 b = engine::Vec3::Lerp(middle, to, u);
        // Blending the two blends gives a quadratic Bézier curve that is pulled towards middle
        // without touching it: halfway, the position is a quarter start, half middle and a quarter
        // target.
        object->transform().SetPosition(engine::Vec3::Lerp(a, b, u));
        t += speed * engine::Time::DeltaTime();
        if (t >= 0.4f && _coinsCreated <= 4) speed *= 1.1f;
    }
    if (auto* object = flying.Get()) engine::Destroy(object);
    Arrived();
}

void AwardAnimation::Arrived() {
    // The running pulse is stopped first, so that two pulses never write the scale in turn.
    _pulse.Stop();
    if (_destination) _pulse = StartRoutine(Pulse());
    _coinsCreated -= 1;
    // Coins in the air can drop to zero between two launches, so the value still to launch must be
    // used up too.
    if (_coinsCreated == 0 && _remaining <= 0) {
        // Coins may land out of order, so the smaller part is added at the last landing, whichever
        // coin that is.
        _startSum += _lastPartial > 0 ? _lastPartial : oneItemValue;
        _running = false;
        if (_onEnd) _onEnd();
        // The label takes the exact integer balance, which hides any rounding in the float count.
        if (auto* label = _destinationLabel.Get()) label->text = std::to_string(_resultBalance);
    } else {
        _startSum += oneItemValue;
        ShowCount(_startSum);
    }
}

void AwardAnimation::ShowCount(float value) {
    if (auto* label = _destinationLabel.Get()) label->text = std::to_string(int64_t(value));
}

engine::Routine AwardAnimation::Pulse() {
    auto* target = _destination.Get();
    if (!target) co_return;
    engine::Ref<engine::RectTransform> ref(target);
    // One pass grows the target and one shrinks it, each about 0.1 s at the default speed with a
    // peak of 1.1. Clamping makes t reach exactly 1 and 0, so both loops end and the scale returns
    // to 1.
    for (float dir : {1.f, -1.f}) {
        float t = dir > 0 ? 0.f : 1.f;
        while (dir > 0 ? t < 1 : t > 0) {
            t = engine::Clamp01(t + dir * scaleAnimSpeed * engine::Time::DeltaTime());
            float s = 1 + (scaleMaxSize - 1) * t;
            if (auto* rect = ref.Get()) rect->SetLocalScale({s, s, 1});
            co_await engine::NextFrame{};
        }
    }
}

}  // namespace Animations
