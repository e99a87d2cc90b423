#pragma once
// SlotMachine::Model: the spin cycle of the slot screen. While enabled it
// answers the hub: TryStart (CanStartAction) prepares the reels one after the
// other, tells the scene loader the screen is ready (SceneIsLoading), readies
// the spin button and spins by itself while free spins remain; a spin press
// (RollStartAction) sends the spin; the answer (RequestIsSuccessAction)
// starts the reels and hands each its column; when every reel has settled the
// combination display presents the lines; its end (ShowingEndedAction) runs
// the results step: the bonus bar, the big-win animation, the bonus game, the
// next free spin (input off) or input on, then RollEndedAction.
//
// The stop press stops every reel at once; the skip press cuts the line
// presentation short. Disabled, it turns input on, lets the level-up banner
// show again and removes its handlers.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "wire/Slots.hpp"

namespace engine {
class EventSystem;
}

namespace SlotMachine {

class CombinationController;
class ItemController;
class SlotController;

class Model : public engine::Component {
public:
    static constexpr double kBonusAnnouncementSeconds = 4;

    engine::EventSystem* eventSystem = nullptr;
    int slotCount = 5;
    std::vector<SlotController*> slots;
    CombinationController* combinationController = nullptr;
    int _slotsStopedCount = 0;

    void TryStart();
    void StartRollingAllSlots();
    void ReadyForSpin();
    void StopSlotsAndSetResponseItems(const GameData& answer);
    void CheckHowManySlotsWereStoped();
    void CombinationsEndedShowing();
    void ForceStopedRoll();
    void ForceStopAnimations();
    ItemController* GetResultItem(int slotIndex, int itemIndex);
    bool BonusGameAvailable();
    // Logs a server notice and remembers when it offers the bonus game.
    void BonusGameMessage(const std::string& notice);

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Starting();
    engine::Routine Results();
    engine::Routine StartBonusGame();
    void SetInput(bool enabled);

    bool subscribed_ = false;
};

}  // namespace SlotMachine
