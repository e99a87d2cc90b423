/*
 * Makes a copy of a prefab, sets a tween on it and returns it while the flight is still ahead.
 * Both flight methods end in LandThen, which runs the caller's action and removes the copy. They
 * return null, and never run the action, when the prefab or the jump's target is missing.
 */
#include "bingo/SegmetsAnimator.hpp"

#include "engine/anim/Tweens.hpp"
#include "engine/ui/Image.hpp"

namespace Bingo {

void OrderRewardBingo::Init(const std::string& sprite) {
    if (image) image->sprite = sprite;
}

namespace {

// The action runs while the copy still exists. The reference is looked up only afterwards, so a
// copy that the action itself destroyed is not destroyed twice.
std::function<void()> LandThen(engine::GameObject& copy, std::function<void()> action) {
    engine::Ref<engine::GameObject> made(&copy);
    return [made, action = std::move(action)] {
        if (action) action();
        if (auto* object = made.Get()) engine::Destroy(*object);
    };
}

}  // namespace

engine::GameObject* SegmetsAnimator::PlaySegmentJumpAnimation(
    const engine::Prefab& objectToFly, engine::Transform* parent, float duration, float delay,
    engine::Transform* endValue, float jumpPower, int numJumps, std::function<void()> action) {
    if (!objectToFly || !endValue) return nullptr;
    auto& copy = engine::Instantiate(objectToFly, parent);
    // The target's position is read once here, so the flight does not follow a target that moves
    // later.
    engine::Tweens::Jump(copy.transform(), endValue->position(), jumpPower, numJumps, duration)
        .SetDelay(delay)
        .OnComplete(LandThen(copy, std::move(action)));
    return &copy;
}

engine::GameObject* SegmetsAnimator::PlaySegmentPathAnimation(
    const engine::Prefab& objectToFly, engine::Transform* parent, float duration, float delay,
    const std::vector<engine::Transform*>& listPosition, engine::Ease ease,
    std::function<void()> action) {
    if (!objectToFly) return nullptr;
    std::vector<engine::Vec3> points;
    // Null points are dropped and the others keep their order.
    for (auto* point : listPosition)
        if (point) points.push_back(point->position());
    auto& copy = engine::Instantiate(objectToFly, parent);
    engine::Tweens::Path(copy.transform(), points, duration, engine::PathType::CatmullRom)
        .SetDelay(delay)
        .SetEase(ease)
        .OnComplete(LandThen(copy, std::move(action)));
    return &copy;
}

}  // namespace Bingo
