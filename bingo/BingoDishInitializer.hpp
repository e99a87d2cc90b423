#pragma once
// The dishes of the level-complete screen. During a game every completed
// task queues its dish (AddBingoDishAnimationClips, in completion order); the
// level-complete screen plays them (PlayBingoDishAnimations): dish i appears
// and plays its animation `delayDishAnimation` × i seconds after the screen
// opens. BingoDish is one shown dish. The movement operations (to the end
// point, along the points to a client) are there for scenes that want them;
// the delivery does not use them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class Animation;
class AnimationClip;
class Image;
}  // namespace engine

namespace Bingo {

class SegmetsAnimator;

class BingoDish : public engine::Component {
public:
    static constexpr double kAnimationSeconds = 4;

    engine::Animation* animation = nullptr;
    engine::Image* image = nullptr;  // a child: hidden until the dish's turn

    void InitAnimation(std::shared_ptr<engine::AnimationClip> animationClip,
                       const std::string& sprite = {});
    void PlayAnimation(double delay, std::function<void()> onComplete = {});

private:
    std::shared_ptr<engine::AnimationClip> _animationClip;
};

class BingoDishInitializer : public engine::Component {
public:
    struct QueuedDish {
        std::shared_ptr<engine::AnimationClip> clip;
        std::string sprite;
    };

    // Scene data.
    engine::Prefab dishTemplate;
    engine::Transform* bingoDishParent = nullptr;
    SegmetsAnimator* _segmetsAnimator = nullptr;
    engine::Transform* endValueForMoveDish = nullptr;
    std::vector<engine::Transform*> pathAnimationForStartPosition;
    float delayDishAnimation = 0.5f;
    float durationMoveDishToEnd = 0.5f;
    float delayMoveDishToEnd = 0;
    float durationMoveDishToStartPosition = 0.5f;
    float delayMoveDishToStartPosition = 0;

    std::vector<QueuedDish> animationClips;
    std::vector<engine::Ref<BingoDish>> bingoDishes;

    void CreateAnimationsList() { animationClips.clear(); }
    void AddBingoDishAnimationClips(std::shared_ptr<engine::AnimationClip> animationClip,
                                    const std::string& sprite = {});
    void PlayBingoDishAnimations();
    void DestroyAllBingoDishAnimations();
    BingoDish* PlayBingoDishAnimation(const QueuedDish& dish, double delay);
    BingoDish* InstantiateDish();
    void InitDish(BingoDish& bingoDish, const QueuedDish& dish);
    void MoveDishToEnd(BingoDish& bingoDish);
    void MoveDishToPerson(BingoDish& bingoDish, std::function<void()> action);
    void MoveDishToStartPosition(BingoDish& bingoDish, float duration, float delay,
                                 const std::vector<engine::Transform*>& listPosition,
                                 std::function<void()> action);
};

}  // namespace Bingo
