#pragma once
// SegmetsAnimator: flies a copy of a template to a point and calls back when
// it lands, then destroys the copy: by jumps (the delivery of the dishes) or
// along a curved path. The copy is returned at once so the caller can dress
// it before it leaves. A copy whose screen closes mid-flight ends quietly.
// OrderRewardBingo is the flown order picture.
#include <functional>
#include <vector>

#include "engine/anim/Ease.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {
class Image;
}

namespace Bingo {

class OrderRewardBingo : public engine::Component {
public:
    engine::Image* image = nullptr;

    void Init(const std::string& sprite);
};

class SegmetsAnimator : public engine::Component {
public:
    engine::GameObject* PlaySegmentJumpAnimation(const engine::Prefab& objectToFly,
                                                 engine::Transform* parent, float duration,
                                                 float delay, engine::Transform* endValue,
                                                 float jumpPower, int numJumps,
                                                 std::function<void()> action = {});
    engine::GameObject* PlaySegmentPathAnimation(
        const engine::Prefab& objectToFly, engine::Transform* parent, float duration, float delay,
        const std::vector<engine::Transform*>& listPosition, engine::Ease ease,
        std::function<void()> action = {});
};

}  // namespace Bingo
