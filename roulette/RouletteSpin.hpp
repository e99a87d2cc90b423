#pragma once
// RouletteSpin: the wheel and its two balls, on the wheel's rectangle.
//
// RollStart sets the wheel turning at a random speed and, once the wheel's
// rectangle has its full width (977), puts a running ball on CircleHolder, a
// child of the wheel sharing its centre, that circles against the wheel.
// RollEnd(number) places a hidden resting ball as a child of the wheel in the
// pocket of `number` (pocket p holds Positions[p]; a number not listed goes
// to pocket p = number), decelerates the wheel per frame, and spirals the
// running ball inwards; once slow, the ball circles at a constant speed
// relative to the wheel until it is within 4 degrees of the pocket, where it
// is replaced by the resting ball. The resting ball then blinks, the wheel's
// animator gets "ChangeState" and ReturnControll hands back to the table.
//
// Angles are local z rotations in degrees; the holder turns towards smaller
// angles. Each motion is its own routine on this component, one step per
// frame. The balls are Refs: the resting ball stays until the next spin.
#include <limits>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

class RouletteSpin : public engine::Component {
public:
    static constexpr float kDesignWidth = 636;
    static constexpr float kRollingWidth = 977;
    static constexpr float kLandingWindow = 4;
    static constexpr float kInwardStep = 0.005f;

    float MaxSpeed = 300;
    float MinSpeed = 200;
    float StopingSpeed = 20;
    float currentSpeed = 0;
    std::vector<int> Positions;
    engine::Transform* CircleHolder = nullptr;
    engine::Prefab circleTemplate;       // the resting ball (picture hidden)
    engine::Prefab firstCircleTemplate;  // the running ball
    engine::Ref<engine::GameObject> circle;
    engine::Ref<engine::GameObject> FirstCircle;
    engine::Ref<engine::Image>
        cirlceImage;  // the ball picture now in use; the resting ball's blinks
    float coef = 1;
    float itemAngle = 0;
    engine::Animator* anim = nullptr;
    engine::AudioSource* audioSourceRolling = nullptr;
    engine::AudioSource* audioSourcePlacing = nullptr;
    engine::AudioClipPtr rouletteRolling, roulettePlacing, rouletteLightSound;

    void StartRoll();
    void ItemPlacing(int number);

    engine::Routine StartSpin();
    engine::Routine FirstItemPlacing();
    engine::Routine FirstCircleRoll();
    engine::Routine Stoping();
    engine::Routine CircleToPosition();
    engine::Routine CirlceController();
    engine::Routine MinimizeRollingVolume();
    void Placing(engine::Vec3 localPosition);

    // The pocket that holds `number`, and its angle relative to the wheel.
    int PocketOf(int number) const;
    float PocketAngle(int pocket) const;
    float WheelWidth() const;
    // Angles read back in 0..360.
    static float Normalized(float degrees);
    bool Rolling() const { return spin_.IsRunning() || stoping_.IsRunning(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    static bool Alive(const engine::Ref<engine::GameObject>& object);
    void Turn(engine::Transform& transform, float degrees);
    float SoundVolume() const;

    bool subscribed_ = false;
    bool dropPlayed_ = false;
    engine::Vec3 restingLocal_{};
    engine::RoutineHandle spin_, firstItemPlacing_, firstCircleRoll_, stoping_, circleToPosition_,
        cirlceController_, minimizeVolume_;
};
