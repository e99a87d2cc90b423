/*
 * Shows the fat level as a paused position in one animation clip and walks there a step at a time.
 * FatStarting holds the level to reach and FatCount the step being walked to; FixedUpdate notices
 * a new level, and each "Stop" message then ends the walk or starts the next step.
 */
#include "gym/SizeController.hpp"

#include <cmath>
#include <string>

#include "engine/anim/Animation.hpp"
#include "engine/core/Log.hpp"
#include "gym/FatContoller.hpp"

void SizeController::Awake() {
    RegisterMessage("Stop", [this] { Stop(); });
}

void SizeController::OnEnable() {
    if (anim && anim->clip) clipName = anim->clip->name;
    FatContoller::InstallHooks();
    SetFatImmediatelyAction.Add(this, &SizeController::SetFatImmediately);
}

void SizeController::OnDisable() {
    SetFatImmediatelyAction.Remove(this, &SizeController::SetFatImmediately);
}

void SizeController::Start() {
    SetFatImmediately();
    started_ = true;
}

void SizeController::SetFatImmediately() {
    FatCount = FatContoller::Fat;
    FatStarting = FatContoller::Fat;
    if (!anim) return;
    anim->Play(clipName);
    if (auto* state = anim->GetState(clipName)) {
        float fraction = static_cast<float>(FatContoller::Fat) / FatContoller::kLargestStep;
        // Half of kLargestStep lands halfway through the clip, and speed 0 holds the pose there.
        state->SetTime(FatContoller::Fat == 0 ? 0 : state->length() * fraction);
        state->speed = 0;
    }
}

void SizeController::FixedUpdate() {
    if (!started_ || FatStarting == FatContoller::Fat) return;
    if (FatCount == FatContoller::kLargestStep && FatStarting == 0 && anim) {
        anim->Play(clipName);
        if (auto* state = anim->GetState(clipName)) state->speed = 0;
    }
    FatStarting = FatContoller::Fat;
    Stop();
}

// From step 2 to level 4, the first call sets FatCount to 3 and plays forward, the mark at 3 sets
// 4, and the mark at 4 halts the clip.
void SizeController::Stop() {
    engine::Log::Info("Stoped " + std::to_string(FatContoller::Fat));
    if (FatCount > FatContoller::kLargestStep) {
        engine::Log::Info("MaxWeight");
        return;
    }
    if (!anim) return;
    anim->Play(clipName);
    auto* state = anim->GetState(clipName);
    if (!state) return;
    // While walking, only the mark of the step being walked to counts: the one
    // the pose is leaving may fire again as it starts moving.
    if (state->speed != 0 && state->length() > 0) {
        // Rounding allows for a mark that fires slightly off its exact time.
        int at = static_cast<int>(
            std::lround(state->time() / state->length() * FatContoller::kLargestStep));
        if (at != FatCount) return;
    }
    if (FatCount == FatStarting) {
        state->speed = 0;
        return;
    }
    bool shrinking = FatStarting < FatCount;
    FatCount += shrinking ? -1 : 1;
    state->speed = shrinking ? -1.f : 1.f;
}
