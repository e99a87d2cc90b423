#pragma once
// RandomAnimationsPlayer: keeps an object's clip player busy with random
// clips of its set (an idle character that blinks, waves, looks around).
//
// Cycling plays a random clip of `set` and, after that clip's length, the
// next random one, until StopCyclingAnimations. It starts when the component
// starts if `playRandomSetAnimationFromStart`. PickOneRandomFromAndPlayCycled
// (clips) replaces the set with one random clip of `clips` and cycles it.
// PlaySpecificAnimation(clip, duration) plays that clip now and, if the
// player was cycling, goes back to the random clips after `duration` seconds.
// Clips are names of clips of `animation` (the Animation on this object when
// not set); an empty set or a missing player plays nothing. Game time.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {
class Animation;
}

namespace Project::Utilities {

class RandomAnimationsPlayer : public engine::Component {
public:
    engine::Animation* animation = nullptr;
    std::vector<std::string> set;
    bool playRandomSetAnimationFromStart = false;

    void PlayRandomSetCycled();
    void PickOneRandomFromAndPlayCycled(const std::vector<std::string>& clips);
    void PlaySpecificAnimation(const std::string& clip, float duration);
    void StopCyclingAnimations();
    bool IsCycling() const { return cycle_.IsRunning(); }

    void Start() override;

private:
    engine::Animation* Player();
    engine::Routine Cycle(float firstDelay);

    engine::RoutineHandle cycle_;
};

}  // namespace Project::Utilities
