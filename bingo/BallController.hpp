#pragma once
// BallController: a bingo ball. The announcer's ten hand balls (two looks per
// column) and every copy made of them: a missed ball's copy rolls onto the
// chute under 2D physics (Rigidbody2D) and rests where it bounced back; a
// ball sent to the pan flies there along generated "ToPan" clips, one trip
// per crossed cell still owed (`inPan`), each trip adding one calorie step; a
// ball of a won line flies there once and adds its own number in calories.
//
// A copy is made from `look`, the prefab of this ball's picture, and takes
// the scene links of its original. Chute and pan lists live in ManController.
#include "engine/anim/AnimationCurve.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Statics.hpp"

namespace engine {
class AnimationClip;
class Animation;
class CircleCollider2D;
class RectTransform;
class Rigidbody2D;
class Text;
}  // namespace engine

namespace Bingo {

class BallController : public engine::Component {
public:
    static constexpr float kCopyScale = 0.57f;
    static constexpr float kCaughtScale = 0.6f;
    static constexpr float kPanScale = 0.7712055f;
    static constexpr int kPushedLayer = 4;

    // The missed ball that is still rolling.
    static inline engine::Ref<BallController> RollingBall;

    // Scene data.
    engine::Transform* BallHolder = nullptr;
    engine::CircleCollider2D* collider2d = nullptr;
    engine::Rigidbody2D* rigid = nullptr;
    engine::Vec2 position{};
    // When set, `position` is read from it at each copy (it follows the layout).
    engine::Transform* spawnPoint = nullptr;
    engine::Animation* ToPanAnimation = nullptr;
    engine::RectTransform* rect = nullptr;
    engine::RectTransform* PanRect = nullptr;
    engine::AnimationCurve BehaviourCurveY;
    engine::Text* numberLabel = nullptr;
    engine::Prefab look;

    int inPan = 0;
    engine::RoutineHandle Animating;

    int Number() const { return number_; }
    void SetNumber(int number);

    BallController* CreateClone(engine::GameObject* parent);
    void PlayInCreateClone();
    void Move();
    void ToPan();
    void AddToPan();
    void AddOldBallToPan(int number);
    void AddCalories();
    void AddFixedAmountCalories(int amount);
    void WinAnimate();

    // A copy of this ball under `parent` at a world point, scaled, with this
    // ball's number and links; physics off.
    BallController* MakeCopy(engine::Transform* parent, engine::Vec2 world, float scale);
    void SetPhysics(bool on);
    // A ball pushed off the chute: it rolls on, but never joins the chute again.
    void LeaveChute() { rolling_ = false; }

    void Awake() override;
    void FixedUpdate() override;

private:
    void SetPathToPan(engine::AnimationClip& clip) const;
    engine::Routine Animate();
    engine::Routine IE_WinAnimate();
    void AnchorToPan();

    int number_ = 0;
    bool rolling_ = false;

    static inline engine::StaticReset reset_{[] { RollingBall.Reset(); }};
};

}  // namespace Bingo
