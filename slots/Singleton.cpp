/*
 * Connects the hub to the app's hooks and to the session counters for as long as it is enabled.
 * Volume changes and last wins are passed on by small handlers, and the hooks look up `instance`
 * at each call. The player state's handlers are added later, by InitInsideComponents, but are
 * removed here with the rest.
 */
#include "slots/Singleton.hpp"

#include <optional>

#include "app/AppHooks.hpp"
#include "slots/SessionData.hpp"
#include "slots/SlotMachineAPI.hpp"

namespace SlotMachine {

engine::Routine Singleton::InitInsideComponents() {
    co_await engine::WaitRealtime{1.0};
    co_await playerProperties.InitEvents();
}

void Singleton::SyncEventWithSessionData() {
    ChangeLastWinAction.Add(this, &Singleton::CopyLastWin);
}

void Singleton::CopyLastWin(int lastWin) {
    if (SessionData::instance) SessionData::instance->LastWin = lastWin;
}

void Singleton::ForwardSoundVolume(float volume) {
    SoundVolumeChangesAction(volume);
}

void Singleton::OnEnable() {
    instance = this;
    SyncEventWithSessionData();
    app::AppHooks::SoundVolumeChangesAction.Add(this, &Singleton::ForwardSoundVolume);
    app::AppHooks::SlotMachineRollIn = []() -> std::optional<bool> {
        // An empty result means there is no slot screen, which differs from a screen whose flag is
        // false.
        if (!instance) return std::nullopt;
        return instance->RollIn;
    };
    app::AppHooks::RestartSlotSpin = [] {
        if (SlotMachineAPI::instance) SlotMachineAPI::instance->RestartSpin();
    };
}

void Singleton::OnDisable() {
    ChangeLastWinAction.Remove(this, &Singleton::CopyLastWin);
    app::AppHooks::SoundVolumeChangesAction.Remove(this, &Singleton::ForwardSoundVolume);
    playerProperties.RemoveEvents();
    // The removals above concern this object and always run; `instance` and the hooks may already
    // belong to another hub.
    if (instance != this) return;
    instance = nullptr;
    app::AppHooks::SlotMachineRollIn.Reset();
    app::AppHooks::RestartSlotSpin.Reset();
}

}  // namespace SlotMachine
