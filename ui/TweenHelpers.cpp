/*
 * Batch operations on tweens: Create builds them for whole lists of prepared animations, Randomize
 * redraws an end value, and Play staggers scale tweens it makes itself.
 */
#include "ui/TweenHelpers.hpp"

#include "engine/anim/Tweens.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "ui/Alive.hpp"
#include "ui/TweenAnimation.hpp"

namespace Project::Utilities::Tweens {

namespace {

void Create(const std::vector<TweenAnimation*>& animations) {
    for (auto* animation : animations)
        if (animation && !animation->IsDestroyed()) animation->CreateTween();
}

}  // namespace

void TweenKiller::KillAll() {
    engine::Tweens::KillAll();
}

void TweensInitializer::Start() {
    Create(animations);
    engine::Destroy(gameObject());
}

void NewTweenCreater::CreatTweens() {
    Create(visualTweens);
}

void TweenAnimationRandomizer::Randomize() {
    if (!tweenAnimation || tweenAnimation->IsDestroyed()) return;
    const engine::Vec3& a = endValueRangeFrom;
    const engine::Vec3& b = endValueRangeTo;
    tweenAnimation->ChangeEndValue({engine::Random::Range(a.x, b.x),
                                    engine::Random::Range(a.y, b.y),
                                    engine::Random::Range(a.z, b.z)});
}

}  // namespace Project::Utilities::Tweens

namespace Project::Utilities {

void PopPapAnimation::Play() {
    for (size_t i = 0; i < objectsList.size(); ++i) {
        engine::GameObject* object = objectsList[i].Get();
        if (!IsAlive(object)) continue;
        // Ends tweens left from an earlier Play, which could otherwise still write the scale being
        // reset here.
        engine::Tweens::Kill(*object);
        object->transform().SetLocalScale({0, 0, 0});
        // The delay uses the list index, so skipped objects leave a gap: at 0.1 s each, entry 2
        // starts at 0.2 s and ends at 0.3 s whether or not entry 1 exists.
        engine::Tweens::Scale(object->transform(), 1.f, durationOneObject)
            .SetDelay(durationOneObject * static_cast<float>(i))
            .SetEase(engine::Ease::OutBack);
    }
}

}  // namespace Project::Utilities
