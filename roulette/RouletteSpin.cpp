/*
 * Drives the wheel and its balls as routines that the table events RollStart and RollEnd start and
 * stop. A roll begins with StartSpin and FirstItemPlacing; the answer then swaps StartSpin for
 * Stoping, and CircleToPosition takes the running ball over from FirstCircleRoll. The routines
 * meet through shared fields: Stoping lowers currentSpeed, which also paces the ball and the
 * fading sound, while itemAngle tells the ball where to land. Stoping waits for the landing before
 * it blinks and fires ReturnControll, so a change to one routine's timing or exit affects the
 * others.
 */
#include "roulette/RouletteSpin.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/MusicController.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "roulette/RouletteEvents.hpp"

using namespace engine;

namespace {

constexpr Color kBlinkOn{0, 1, 0, 1};
constexpr Color kBlinkOff = Color::White();
constexpr int kDefaultPocketCount = 37;

Vec3 Rotated(Vec3 offset, float degrees) {
    Vec2 turned = Affine2D::Compose({0, 0}, degrees, {1, 1}).Apply(offset.xy());
    return {turned.x, turned.y, offset.z};
}

void ScaleBy(Transform& transform, float factor) {
    Vec3 scale = transform.localScale();
    transform.SetLocalScale({scale.x * factor, scale.y * factor, scale.z});
}

float Distance(const Transform& a, const Transform& b) {
    return (a.position().xy() - b.position().xy()).Length();
}

}  // namespace

void RouletteSpin::OnEnable() {
    // Guards against a second OnEnable adding the same handlers twice, which would start each roll
    // twice.
    if (subscribed_) return;
    subscribed_ = true;
    RouletteEvents::RollStart.Add(this, &RouletteSpin::StartRoll);
    RouletteEvents::RollEnd.Add(this, &RouletteSpin::ItemPlacing);
}

void RouletteSpin::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    RouletteEvents::RollStart.Remove(this, &RouletteSpin::StartRoll);
    RouletteEvents::RollEnd.Remove(this, &RouletteSpin::ItemPlacing);
}

bool RouletteSpin::Alive(const Ref<GameObject>& object) {
    return object && !object->IsDestroyed();
}

float RouletteSpin::Normalized(float degrees) {
    // fmod keeps the sign of its input, so -90 becomes 270 after the added turn. A tiny negative
    // angle can round up to exactly 360 in that addition, which the last line folds to 0.
    float angle = std::fmod(degrees, 360.f);
    if (angle < 0) angle += 360.f;
    return angle >= 360.f ? 0.f : angle;
}

void RouletteSpin::Turn(Transform& target, float degrees) {
    target.SetLocalRotation(Normalized(target.localRotation() + degrees));
}

float RouletteSpin::SoundVolume() const {
    return app::MusicController::instance ? app::MusicController::instance->SoundVolume() : 1.f;
}

float RouletteSpin::WheelWidth() const {
    if (auto* rect = dynamic_cast<RectTransform*>(&transform())) return rect->rect().width;
    return 0;
}

int RouletteSpin::PocketOf(int number) const {
    auto it = std::find(Positions.begin(), Positions.end(), number);
    if (it == Positions.end()) return number;
    return static_cast<int>(it - Positions.begin());
}

float RouletteSpin::PocketAngle(int pocket) const {
    // With 37 pockets, pocket 10 lies at 10 / 37 * 360, about 97.3 degrees. An empty Positions
    // list falls back to 37, which also avoids a division by zero.
    int count = Positions.empty() ? kDefaultPocketCount : static_cast<int>(Positions.size());
    return Normalized(static_cast<float>(pocket) / static_cast<float>(count) * 360.f);
}

void RouletteSpin::StartRoll() {
    if (audioSourceRolling) {
        audioSourceRolling->SetClip(rouletteRolling);
        audioSourceRolling->SetLoop(true);
        audioSourceRolling->SetVolume(0.5f * SoundVolume());
        audioSourceRolling->Play();
    }
    if (Alive(circle)) Destroy(*circle);
    circle.Reset();
    // Routines left from the previous round would keep turning the same wheel and holder beside
    // the new ones, so they are stopped before anything starts.
    for (auto* handle : {&spin_, &firstItemPlacing_, &firstCircleRoll_, &stoping_,
                         &circleToPosition_, &cirlceController_, &minimizeVolume_})
        handle->Stop();
    dropPlayed_ = false;
    spin_ = StartRoutine(StartSpin());
    firstItemPlacing_ = StartRoutine(FirstItemPlacing());
}

Routine RouletteSpin::StartSpin() {
    // Picked once per roll. The loop below has no exit of its own and runs until StartRoll or
    // ItemPlacing stops spin_.
    currentSpeed = Random::Range(MinSpeed, MaxSpeed);
    for (;;) {
        co_await NextFrame{};
        Turn(transform(), currentSpeed * Time::DeltaTime());
    }
}

Routine RouletteSpin::FirstItemPlacing() {
    while (WheelWidth() != kRollingWidth) co_await NextFrame{};
    // The wait above ends only at exactly kRollingWidth, so coef is 977 / 636 here, about 1.536.
    // It stretches the ball's offset and size from the design width to the real one.
    coef = WheelWidth() / kDesignWidth;
    if (Alive(FirstCircle)) Destroy(*FirstCircle);
    FirstCircle.Reset();
    if (!CircleHolder || !firstCircleTemplate) co_return;
    GameObject& ball = Instantiate(firstCircleTemplate, CircleHolder);
    ball.transform().SetLocalPosition(ball.transform().localPosition() * coef);
    ScaleBy(ball.transform(), coef);
    FirstCircle = Ref<GameObject>(ball);
    // A live resting ball means ItemPlacing has already chosen the picture to blink, and the
    // running ball must not replace it.
    if (!Alive(circle)) cirlceImage = Ref<Image>(ball.GetComponent<Image>());
    // An answer that came first already drives the ball towards its pocket.
    if (!circleToPosition_.IsRunning()) firstCircleRoll_ = StartRoutine(FirstCircleRoll());
}

Routine RouletteSpin::FirstCircleRoll() {
    while (Alive(FirstCircle) && CircleHolder) {
        co_await NextFrame{};
        // The holder is a child of the wheel and inherits its turn. At 250 degrees per second the
        // wheel adds 250 and this takes off 500, so the ball runs at 250 the other way on screen.
        Turn(*CircleHolder, -2 * currentSpeed * Time::DeltaTime());
    }
}

void RouletteSpin::ItemPlacing(int number) {
    // From here Stoping turns the wheel; with spin_ still running, both would turn it in the same
    // frame.
    spin_.Stop();
    stoping_.Stop();

    int pocket = PocketOf(number);
    coef = WheelWidth() / kDesignWidth;
    if (Alive(circle)) Destroy(*circle);
    circle.Reset();
    itemAngle = PocketAngle(pocket);
    if (circleTemplate) {
        GameObject& ball = Instantiate(circleTemplate, &transform());
        Transform& at = ball.transform();
        // The template's own offset stands for pocket 0. Turning it about the wheel's centre by
        // itemAngle moves it to the winning pocket, at the same radius before scaling.
        at.SetLocalPosition(Rotated(at.localPosition(), itemAngle) * coef);
        ScaleBy(at, coef);
        ball.SetName(std::to_string(pocket));
        restingLocal_ = at.localPosition();
        circle = Ref<GameObject>(ball);
        cirlceImage = Ref<Image>(ball.GetComponent<Image>());
        // Stays hidden while the running ball is still circling; CircleToPosition shows it on
        // landing.
        if (auto* picture = cirlceImage.Get()) picture->SetEnabled(false);
        cirlceController_.Stop();
        cirlceController_ = StartRoutine(CirlceController());
    }

    firstCircleRoll_.Stop();
    circleToPosition_.Stop();
    circleToPosition_ = StartRoutine(CircleToPosition());
    // Started last so that its first step already sees the resting ball.
    stoping_ = StartRoutine(Stoping());
}

void RouletteSpin::Placing(Vec3 localPosition) {
    // A wheel without a RectTransform reports width 0 and so gives coef 0, which the division
    // below cannot take.
    if (!Alive(circle) || coef == 0) return;
    float factor = WheelWidth() / kDesignWidth;
    Transform& at = circle->transform();
    // The position passed in already contains coef, so that is divided out before the current
    // factor applies. With coef 1.5 and a factor of 1, an offset of 300 becomes 200.
    at.SetLocalPosition(localPosition * factor / coef);
    at.SetLocalScale({factor, factor, at.localScale().z});
}

Routine RouletteSpin::CirlceController() {
    while (Alive(circle)) {
        Placing(restingLocal_);
        co_await NextFrame{};
    }
}

Routine RouletteSpin::Stoping() {
    int k = 1;
    while (currentSpeed > 0) {
        if (Alive(circle)) {
            // The step is per frame and grows slowly with k. With StopingSpeed 20 it is 20, then
            // about 21.4, so a speed of 250 falls to 230 and then to about 208.6; the clamp ends
            // the fall at 0.
            float step = StopingSpeed * std::pow(static_cast<float>(k), 0.1f);
            currentSpeed = std::clamp(currentSpeed - step, 0.f, currentSpeed);
            Turn(transform(), currentSpeed * Time::DeltaTime());
            ++k;
        }
        co_await NextFrame{};
    }
    while (Alive(FirstCircle) || circleToPosition_.IsRunning()) co_await NextFrame{};

    auto blink = [this](Color color) {
        // Looked up again on each call, because the routine waits between blinks.
        if (auto* picture = cirlceImage.Get()) picture->color = color;
    };
    auto light = [this] {
        if (audioSourcePlacing && rouletteLightSound)
            audioSourcePlacing->PlayOneShot(rouletteLightSound, SoundVolume());
    };
    light();
    blink(kBlinkOn);
    co_await WaitRealtime{0.2};
    blink(kBlinkOff);
    co_await WaitRealtime{0.2};
    light();
    blink(kBlinkOn);
    co_await WaitRealtime{0.2};
    blink(kBlinkOff);
    co_await WaitRealtime{0.5};
    if (anim) {
        anim->SetTrigger("ChangeState");
        co_await WaitRealtime{anim->GetCurrentStateInfo().length};
    }
    // Comes after the last wait, so a StartRoll during the blinking stops this routine before it
    // can hand back control for the abandoned round.
    RouletteEvents::ReturnControll();
}

Routine RouletteSpin::CircleToPosition() {
    // The answer may come before the running ball is out (the wheel still growing).
    while (!Alive(FirstCircle) || !CircleHolder) co_await NextFrame{};
    // This routine now turns the holder itself; leaving FirstCircleRoll running would turn it
    // twice per frame.
    firstCircleRoll_.Stop();
    minimizeVolume_.Stop();
    minimizeVolume_ = StartRoutine(MinimizeRollingVolume());

    Transform& holder = *CircleHolder;
    // Fixed at 0.5 % of the starting offset, so the ball moves in evenly: an offset of 400 gives 2
    // units per frame until it is no farther out than the pocket.
    Vec3 step = FirstCircle->transform().localPosition() * kInwardStep;
    float toPocket = Alive(circle) ? Distance(circle->transform(), transform()) : 0.f;
    float fromCentre = Distance(FirstCircle->transform(), holder);
    auto inwards = [&] {
        if (fromCentre <= toPocket) return;
        Transform& ball = FirstCircle->transform();
        ball.SetLocalPosition(ball.localPosition() - step);
        fromCentre = Distance(ball, holder);
    };
    // With MinSpeed 200 and StopingSpeed 20, fast is about 153.8 and slow is 80, inside its limits
    // of 40 and 100. The slow speed keeps the ball moving after the wheel has stopped; otherwise
    // it might never reach the pocket.
    const float fast = MinSpeed / 1.3f;
    const float slow = std::clamp(MinSpeed * 0.5f - StopingSpeed, MinSpeed / 5, MinSpeed * 0.5f);

    while (currentSpeed > fast) {
        Turn(holder, -2 * currentSpeed * Time::DeltaTime());
        inwards();
        float angle = Normalized(holder.localRotation());
        // With MinSpeed 200 the sound can start only between about 181.8 and 153.8, where this
        // loop ends. dropPlayed_ limits it to once per roll.
        if (currentSpeed < MinSpeed / 1.1f && angle > itemAngle - 100 && !dropPlayed_) {
            dropPlayed_ = true;
            if (audioSourcePlacing && roulettePlacing)
                audioSourcePlacing->PlayOneShot(roulettePlacing, SoundVolume());
        }
        co_await NextFrame{};
        // The ball may have been destroyed during the wait, and the next pass would dereference
        // it.
        if (!Alive(FirstCircle)) co_return;
    }
    for (;;) {
        // Folds the difference into -180..180 so that landing works across 0. A holder at 358 with
        // the pocket at 1 gives 357, then -3, which is inside the window of 4.
        float off = Normalized(holder.localRotation() - itemAngle);
        if (off > 180) off -= 360;
        if (std::abs(off) < kLandingWindow) break;
        inwards();
        float speed = currentSpeed > fast ? currentSpeed : slow;
        Turn(holder, -2 * speed * Time::DeltaTime());
        co_await NextFrame{};
        if (!Alive(FirstCircle)) co_return;
    }
    if (auto* picture = Alive(circle) ? circle->GetComponent<Image>() : nullptr)
        picture->SetEnabled(true);
    // Stoping waits for this ball to be gone before it blinks, so the resting ball is shown first.
    Destroy(*FirstCircle);
    minimizeVolume_.Stop();
    if (audioSourceRolling) audioSourceRolling->Stop();
}

Routine RouletteSpin::MinimizeRollingVolume() {
    if (!audioSourceRolling) co_return;
    const float startVolume = audioSourceRolling->volume();
    const float startSpeed = currentSpeed;
    for (;;) {
        // Also keeps a zero startSpeed out of the division below.
        if (currentSpeed <= 0 || startSpeed <= 0) {
            audioSourceRolling->Stop();
            co_return;
        }
        // Volume follows speed in proportion: starting from 0.5 at speed 250, it is 0.25 at 125.
        audioSourceRolling->SetVolume(currentSpeed * startVolume / startSpeed);
        co_await NextFrame{};
    }
}
