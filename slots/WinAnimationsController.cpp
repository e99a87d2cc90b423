/*
 * Splits a win into a decision and a showing. CheckWin, called through WinAction, only stores
 * `index` and raises `play`; AnimateIE does the showing when it is run, and lowers `play` after
 * its wait. AnimateWin and HideAnimate both skip an index outside Wins or an empty slot.
 */
#include "slots/WinAnimationsController.hpp"

#include "app/MusicController.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "slots/Singleton.hpp"
#include "slots/SlotMachineAPI.hpp"

namespace SlotMachine {

void WinAnimationsController::Start() {
    instance = this;
    Singleton::WinAction.Add(this, &WinAnimationsController::CheckWin);
}

void WinAnimationsController::OnDisable() {
    Singleton::WinAction.Remove(this, &WinAnimationsController::CheckWin);
    if (instance == this) instance = nullptr;
}

int WinAnimationsController::AnimationFor(int win, int bet) {
    // Integer division drops the remainder: a win of 79 on a bet of 10 gives 7 and so animation 2,
    // while 80 gives 8 and animation 0. A bet of 0 counts as ratio 0, which means none.
    int ratio = bet == 0 ? 0 : win / bet;
    if (ratio >= 25) return 4;
    if (ratio >= 15) return 1;
    if (ratio >= 8) return 0;
    if (ratio >= 4) return 2;
    return -1;
}

void WinAnimationsController::CheckWin(int kcal) {
    int bet = 0;
    if (SlotMachineAPI::instance && SlotMachineAPI::instance->gameData)
        bet = SlotMachineAPI::instance->gameData->userInfo.lastBet;
    int chosen = AnimationFor(kcal, bet);
    if (chosen < 0) return;
    index = chosen;
    play = true;
}

void WinAnimationsController::AnimateWin(int i) {
    if (i < 0 || i >= int(Wins.size()) || !Wins[size_t(i)]) return;
    if (background) background->SetActive(true);
    Wins[size_t(i)]->SetActive(true);
    if (auto* music = app::MusicController::instance)
        music->PlayOn(audio,
                      Wins[size_t(i)]->name() == "HugeWin (1)" ? music->HugeWin : music->BigWin);
}

void WinAnimationsController::HideAnimate(int i) {
    if (background) background->SetActive(false);
    if (i >= 0 && i < int(Wins.size()) && Wins[size_t(i)]) Wins[size_t(i)]->SetActive(false);
}

engine::Routine WinAnimationsController::AnimateIE() {
    // Copied before the wait, because a WinAction during it can change `index` and the object
    // hidden must be the one shown.
    int shown = index;
    AnimateWin(shown);
    co_await engine::WaitRealtime{AnimationTime};
    play = false;
    HideAnimate(shown);
}

}  // namespace SlotMachine
