#pragma once
// MainScreenHooks: where the main screen and the music controller call into
// the gym and the slot machine, which are built on top of the app shell. Each
// hook is empty until its owner sets it (the gym when its API and panel start,
// the slot machine while it exists) and reset when the owner stops; calling an
// empty hook does nothing and returns a default, so the hub works without
// them. The static reset empties them all.
#include "engine/core/Event.hpp"
#include "engine/core/Statics.hpp"

namespace engine {
class GameObject;
}

namespace app {

struct MainScreenHooks {
    // The gym's user equipment record (gymApi): true while a training runs.
    static inline engine::Hook<bool()> IsTrainingInProgress;
    // The gym panel (gymController.ChangeState).
    static inline engine::Hook<void(int state)> ChangeGymState;
    // GymApi.UpdateTrainingAction: re-reads the running training.
    static inline engine::Hook<void()> UpdateTrainingAction;
    // GymApi.ActiveHungry: the hunger bubble of the gym object now shown, or null.
    static inline engine::Hook<engine::GameObject*()> ActiveHungry;
    // The slot machine's SoundVolumeChangesAction, raised with each new sound volume.
    static inline engine::Event<float> SoundVolumeChangesAction;

private:
    static inline engine::StaticReset reset_{[] {
        IsTrainingInProgress.Reset();
        ChangeGymState.Reset();
        UpdateTrainingAction.Reset();
        ActiveHungry.Reset();
        SoundVolumeChangesAction.Clear();
    }};
};

}  // namespace app
