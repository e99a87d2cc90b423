/*
 * Runs a spin as a chain of hub events, in which each step ends by waiting for another component
 * to report back. The state carried between steps is small: the count of settled reels here, and
 * the last answer, which stays in the API component and is read again when lines and results are
 * due. Steps that must wait are routines, and the rest run directly inside the event that calls
 * them. Input is switched through the event system, which can be shared with the scene loader.
 */
#include "slots/Model.hpp"

#include "app/AppHooks.hpp"
#include "app/JSonWorker.hpp"
#include "app/ScenesController.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/EventSystem.hpp"
#include "slots/CombinationController.hpp"
#include "slots/Singleton.hpp"
#include "slots/SlotController.hpp"
#include "slots/SlotMachineAPI.hpp"
#include "slots/WinAnimationsController.hpp"
#ifdef SLOTS_HAS_GYM
#include "gym/CharacterAnimController.hpp"
#endif

namespace SlotMachine {
namespace {

constexpr const char* kBonusGameCanBeStarted = "Bonus game can be started";

// Gives null until an answer has arrived. The pointer leads into the API component's own data, so
// fetch it again in each step and do not keep it.
const GameData* LastAnswer() {
    auto* api = SlotMachineAPI::instance;
    return api && api->gameData ? &*api->gameData : nullptr;
}

}  // namespace

void Model::OnEnable() {
    if (auto* scenes = app::ScenesController::instance) eventSystem = scenes->eventSystem;
    if (!eventSystem) eventSystem = engine::EventSystem::current();
    // The guard keeps a second enable from adding the handlers twice, which would run each step
    // twice per event.
    if (subscribed_) return;
    subscribed_ = true;
    Singleton::StopRollAction.Add(this, &Model::ForceStopedRoll);
    Singleton::StopAnimationsAction.Add(this, &Model::ForceStopAnimations);
    Singleton::RollStartAction.Add(this, &Model::StartRollingAllSlots);
    Singleton::ShowingEndedAction.Add(this, &Model::CombinationsEndedShowing);
    Singleton::GetItemFunc.Add(this, &Model::GetResultItem);
    Singleton::CanStartAction.Add(this, &Model::TryStart);
}

void Model::OnDisable() {
    // This comes before the subscription check because a free spin may have turned the event
    // system off, and the next scene could not be used if it stayed off.
    SetInput(true);
    app::AppHooks::SetCanShowLvlUpMessage(true);
    if (!subscribed_) return;
    subscribed_ = false;
    Singleton::StopRollAction.Remove(this, &Model::ForceStopedRoll);
    Singleton::StopAnimationsAction.Remove(this, &Model::ForceStopAnimations);
    Singleton::RollStartAction.Remove(this, &Model::StartRollingAllSlots);
    Singleton::ShowingEndedAction.Remove(this, &Model::CombinationsEndedShowing);
    Singleton::GetItemFunc.Remove(this, &Model::GetResultItem);
    Singleton::CanStartAction.Remove(this, &Model::TryStart);
    Singleton::SlotWasStopedAction.Remove(this, &Model::CheckHowManySlotsWereStoped);
    Singleton::RequestIsSuccessAction.Remove(this, &Model::StopSlotsAndSetResponseItems);
}

void Model::SetInput(bool enabled) {
    if (eventSystem) eventSystem->SetEnabled(enabled);
}

void Model::TryStart() {
    StartRoutine(Starting());
}

engine::Routine Model::Starting() {
    Singleton::SlotWasStopedAction.Add(this, &Model::CheckHowManySlotsWereStoped);
    // Waiting inside the loop prepares one reel at a time; the smaller of slotCount and the list
    // size is the limit.
    for (int i = 0; i < slotCount && i < int(slots.size()); ++i)
        if (slots[size_t(i)]) co_await slots[size_t(i)]->Init();
    if (auto* scenes = app::ScenesController::instance) scenes->SceneIsLoading = true;
    // Added only after the reels are prepared, so that no answer reaches a reel still being set
    // up.
    Singleton::RequestIsSuccessAction.Add(this, &Model::StopSlotsAndSetResponseItems);
    Singleton::RollBttnSetActiveAction();
    if (Singleton::instance && Singleton::instance->playerProperties.FreeSpins() > 0)
        Singleton::RollBttnClickAction();
    if (BonusGameAvailable()) StartRoutine(StartBonusGame());
}

void Model::StartRollingAllSlots() {
#ifdef SLOTS_HAS_GYM
    CharacterAnimController::IsWaiting = true;
#endif
    app::AppHooks::SetCanShowLvlUpMessage(false);
    if (auto* lines = combinationController) {
        // A skip in the last spin left AnimateTime at 0, so it is restored here. The presentation
        // is stopped before the lines are hidden, because a replay still running could light one
        // again.
        lines->lastWin = 0;
        lines->AnimationSpeedSetDefault();
        lines->StopPresentation();
        lines->HideAllLines();
    }
    // The reels stay still for now; they start turning when the answer comes in.
    if (auto* api = SlotMachineAPI::instance) api->SendSpinRequest();
}

void Model::ReadyForSpin() {
    for (auto* reel : slots)
        if (reel) reel->StartRoll();
    Singleton::RollInAction();
}

void Model::StopSlotsAndSetResponseItems(const GameData& answer) {
    // The reels must be started before they are given the symbols to stop on.
    ReadyForSpin();
    for (int k = 0; k < kReels && k < int(slots.size()); ++k) {
        if (!slots[size_t(k)]) continue;
        // The answer is stored by row and a reel needs a column: reel 0 takes cell 0 of TOP,
        // MIDDLE and BOTTOM, in that order.
        slots[size_t(k)]->SetNeedigItems({Cell(answer.gameField.TOP, k),
                                          Cell(answer.gameField.MIDDLE, k),
                                          Cell(answer.gameField.BOTTOM, k)});
    }
    if (Singleton::instance) Singleton::instance->RollIn = false;
}

void Model::CheckHowManySlotsWereStoped() {
    ++_slotsStopedCount;
    // With five reels the first four reports end here and the fifth starts the presentation.
    if (_slotsStopedCount != int(slots.size())) return;
    const GameData* answer = LastAnswer();
    // With no answer an empty list is passed, so the display is still called.
    if (combinationController)
        combinationController->ShowCombinations(answer ? answer->combinations
                                                       : std::vector<CombinationsInfo>{});
}

void Model::CombinationsEndedShowing() {
    StartRoutine(Results());
}

engine::Routine Model::Results() {
    app::AppHooks::SetCanShowLvlUpMessage(true);
    if (const GameData* answer = LastAnswer())
        if (Singleton::BonusGameStateSetAction)
            Singleton::BonusGameStateSetAction(answer->userInfo.bonusGameProgress);
    auto* wins = WinAnimationsController::instance;
    // The big-win animation is waited for, with input on, so that neither the bonus game nor the
    // next free spin starts over it.
    if (wins && wins->play) {
        SetInput(true);
        co_await wins->AnimateIE();
    }
    int freeSpins = Singleton::instance ? Singleton::instance->playerProperties.FreeSpins() : 0;
    // The bonus game comes before free spins: with both due, no automatic spin is started here.
    if (BonusGameAvailable()) {
        StartRoutine(StartBonusGame());
    } else if (freeSpins <= 0) {
        SetInput(true);
    } else {
        SetInput(false);
        Singleton::RollBttnClickAction();
    }
    Singleton::RollEndedAction();
    // Without this reset the count would go on from its full value and never again equal the
    // number of reels.
    _slotsStopedCount = 0;
}

engine::Routine Model::StartBonusGame() {
    if (auto* wins = WinAnimationsController::instance)
        wins->AnimateWin(WinAnimationsController::kBonusAnnouncement);
    // Real time is used, so the four seconds pass even when game time is slowed or paused. The
    // announcement itself is not waited for.
    co_await engine::WaitRealtime{kBonusAnnouncementSeconds};
    if (auto* scenes = app::ScenesController::instance) scenes->LoadScene("BonusGame");
}

void Model::ForceStopedRoll() {
    for (auto* reel : slots)
        if (reel) reel->ForcedStop();
}

void Model::ForceStopAnimations() {
    if (combinationController) combinationController->ForceStopAnimation();
}

// Indexes out of range and empty reel entries give null, so callers must check the result.
ItemController* Model::GetResultItem(int slotIndex, int itemIndex) {
    if (slotIndex < 0 || slotIndex >= int(slots.size()) || !slots[size_t(slotIndex)])
        return nullptr;
    const auto& cells = slots[size_t(slotIndex)]->ResultItems;
    if (itemIndex < 0 || itemIndex >= int(cells.size())) return nullptr;
    return cells[size_t(itemIndex)];
}

// Any one of three sources is enough: the hub's flag, the user record or the last answer. Asking
// has a side effect, as a true result clears the hub's flag; the other two are left as they are.
bool Model::BonusGameAvailable() {
    bool available = false;
    if (Singleton::instance && Singleton::instance->GoToBonusGame) available = true;
    if (auto* worker = app::JSonWorker::instance)
        available = available || worker->GetUserInfo().bonusGameAvailable;
    if (const GameData* answer = LastAnswer())
        available = available || answer->userInfo.bonusGameAvailable;
    if (available && Singleton::instance) Singleton::instance->GoToBonusGame = false;
    return available;
}

void Model::BonusGameMessage(const std::string& notice) {
    engine::Log::Info(notice);
    // A part match is enough, so the phrase may stand inside a longer notice, but its letter case
    // must agree. The flag is acted on at the next BonusGameAvailable call.
    if (notice.find(kBonusGameCanBeStarted) != std::string::npos && Singleton::instance)
        Singleton::instance->GoToBonusGame = true;
}

}  // namespace SlotMachine
