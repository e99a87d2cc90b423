/*
 * Runs one round as a state on the panel machine, and is the point through which other bingo code
 * reaches that round. OnEnable fills the shared BingoHooks slots with closures onto this object
 * and OnDisable empties them, so callers need no pointer to it. Enter clears what an earlier round
 * left and starts a new one. From then on _running gates the hooks that check cards, offer extra
 * balls or end the round; GameOver drops the flag, and Exit drops it too when a round is left
 * early.
 */
#include "bingo/GameBingoState.hpp"

#include "bingo/BingoApi.hpp"
#include "bingo/BingoCard.hpp"
#include "bingo/BingoClient.hpp"
#include "bingo/BingoDishInitializer.hpp"
#include "bingo/BingoHooks.hpp"
#include "bingo/BingoTasksPanel.hpp"
#include "bingo/LevelCompleteState.hpp"
#include "bingo/NumbeGenerator.hpp"
#include "bingo/TryContinueGameState.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "ui/MenuPanelStates.hpp"
#include "ui/MenuState.hpp"
#include "ui/StateMachine.hpp"

namespace Bingo {

// Each closure holds a Ref instead of a bare this and tests it on every call, so a hook called
// after the object has gone does nothing, or answers false or 0. The try-continue getters give the
// same answers when _tryContinueGameState is not set.
void GameBingoState::OnEnable() {
    engine::Ref<GameBingoState> self(this);
    BingoHooks::PlayBingoAudio = [self] {
        if (auto* s = self.Get()) s->PlayBingoAudio();
    };
    BingoHooks::CheckActivateAllBingo = [self] {
        if (auto* s = self.Get()) s->CheckActivateAllBingo();
    };
    BingoHooks::TryActivateNumbersLeftPanel = [self] {
        if (auto* s = self.Get()) s->TryActivateNumbersLeftPanel();
    };
    BingoHooks::GameOver = [self] {
        if (auto* s = self.Get()) s->GameOver();
    };
    BingoHooks::HasAllBingoCardsActivate = [self] {
        auto* s = self.Get();
        return s && s->HasAllBingoCardsActivate();
    };
    BingoHooks::SetBingoCards = [self](const std::vector<BingoCard*>& cards) {
        if (auto* s = self.Get()) s->SetBingoCards(cards);
    };
    BingoHooks::AddTryContinueState = [self] {
        if (auto* s = self.Get()) s->AddTryContinueState();
    };
    BingoHooks::TryContinueHasActive = [self] {
        auto* s = self.Get();
        return s && s->_tryContinueGameState && s->_tryContinueGameState->HasActive();
    };
    BingoHooks::BackToLobby = [self] {
        auto* s = self.Get();
        if (s && s->_stateMachine) s->_stateMachine->CloseStatesForState(s->_menuState);
    };
    BingoHooks::AdditionalBalls = [self] {
        auto* s = self.Get();
        return s && s->_tryContinueGameState ? s->_tryContinueGameState->GetAdditionalBalls() : 0;
    };
}

// Mirrors OnEnable: a hook set there needs its Reset here, or it would keep reaching this state
// while it is disabled.
void GameBingoState::OnDisable() {
    BingoHooks::PlayBingoAudio.Reset();
    BingoHooks::CheckActivateAllBingo.Reset();
    BingoHooks::TryActivateNumbersLeftPanel.Reset();
    BingoHooks::GameOver.Reset();
    BingoHooks::HasAllBingoCardsActivate.Reset();
    BingoHooks::SetBingoCards.Reset();
    BingoHooks::AddTryContinueState.Reset();
    BingoHooks::TryContinueHasActive.Reset();
    BingoHooks::AdditionalBalls.Reset();
    BingoHooks::BackToLobby.Reset();
}

void GameBingoState::Enter(StateMachine::StateMachine* machine_) {
    StateBase::Enter(machine_);
    _stateMachine = machine_;
    _running = true;
    // Emptied before StartGame, so cards handed over through SetBingoCards while the game starts
    // are not wiped again.
    _bingoCards.clear();
    // A bag routine of an earlier game must not end or interrupt this one.
    if (_numbeGenerator) _numbeGenerator->StopPendingEnd();
    if (_bingoApi) _bingoApi->StartGame();
    if (_menuState) {
        _menuState->HideMenu();
        _menuState->UpdateCoinsCounter();
    }
    if (_bingoDishInitializer) _bingoDishInitializer->CreateAnimationsList();
    // The tasks are built from the list given to SetActiveBingoClients, so that list has to be
    // filled before Enter.
    if (_bingoTasksPanel) _bingoTasksPanel->InitTasks(GetActiveBingoClients());
    if (_tryContinueGameState) {
        _tryContinueGameState->SetHasBeenAddedStatus(false);
        _tryContinueGameState->StartNewGame();
    }
    if (_numbeGenerator) _numbeGenerator->SetCanGetNumber(true);
    if (numbersLeftPanel) numbersLeftPanel->SetActive(false);
    if (additionalGameSound) additionalGameSound->Play();
    if (additionalMenuSound) additionalMenuSound->Stop();
}

void GameBingoState::Exit(StateMachine::StateMachine* machine_) {
    StateBase::Exit(machine_);
    _running = false;
    if (_menuState) {
        _menuState->ShowMenu();
        _menuState->UpdateCoinsCounter();
    }
    if (_bingoTasksPanel) _bingoTasksPanel->DestroyTasks();
    if (numbersLeftPanel) numbersLeftPanel->SetActive(false);
    if (additionalGameSound) additionalGameSound->Stop();
    if (additionalMenuSound) additionalMenuSound->Play();
}

void GameBingoState::EscapeKeyPressed() {
    StateBase::EscapeKeyPressed();
    TryExit();
}

void GameBingoState::TryExit() {
    if (!_stateMachine || !_transitionMenuPanelsState) return;
    // The transition state has to know its target before it is pushed.
    _transitionMenuPanelsState->SetStateToTransition(_exitPanelState);
    _stateMachine->AddState(_transitionMenuPanelsState);
}

void GameBingoState::GameOver() {
    if (!_running || !_stateMachine || !_levelCompleteState) return;
    // While the machine refuses transitions this returns with _running still true, so a later call
    // can still end the game. Past this check the flag drops before the push, which makes a
    // repeated call stop at the first test.
    if (!_stateMachine->GetStatusTransition()) return;
    _running = false;
    _stateMachine->AddState(_levelCompleteState);
}

void GameBingoState::AddTryContinueState() {
    if (!_running || !_stateMachine || !_tryContinueGameState) return;
    if (_tryContinueGameState->HasActive()) return;
    _stateMachine->AddState(_tryContinueGameState);
}

void GameBingoState::CheckActivateAllBingo() {
    if (!_running) return;
    // Tasks are handled before the test for the last card, so the dish of the winning card can be
    // queued before the end delay is forced.
    if (_bingoTasksPanel)
        _bingoTasksPanel->ActivateTaskByBingoCards(
            GetBingoCards(), [this](BingoTask& task) { ActivateBingoDish(task); });
    if (HasAllBingoCardsActivate() && _numbeGenerator) _numbeGenerator->ForceGameOverDelay();
}

// A card whose Ref has gone is skipped, and one live card without a bingo is enough for false. An
// empty list gives true.
bool GameBingoState::HasAllBingoCardsActivate() const {
    for (const auto& card : _bingoCards)
        if (card.Get() && !card->hasBingo) return false;
    return true;
}

void GameBingoState::ActivateBingoDish(BingoTask& bingoTask) {
    auto* client = bingoTask.GetBingoClient();
    if (!client || !_bingoDishInitializer) return;
    const auto& data = client->GetBingoClientData();
    _bingoDishInitializer->AddBingoDishAnimationClips(data.animationClip, data.dishCompleted);
}

// The count lives in the tasks panel, whose tasks Exit destroys, so read it before this state is
// closed, as LevelCompleteState::GoToRewards does.
int GameBingoState::GetNumberCompletedTasks() const {
    return _bingoTasksPanel ? _bingoTasksPanel->GetNumberCompletedTasks() : 0;
}

void GameBingoState::TryActivateNumbersLeftPanel() {
    if (!numbersLeftPanel || !_numbeGenerator) return;
    // The limit is inclusive and the panel can also hide again: with the default 5, five balls
    // left show it and six hide it.
    numbersLeftPanel->SetActive(maxNumbersForShowLeftPanel >=
                                _numbeGenerator->GetNumberBallsUntilEndGame());
}

void GameBingoState::PlayBingoAudio() {
    if (bingoClapAudio) bingoClapAudio->Play();
}

void GameBingoState::SetBingoCards(const std::vector<BingoCard*>& cards) {
    _bingoCards.assign(cards.begin(), cards.end());
}

std::vector<BingoCard*> GameBingoState::GetBingoCards() const {
    std::vector<BingoCard*> cards;
    for (const auto& card : _bingoCards)
        if (card.Get()) cards.push_back(card.Get());
    return cards;
}

void GameBingoState::SetActiveBingoClients(const std::vector<BingoClient*>& clients) {
    bingoClients.assign(clients.begin(), clients.end());
}

std::vector<BingoClient*> GameBingoState::GetActiveBingoClients() const {
    std::vector<BingoClient*> clients;
    for (const auto& client : bingoClients)
        if (client.Get()) clients.push_back(client.Get());
    return clients;
}

}  // namespace Bingo
