/*
 * Queues dishes during a game and shows them one after another at the end. Each queued entry
 * becomes a BingoDish that is instantiated at once but keeps its picture hidden until its delay
 * has passed. The queue (animationClips) and the shown dishes (bingoDishes) are separate lists:
 * playing leaves the queue as it is, and CreateAnimationsList empties it for a new game.
 */
#include "bingo/BingoDishInitializer.hpp"

#include "engine/anim/Animation.hpp"
#include "engine/anim/AnimationClip.hpp"
#include "engine/anim/Tweens.hpp"
#include "engine/ui/Image.hpp"

namespace Bingo {

void BingoDish::InitAnimation(std::shared_ptr<engine::AnimationClip> animationClip,
                              const std::string& sprite) {
    _animationClip = std::move(animationClip);
    // An empty sprite name keeps the picture the template came with.
    if (image && !sprite.empty()) image->sprite = sprite;
    if (animation && _animationClip) {
        animation->playAutomatically = false;
        animation->AddClip(_animationClip, "Dish");
        animation->clip = _animationClip;
    }
}

void BingoDish::PlayAnimation(double delay, std::function<void()> onComplete) {
    if (image) image->gameObject().SetActive(false);
    Invoke(
        [this] {
            if (image) image->gameObject().SetActive(true);
            if (animation && _animationClip) animation->Play("Dish");
        },
        delay);
    // Counted from the call, not from the appearance: a delay of 1 second gives 1 + 4 = 5 seconds.
    // The 4 is fixed and does not follow the clip's length.
    if (onComplete) Invoke(std::move(onComplete), delay + kAnimationSeconds);
}

void BingoDishInitializer::AddBingoDishAnimationClips(
    std::shared_ptr<engine::AnimationClip> animationClip, const std::string& sprite) {
    animationClips.push_back({std::move(animationClip), sprite});
}

void BingoDishInitializer::PlayBingoDishAnimations() {
    // Only drops the references. DestroyAllBingoDishAnimations removes the objects, and must run
    // before this line to reach the dishes of an earlier showing.
    bingoDishes.clear();
    // With the default 0.5, three dishes appear at 0, 0.5 and 1 second.
    for (size_t i = 0; i < animationClips.size(); ++i)
        PlayBingoDishAnimation(animationClips[i], delayDishAnimation * static_cast<double>(i));
}

void BingoDishInitializer::DestroyAllBingoDishAnimations() {
    for (auto& dish : bingoDishes)
        if (auto* d = dish.Get()) engine::Destroy(d->gameObject());
    bingoDishes.clear();
}

BingoDish* BingoDishInitializer::PlayBingoDishAnimation(const QueuedDish& queued, double delay) {
    auto* dish = InstantiateDish();
    if (!dish) return nullptr;
    bingoDishes.emplace_back(dish);
    InitDish(*dish, queued);
    dish->PlayAnimation(delay);
    return dish;
}

BingoDish* BingoDishInitializer::InstantiateDish() {
    if (!dishTemplate) return nullptr;
    return engine::Instantiate(dishTemplate, bingoDishParent).GetComponent<BingoDish>();
}

void BingoDishInitializer::InitDish(BingoDish& bingoDish, const QueuedDish& dish) {
    bingoDish.InitAnimation(dish.clip, dish.sprite);
}

void BingoDishInitializer::MoveDishToEnd(BingoDish& bingoDish) {
    if (!endValueForMoveDish) return;
    // The dish may be destroyed before the move ends, so the callback holds a Ref and checks it.
    engine::Ref<engine::GameObject> dish(&bingoDish.gameObject());
    engine::Tweens::MoveX(bingoDish.transform(), endValueForMoveDish->position().x,
                          durationMoveDishToEnd)
        .SetDelay(delayMoveDishToEnd)
        .SetEase(engine::Ease::OutQuad)
        .OnComplete([dish] {
            if (auto* object = dish.Get()) engine::Destroy(*object);
        });
}

void BingoDishInitializer::MoveDishToPerson(BingoDish& bingoDish, std::function<void()> action) {
    MoveDishToStartPosition(bingoDish, durationMoveDishToStartPosition,
                            delayMoveDishToStartPosition, pathAnimationForStartPosition,
                            std::move(action));
}

void BingoDishInitializer::MoveDishToStartPosition(
    BingoDish& bingoDish, float duration, float delay,
    const std::vector<engine::Transform*>& listPosition, std::function<void()> action) {
    // Null points are left out, so the path can be shorter than the list.
    std::vector<engine::Vec3> points;
    for (auto* point : listPosition)
        if (point) points.push_back(point->position());
    engine::Tweens::Path(bingoDish.transform(), points, duration, engine::PathType::Linear)
        .SetDelay(delay)
        .OnComplete(std::move(action));
}

}  // namespace Bingo
