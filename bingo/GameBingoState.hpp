#pragma once
// GameBingoState: one bingo game on the lobby's panel machine, pushed by the
// lobby's Play (MenuState::TryActivateGame) over the lobby. Entering deals
// the cards and opens the bag, hides the lobby and makes one task per active
// client; a card's first line claps, completes the next task and queues its
// dish, and once every card has won the game ends 7 s later. The back key
// opens the exit panel over the game. GameOver pushes the level-complete
// state, once per game; a bag routine left over from a cleared game finds
// no game running and does nothing.
//
// While enabled it answers the round's hooks (BingoHooks): clap, first-line
// check, numbers-left panel, game over, the cards of this game, and the
// try-continue state's offer, open flag and extra balls.
#include <vector>

#include "engine/core/Object.hpp"
#include "ui/StateBase.hpp"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace StateMachine {
class ExitPanelState;
class MenuState;
class TransitionMenuPanelsState;
}  // namespace StateMachine

namespace Bingo {

class BingoApi;
class BingoCard;
class BingoClient;
class BingoDishInitializer;
class BingoTask;
class BingoTasksPanel;
class Controller;
class LevelCompleteRewardsState;
class LevelCompleteState;
class NumbeGenerator;
class TryContinueGameState;

class GameBingoState : public StateMachine::StateBase {
public:
    // Scene data.
    StateMachine::StateMachine* _stateMachine = nullptr;
    StateMachine::MenuState* _menuState = nullptr;
    StateMachine::ExitPanelState* _exitPanelState = nullptr;
    LevelCompleteRewardsState* levelCompleteRewardsState = nullptr;
    LevelCompleteState* _levelCompleteState = nullptr;
    TryContinueGameState* _tryContinueGameState = nullptr;
    StateMachine::TransitionMenuPanelsState* _transitionMenuPanelsState = nullptr;
    BingoTasksPanel* _bingoTasksPanel = nullptr;
    NumbeGenerator* _numbeGenerator = nullptr;
    Controller* _controller = nullptr;
    BingoApi* _bingoApi = nullptr;
    BingoDishInitializer* _bingoDishInitializer = nullptr;
    engine::AudioSource* bingoClapAudio = nullptr;
    engine::AudioSource* additionalGameSound = nullptr;
    engine::AudioSource* additionalMenuSound = nullptr;
    engine::GameObject* numbersLeftPanel = nullptr;
    int maxNumbersForShowLeftPanel = 5;

    void Enter(StateMachine::StateMachine* machine) override;
    void Exit(StateMachine::StateMachine* machine) override;
    void EscapeKeyPressed() override;

    void TryExit();
    void GameOver();
    void CheckActivateAllBingo();
    bool HasAllBingoCardsActivate() const;
    void ActivateBingoDish(BingoTask& bingoTask);
    int GetNumberCompletedTasks() const;
    void TryActivateNumbersLeftPanel();
    void PlayBingoAudio();
    void SetBingoCards(const std::vector<BingoCard*>& cards);
    std::vector<BingoCard*> GetBingoCards() const;
    void SetActiveBingoClients(const std::vector<BingoClient*>& clients);
    std::vector<BingoClient*> GetActiveBingoClients() const;
    // Whether a game is on and has not yet ended.
    bool IsRunning() const { return _running; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void AddTryContinueState();

    std::vector<engine::Ref<BingoCard>> _bingoCards;
    std::vector<engine::Ref<BingoClient>> bingoClients;
    bool _running = false;
};

}  // namespace Bingo
