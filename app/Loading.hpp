#pragma once
// The loading pictures shown while the scene loader works.
//
// Loading is the overlay's animation: when its object is shown a starting
// routine waits 2 seconds and then, every AnimatingDelay seconds, plays the
// next entry's "Green_load_1" clip. Hiding() stops that and plays the closing
// clips, one entry per frame ("Green_load_back2" for the entry named "Back",
// "Green_load_1" for the others), then waits one more frame.
//
// Loading2 scrolls a strip without end: every frame the first item's width
// shrinks by 1000 units per second; when it reaches 0 it grows back by 294 and
// the object's second child moves to the end of its siblings.
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {
class Animation;
class RectTransform;
}  // namespace engine

namespace app {

class Loading : public engine::Component {
public:
    static constexpr float kStartDelay = 2.f;

    std::vector<engine::Animation*> AnimationObjects;  // scene data
    float AnimatingDelay = 0.5f;                       // scene data

    engine::Routine Hiding();

    void OnEnable() override;

private:
    engine::Routine Starting();

    engine::RoutineHandle starting_;
};

class Loading2 : public engine::Component {
public:
    static constexpr float kShrinkPerSecond = 1000.f;
    static constexpr float kRegrow = 294.f;

    engine::RectTransform* FirstItem = nullptr;  // scene data

    void Update() override;
};

}  // namespace app
