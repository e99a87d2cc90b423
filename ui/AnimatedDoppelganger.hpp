#pragma once
// AnimatedDoppelganger: plays an animation on an object and on a stand-in
// copy of it at the same time (a card that flies off while the original
// flips, a coin that leaves a copy behind).
//
// Play(original) destroys the previous copy if one is left, makes a copy of
// `original` under `cloneParent` at the original's place, points
// `originalAnimation` at the original and `cloneAnimation` at the copy, and
// plays both forward once (auto-kill). When the copy's tween completes it
// runs `onCloneAnimationCompleted` and destroys the copy.
//
// The copy is built by `cloneTemplate` when the scene sets one, else it is a
// visual copy of the original's tree: names, placement, activity, and the
// Image, Text, SpriteRenderer and CanvasGroup settings. A visual copy takes no
// clicks (its graphics are not raycast targets).
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"

namespace Project::Utilities::Tweens {
class TweenAnimation;
}

namespace Project::Utilities {

class AnimatedDoppelganger : public engine::Component {
public:
    engine::Ref<engine::Transform> cloneParent;  // empty: the original's parent
    Tweens::TweenAnimation* originalAnimation = nullptr;
    Tweens::TweenAnimation* cloneAnimation = nullptr;
    engine::Prefab cloneTemplate;
    engine::ActionList onCloneAnimationCompleted;

    // The copy made, or nullptr for a missing or destroyed original.
    engine::GameObject* Play(engine::GameObject* original);
    engine::GameObject* Clone() const { return clone_.Get(); }

    static engine::GameObject& VisualCopy(const engine::GameObject& original,
                                          engine::Transform* parent);

private:
    engine::Ref<engine::GameObject> clone_;
};

}  // namespace Project::Utilities
