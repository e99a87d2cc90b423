/*
 * Turns the fields of a component into one live tween and steers it through a single stored
 * handle. CreateTween resolves the target, lets Make pick the tween kind, then applies the timing
 * options; the playback methods forward to whatever the handle holds. An inactive handle means no
 * live tween, so HasTween decides whether Start builds one and whether ChangeEndValue reaches past
 * the stored field.
 */
#include "ui/TweenAnimation.hpp"

#include "engine/anim/Tweens.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace Project::Utilities::Tweens {

using Type = TweenAnimationType;

namespace {

engine::Tween Make(const TweenAnimation& a, engine::GameObject& object) {
    engine::Transform& t = object.transform();
    const engine::Vec3 v = a.endValue;
    switch (a.animationType) {
        case Type::Move:
            return engine::Tweens::Move(t, v, a.duration);
        case Type::LocalMove:
            return engine::Tweens::LocalMove(t, v, a.duration);
        case Type::AnchoredMove:
            // Needs a RectTransform; with a plain Transform the case breaks out to the empty tween
            // at the end.
            if (auto* rect = dynamic_cast<engine::RectTransform*>(&t))
                return engine::Tweens::AnchoredMove(*rect, v.xy(), a.duration);
            break;
        case Type::SizeDelta:
            if (auto* rect = dynamic_cast<engine::RectTransform*>(&t))
                return engine::Tweens::SizeDelta(*rect, v.xy(), a.duration);
            break;
        case Type::Scale:
            return engine::Tweens::Scale(t, v, a.duration);
        case Type::LocalRotate:
            return engine::Tweens::LocalRotate(t, v.z, a.duration);
        case Type::Fade:
            if (auto* graphic = object.GetComponent<engine::Graphic>())
                return engine::Tweens::Fade(*graphic, v.x, a.duration);
            if (auto* sprite = object.GetComponent<engine::SpriteRenderer>())
                return engine::Tweens::Fade(*sprite, v.x, a.duration);
            if (auto* group = object.GetComponent<engine::CanvasGroup>())
                return engine::Tweens::Fade(*group, v.x, a.duration);
            break;
    }
    return {};
}

}  // namespace

engine::GameObject* TweenAnimation::Target() const {
    if (auto* t = target.Get()) return t;
    // gameObject() is asked only while this component is alive; a destroyed one without a live
    // target yields null, which CreateTween answers with an empty handle.
    return IsDestroyed() ? nullptr : &gameObject();
}

void TweenAnimation::SetTarget(engine::GameObject* object) {
    target = object;
}

engine::Tween TweenAnimation::CreateTween() {
    // Kill comes first, while the member still refers to the old tween; clearing it then lets the
    // early return below hand back an empty handle.
    tween.Kill();
    tween = {};
    engine::GameObject* object = Target();
    if (!object || object->IsDestroyed()) return tween;
    tween = Make(*this, *object);
    if (!tween.IsActive()) {
        engine::Log::Warning("TweenAnimation: " + object->name() + " has nothing to animate");
        return tween;
    }
    tween.SetDelay(delay)
        .SetEase(ease)
        .SetLoops(loops, loopType)
        .SetRelative(isRelative)
        .SetUpdate(isIndependentUpdate)
        .SetAutoKill(autoKill);
    if (!autoPlay) tween.Pause();
    return tween;
}

void TweenAnimation::ChangeEndValue(engine::Vec3 value) {
    endValue = value;
    // The field is stored even without a tween, so a later CreateTween picks it up. With one, the
    // value is cut to what its kind animates: from {3, 4, 5}, SizeDelta gets (3, 4), LocalRotate 5
    // and Fade 3.
    if (!HasTween()) return;
    switch (animationType) {
        case Type::Move:
        case Type::LocalMove:
        case Type::Scale:
            tween.ChangeEndValue(value);
            break;
        case Type::AnchoredMove:
        case Type::SizeDelta:
            tween.ChangeEndValue(value.xy());
            break;
        case Type::LocalRotate:
            tween.ChangeEndValue(value.z);
            break;
        case Type::Fade:
            tween.ChangeEndValue(value.x);
            break;
    }
}

void TweenAnimation::PlayForward() {
    tween.PlayForward();
}
void TweenAnimation::PlayBackwards() {
    tween.PlayBackwards();
}
void TweenAnimation::Restart() {
    tween.Restart();
}
void TweenAnimation::Pause() {
    tween.Pause();
}
void TweenAnimation::Rewind() {
    tween.Rewind();
}
void TweenAnimation::Kill() {
    tween.Kill();
}

void TweenAnimation::Start() {
    // A live tween made before Start is kept, since CreateTween would kill the one already handed
    // out.
    if (autoGenerate && !HasTween()) CreateTween();
}

void TweenAnimation::OnDestroy() {
    tween.Kill();
}

}  // namespace Project::Utilities::Tweens
