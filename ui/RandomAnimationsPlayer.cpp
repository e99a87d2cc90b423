/*
 * Runs a coroutine, held in `cycle_`, that draws a clip, plays it and sleeps for its length.
 * Methods that start a cycle stop the old one first, so two never compete for the clip player.
 */
#include "ui/RandomAnimationsPlayer.hpp"

#include <algorithm>

#include "engine/anim/Animation.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"

namespace Project::Utilities {

engine::Animation* RandomAnimationsPlayer::Player() {
    return animation ? animation : GetComponent<engine::Animation>();
}

void RandomAnimationsPlayer::Start() {
    if (playRandomSetAnimationFromStart) PlayRandomSetCycled();
}

void RandomAnimationsPlayer::PlayRandomSetCycled() {
    cycle_.Stop();
    cycle_ = StartRoutine(Cycle(0));
}

// An empty list leaves `set` and a running cycle untouched.
void RandomAnimationsPlayer::PickOneRandomFromAndPlayCycled(const std::vector<std::string>& clips) {
    if (clips.empty()) return;
    set = {clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))]};
    PlayRandomSetCycled();
}

void RandomAnimationsPlayer::PlaySpecificAnimation(const std::string& clip, float duration) {
    // Must be read before the stop below, which ends the cycle it asks about.
    const bool wasCycling = IsCycling();
    cycle_.Stop();
    if (auto* player = Player()) player->Play(clip);
    if (wasCycling) cycle_ = StartRoutine(Cycle(duration));
}

void RandomAnimationsPlayer::StopCyclingAnimations() {
    cycle_.Stop();
}

engine::Routine RandomAnimationsPlayer::Cycle(float firstDelay) {
    if (firstDelay > 0) co_await engine::WaitSeconds{firstDelay};
    for (;;) {
        // Looked up again each round, so a changed player or set counts from the next draw.
        engine::Animation* player = Player();
        if (!player || set.empty()) co_return;
        const std::string clip =
            set[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(set.size())))];
        player->Stop(clip);  // the same clip drawn again starts over
        player->Play(clip);
        const engine::AnimationState* state = player->GetState(clip);
        // Length 2 at speed 0.5 waits 4 seconds; the floor prevents division by zero.
        const float length = state ? state->length() / std::max(0.01f, state->speed) : 0;
        // Without the frame wait, a clip of no length would loop forever without yielding.
        if (length > 0)
            co_await engine::WaitSeconds{length};
        else
            co_await engine::NextFrame{};
    }
}

}  // namespace Project::Utilities
