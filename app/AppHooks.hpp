#pragma once
// AppHooks: where the app shell and the hub call into subsystems built on top
// of them (the gym, the character, the slot machine, bingo, adverts). Each
// hook is empty until its owner sets it, and calling an empty hook does
// nothing and returns a default, so the shell runs before those subsystems
// exist. Owners set their
// hook when they start (or when they become active) and reset it when they
// stop; the static reset empties them all.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Statics.hpp"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace app {

struct AppHooks {
    // The gym: true when a running training forbids opening this scene (the
    // gym tells the player itself).
    static inline engine::Hook<bool(const std::string& sceneName)> CheckTrainingStatus;
    // The gym's user equipment record (gymApi): true while a training runs.
    static inline engine::Hook<bool()> IsTrainingInProgress;
    // The gym panel (gymController.ChangeState).
    static inline engine::Hook<void(int state)> ChangeGymState;
    // GymApi.UpdateTrainingAction: re-reads the running training.
    static inline engine::Hook<void()> UpdateTrainingAction;
    // GymApi.ActiveHungry: the hunger bubble of the gym object now shown, or null.
    static inline engine::Hook<engine::GameObject*()> ActiveHungry;

    // The character's body-size step (FatContoller.Fat), set after the start-up read.
    static inline engine::Hook<void(int fat)> SetFat;
    // The character's "pose at once" callback (SizeController.SetFatImmediatelyAction):
    // calls it and returns true when the character has set it, false while it has not.
    static inline engine::Hook<bool()> SetFatImmediately;

    // Level-up money (MessagesHolder.AddLevelUpMoney): raised with the new level × 300.
    static inline engine::Event<int> AddLevelUpMoney;
    // The level-up banner's gate (MessagesHolder.CanShowLvlUpMessage): games
    // clear it while a round or spin runs and set it again afterwards.
    static inline engine::Hook<void(bool allowed)> SetCanShowLvlUpMessage;

    // The slot machine: its RollIn flag while a slot machine exists, else nothing.
    static inline engine::Hook<std::optional<bool>()> SlotMachineRollIn;
    // The slot machine's spin request, sent again after a token renewal.
    static inline engine::Hook<void()> RestartSlotSpin;
    // The slot machine's session counters (SessionData.ClearData), cleared on log-out.
    static inline engine::Hook<void()> ClearSessionData;
    // The slot machine's SoundVolumeChangesAction, raised with each new sound volume.
    static inline engine::Event<float> SoundVolumeChangesAction;

    // Bingo: clears every static bingo event (Bingo.Events.ClearAllEvents).
    static inline engine::Hook<void()> ClearAllBingoEvents;

    // Adverts: whether a rewarded video is loaded and ready.
    static inline engine::Hook<bool()> IsRewardedVideoReady;
    // Adverts: puts a scene's button behind a rewarded video (a click shows one, a
    // watched one runs `rewards` once) and enters it in its scene's availability
    // checker; false while there are no adverts, and the caller then grants on click.
    static inline engine::Hook<bool(engine::Button& button, std::function<void()> rewards)>
        AddRewardedVideoButton;

private:
    static inline engine::StaticReset reset_{[] {
        CheckTrainingStatus.Reset();
        IsTrainingInProgress.Reset();
        ChangeGymState.Reset();
        UpdateTrainingAction.Reset();
        ActiveHungry.Reset();
        SoundVolumeChangesAction.Clear();
        SetFat.Reset();
        SetFatImmediately.Reset();
        AddLevelUpMoney.Clear();
        SetCanShowLvlUpMessage.Reset();
        SlotMachineRollIn.Reset();
        RestartSlotSpin.Reset();
        ClearSessionData.Reset();
        ClearAllBingoEvents.Reset();
        IsRewardedVideoReady.Reset();
        AddRewardedVideoButton.Reset();
    }};
};

}  // namespace app
