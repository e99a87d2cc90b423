/*
 * Shows the result of a finished game and leads on to the delivery. Enter opens the panel, starts
 * the dish animations, adds up the coins and decides which buttons appear. MultiplyRewardBy
 * changes both the shown total and the clients' own rewards, which the delivery pays out later.
 * GoToRewards leaves through the lobby, and _open and _multiplyShown keep late presses from
 * acting.
 */
#include "bingo/LevelCompleteState.hpp"

#include <string>

#include "bingo/BingoClient.hpp"
#include "bingo/BingoDishInitializer.hpp"
#include "bingo/Controller.hpp"
#include "bingo/GameBingoState.hpp"
#include "bingo/LevelCompleteRewardsState.hpp"
#include "engine/anim/Tweens.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Text.hpp"
#include "rewards/AnimationRewards.hpp"
#include "ui/MenuState.hpp"
#include "ui/StateMachine.hpp"

namespace Bingo {

void LevelCompleteState::Enter(StateMachine::StateMachine* machine_) {
    StateBase::Enter(machine_);
    _stateMachine = machine_;
    _open = true;
    ShowPanel();
    if (_bingoDishInitializer) _bingoDishInitializer->PlayBingoDishAnimations();
    UpdateCoins();
    UpdateMultiplyControl(_gameBingoState && _gameBingoState->GetNumberCompletedTasks() > 0);
}

void LevelCompleteState::Exit(StateMachine::StateMachine* machine_) {
    StateBase::Exit(machine_);
    _open = false;
    _multiplyShown = false;
    HidePanel();
    if (_bingoDishInitializer) _bingoDishInitializer->DestroyAllBingoDishAnimations();
}

void LevelCompleteState::EscapeKeyPressed() {
    StateBase::EscapeKeyPressed();
    GoToRewards();
}

// Recomputes the total from zero out of the rewards of served clients: two of them with 10 and 15
// coins show 25. The order count comes from the game's tasks instead.
void LevelCompleteState::UpdateCoins() {
    const int completed = _gameBingoState ? _gameBingoState->GetNumberCompletedTasks() : 0;
    numberCoins = 0;
    if (bingoCountTxt) bingoCountTxt->text = std::to_string(completed);
    if (_gameBingoState)
        for (auto* client : _gameBingoState->GetActiveBingoClients())
            if (client->GetStatusOrder())
                if (auto* rewards = client->GetAnimationRewards())
                    for (const auto& reward : rewards->GetRewards())
                        numberCoins += reward.rewardsCount;
    if (rewardCoinsTxt) rewardCoinsTxt->text = std::to_string(numberCoins);
}

void LevelCompleteState::UpdateMultiplyControl(bool offer) {
    _multiplyShown = offer;
    if (x2Button) x2Button->SetActive(offer);
    if (goToRewardsTxt) goToRewardsTxt->SetActive(offer);
    if (buttonOk) buttonOk->SetActive(!offer);
}

void LevelCompleteState::MultiplyRewardBy(int number) {
    if (!CanMultiply()) return;
    numberCoins *= number;
    if (_gameBingoState)
        for (auto* client : _gameBingoState->GetActiveBingoClients()) {
            auto* rewards = client->GetAnimationRewards();
            if (!client->GetStatusOrder() || !rewards || rewards->GetRewards().empty()) continue;
            // A copy, because the loop below overwrites the front entry too. With number 2 and a
            // visual count of 5, both of two rewards become 10; a reference would make the second
            // one 20.
            const auto first = rewards->GetRewards().front();
            rewards->SetRewardsCount(number * first.rewardsCount);
            // The flight shows what is booked.
            for (auto& reward : rewards->GetRewards())
                reward.visualCoinsCount = number * first.visualCoinsCount;
        }
    if (rewardCoinsTxt) {
        auto& label = rewardCoinsTxt->transform();
        // Ends a scale tween still running on the label, so that two do not pull at it at once.
        engine::Tweens::Kill(label);
        // The label may be gone when the first tween ends, hence the Ref. The new total appears at
        // the peak of the swell, just before the label shrinks back.
        engine::Ref<engine::Text> text(rewardCoinsTxt);
        const int coins = numberCoins;
        const float out = durationOutScaleMultiplyRewardCoins;
        engine::Tweens::Scale(label, 1.5f, durationInScaleMultiplyRewardCoins)
            .OnComplete([text, coins, out] {
                if (auto* t = text.Get()) {
                    t->text = std::to_string(coins);
                    engine::Tweens::Scale(t->transform(), 1.f, out);
                }
            });
    }
    // This also clears _multiplyShown, so the next call fails in CanMultiply.
    UpdateMultiplyControl(false);
}

void LevelCompleteState::GoToRewards() {
    if (!_open || !_stateMachine || !_stateMachine->GetStatusTransition()) return;
    // The count is passed on before the game is cleared and its state closed, since closing
    // destroys the tasks it is read from.
    if (_levelCompleteRewardsState && _gameBingoState)
        _levelCompleteRewardsState->SetNumberCompletedTasks(
            _gameBingoState->GetNumberCompletedTasks());
    if (_controller) _controller->ClearGameDataAndEndGameGoToSelection();
    // The states above the lobby are closed before the rewards state is added, so it lies directly
    // on the lobby. Closing this one runs Exit, which clears _open and stops further presses.
    _stateMachine->CloseStatesForState(_menuState);
    if (_menuState) _menuState->UpdateCoinsCounter();
    _stateMachine->AddState(_levelCompleteRewardsState);
}

void LevelCompleteState::ShowPanel() {
    if (levelCompletePanel) levelCompletePanel->SetActive(true);
}

void LevelCompleteState::HidePanel() {
    if (levelCompletePanel) levelCompletePanel->SetActive(false);
}

}  // namespace Bingo
