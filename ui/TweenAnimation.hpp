#pragma once
// TweenAnimation: a tween prepared in the scene — what to animate on which
// object, to which end value, how long, with which ease — that makes its
// tween on demand. TweenSequence, the tween helpers and the doppelganger play
// these; the scene builder fills the fields.
//
// CreateTween makes the tween from the fields (replacing an older one): it
// plays at once when `autoPlay` is set, else it waits paused, so a sequence
// can still take it in. With `autoGenerate` the component makes its tween when
// it starts, unless something made it earlier. The target is this object
// unless `target` is set; a tween whose target goes ends quietly, and the
// component kills its tween when it is destroyed.
//
// endValue by kind: Move, LocalMove, Scale: the vector; AnchoredMove,
// SizeDelta: x and y; LocalRotate: z, in degrees; Fade: x, the alpha of the
// target's Graphic, SpriteRenderer or CanvasGroup (the first found).
#include "engine/anim/Tween.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class GameObject;
}

namespace Project::Utilities::Tweens {

enum class TweenAnimationType {
    Move,
    LocalMove,
    AnchoredMove,
    SizeDelta,
    Scale,
    LocalRotate,
    Fade
};

class TweenAnimation : public engine::Component {
public:
    TweenAnimationType animationType = TweenAnimationType::LocalMove;
    engine::Ref<engine::GameObject> target;  // empty: this object
    engine::Vec3 endValue{};
    float duration = 1;
    float delay = 0;
    engine::Ease ease = engine::Ease::OutQuad;
    int loops = 1;
    engine::LoopType loopType = engine::LoopType::Restart;
    bool isRelative = false;
    bool isIndependentUpdate = false;  // real time instead of game time
    bool autoGenerate = true;
    bool autoPlay = true;
    bool autoKill = true;

    engine::Tween tween;

    bool HasTween() const { return tween.IsActive(); }
    // The tween made from the fields; an inactive handle when the target is
    // missing or has nothing of the kind to animate.
    engine::Tween CreateTween();
    void SetTarget(engine::GameObject* object);
    engine::GameObject* Target() const;
    // Sets endValue and, if the tween exists, its end value too.
    void ChangeEndValue(engine::Vec3 value);

    void PlayForward();
    void PlayBackwards();
    void Restart();
    void Pause();
    void Rewind();
    void Kill();

    void Start() override;
    void OnDestroy() override;
};

}  // namespace Project::Utilities::Tweens
