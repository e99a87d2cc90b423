#pragma once
// SlotMachine::Singleton: the slot screen's event hub. One component on the
// "CasinoScreen" root, registered as `instance` while enabled. It owns the
// player state of the screen (PlayerProperties) and carries the screen's
// flags; every other slot component talks to the rest only through the
// events below, adding its handlers when it starts or is enabled and removing
// them when disabled. The events are static, so that handlers can be removed
// in any order while the scene closes; the static reset empties them.
//
// Who raises and who handles:
//   RollStartAction / StopRollAction / StopAnimationsAction  spin button -> Model
//   RollEndedAction, RollBttnSetActiveAction, RollBttnClickAction, RollInAction
//                                                    Model -> spin button
//   CanStartAction          InitCasino -> Model.TryStart
//   SlotWasStopedAction     each reel when settled -> Model
//   ShowingEndedAction      combination display -> Model's results step
//   ShowLineAmountAction, ShowAllLineAmountAction, ChangeLastWinAction, WinAction
//                           combination display -> labels, player, win animation
//   GetItemFunc             combination display -> Model (the result cell)
//   ChangeBetAction, CheckBetCanChangesFunc, CheckEnoughBalanceFunc,
//   ChangeBalanceAction, ChangeKcalAction, ReflectionFreeSpinsAction
//                           player state <-> bet view, labels, badge
//   BonusGameStateSetAction the bonus bar (its only handler, assigned)
//   RequestIsSuccessAction  spin answer -> Model, level bar
//   SetAmountsAction        pay-table answer -> pay-table view
//   SoundVolumeChangesAction  music controller (through AppHooks) -> spin button
//
// While enabled it also answers the app's hooks: SlotMachineRollIn (its RollIn
// flag) and, through the spin client, RestartSlotSpin.
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Statics.hpp"
#include "slots/PlayerProperties.hpp"
#include "wire/Slots.hpp"

namespace SlotMachine {

class ItemController;
class SlotItemImageController;

class Singleton : public engine::Component {
public:
    static inline Singleton* instance = nullptr;

    PlayerProperties playerProperties;
    // Set by the symbol registry itself when it is enabled.
    SlotItemImageController* slotItemImageController = nullptr;

    // Scene data: a spin total must exceed it to become the session's biggest win.
    int BigWinLevel = 50;
    // True only while a spin answer is being applied.
    bool RollIn = false;
    // Set by the bonus notice; BonusGameAvailable() clears it.
    bool GoToBonusGame = false;

    static inline engine::Event<> RollStartAction;
    static inline engine::Event<> StopRollAction;
    static inline engine::Event<> StopAnimationsAction;
    static inline engine::Event<> RollEndedAction;
    static inline engine::Event<> CanStartAction;
    static inline engine::Event<> SlotWasStopedAction;
    static inline engine::Event<> RollBttnClickAction;
    static inline engine::Event<> RollBttnSetActiveAction;
    static inline engine::Event<> RollInAction;
    static inline engine::Event<> ShowingEndedAction;
    static inline engine::Event<int> ShowLineAmountAction;
    static inline engine::Event<int> ShowAllLineAmountAction;
    static inline engine::Event<int> ChangeLastWinAction;
    static inline engine::Func<ItemController*(int column, int row)> GetItemFunc;
    static inline engine::Event<int> ChangeBetAction;
    static inline engine::Func<int(bool up)> CheckBetCanChangesFunc;
    static inline engine::Func<bool()> CheckEnoughBalanceFunc;
    static inline engine::Event<int> WinAction;
    static inline engine::Event<int> ChangeBalanceAction;
    static inline engine::Event<int> ChangeKcalAction;
    static inline engine::Event<int> ReflectionFreeSpinsAction;
    static inline std::function<void(int progress)> BonusGameStateSetAction;
    static inline engine::Event<const GameData&> RequestIsSuccessAction;
    static inline engine::Event<const Amounts&> SetAmountsAction;
    static inline engine::Event<float> SoundVolumeChangesAction;

    // Waits 1 s of real time, then adds the player state's handlers, one a frame.
    engine::Routine InitInsideComponents();
    // Copies each ChangeLastWinAction value into SessionData.LastWin.
    void SyncEventWithSessionData();

    void OnEnable() override;
    void OnDisable() override;

private:
    void CopyLastWin(int lastWin);
    void ForwardSoundVolume(float volume);

    static inline engine::StaticReset reset_{[] {
        instance = nullptr;
        RollStartAction.Clear();
        StopRollAction.Clear();
        StopAnimationsAction.Clear();
        RollEndedAction.Clear();
        CanStartAction.Clear();
        SlotWasStopedAction.Clear();
        RollBttnClickAction.Clear();
        RollBttnSetActiveAction.Clear();
        RollInAction.Clear();
        ShowingEndedAction.Clear();
        ShowLineAmountAction.Clear();
        ShowAllLineAmountAction.Clear();
        ChangeLastWinAction.Clear();
        GetItemFunc.Clear();
        ChangeBetAction.Clear();
        CheckBetCanChangesFunc.Clear();
        CheckEnoughBalanceFunc.Clear();
        WinAction.Clear();
        ChangeBalanceAction.Clear();
        ChangeKcalAction.Clear();
        ReflectionFreeSpinsAction.Clear();
        BonusGameStateSetAction = nullptr;
        RequestIsSuccessAction.Clear();
        SetAmountsAction.Clear();
        SoundVolumeChangesAction.Clear();
    }};
};

}  // namespace SlotMachine
