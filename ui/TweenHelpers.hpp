#pragma once
// Small components that drive prepared tween animations (TweenAnimation):
//   TweenKiller.KillAll()            stops every running tween
//   TweensInitializer                when it starts, makes the tweens of its
//                                    `animations`, then removes its own object
//   NewTweenCreater.CreatTweens()    makes the tweens of its `visualTweens`
//   TweenAnimationRandomizer         Randomize(): a random end vector between
//                                    the two range ends (uniform per axis) for
//                                    its animation, and its tween if made
//   PopPapAnimation.Play()           pops `objectsList` in one after another:
//                                    scale 0, then back to 1 in
//                                    `durationOneObject` s after
//                                    `durationOneObject` × i s (back ease)
// Missing or destroyed animations and objects are skipped.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class GameObject;
}

namespace Project::Utilities::Tweens {

class TweenAnimation;

class TweenKiller : public engine::Component {
public:
    void KillAll();
};

class TweensInitializer : public engine::Component {
public:
    std::vector<TweenAnimation*> animations;

    void Start() override;
};

class NewTweenCreater : public engine::Component {
public:
    std::vector<TweenAnimation*> visualTweens;

    void CreatTweens();
};

class TweenAnimationRandomizer : public engine::Component {
public:
    TweenAnimation* tweenAnimation = nullptr;
    engine::Vec3 endValueRangeFrom{};
    engine::Vec3 endValueRangeTo{};

    void Randomize();
};

}  // namespace Project::Utilities::Tweens

namespace Project::Utilities {

class PopPapAnimation : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> objectsList;
    float durationOneObject = 0.1f;

    void Play();
};

}  // namespace Project::Utilities
