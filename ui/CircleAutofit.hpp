#pragma once
// CircleAutofit: places `items` evenly on a circle round its object, item 0
// at the top and the rest clockwise: item i of n at angle
// a = i·2π/n + radianAngleShift, local position (sin a·r, cos a·r, own z).
// TweenItems(time) moves them there in `time` seconds (at once for 0) and is
// skipped while the object itself is being tweened. With isApplyZAngleToItems
// enabled each item's z rotation is set to its value; with
// isElementsFacingCenter each item's up direction points away from the centre.
// TryShuffleItems reorders the items by fresh random keys from the system's
// cryptographic source and moves them in `shuffleTweenTime` seconds.
// `items` empty when the component wakes: its children, in sibling order.
// Destroyed items drop out.
#include <vector>

#include "engine/anim/Tween.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "ui/Optional.hpp"

namespace Project::Utilities::Autofits {

class CircleAutofit : public engine::Component {
public:
    float radius = 1;
    float radianAngleShift = 0;
    float shuffleTweenTime = 0.3f;
    Optional<float> isApplyZAngleToItems;  // degrees
    bool isElementsFacingCenter = false;
    std::vector<engine::Ref<engine::Transform>> items;

    void TweenItems(float time);
    void ReValidate() { TweenItems(0); }
    void TryShuffleItems();

    void Awake() override;

private:
    std::vector<engine::Tween> moves_;
};

}  // namespace Project::Utilities::Autofits
