#pragma once
// LevelCompleteState: the end of a game, pushed by the game state. It plays
// the queued dishes, shows the orders served and the coins they earn, and
// offers x2 while at least one order was served (else OK). x2 multiplies the
// coins and every served client's rewards once, then shows OK; OK (or its
// "No, thanks" beside x2, or the back key) clears the game, brings the lobby
// on top and pushes the rewards state. Each acts once per showing.
#include "ui/StateBase.hpp"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace StateMachine {
class MenuState;
}

namespace Bingo {

class BingoDishInitializer;
class Controller;
class GameBingoState;
class LevelCompleteRewardsState;

class LevelCompleteState : public StateMachine::StateBase {
public:
    // Scene data.
    StateMachine::StateMachine* _stateMachine = nullptr;
    GameBingoState* _gameBingoState = nullptr;
    Controller* _controller = nullptr;
    StateMachine::MenuState* _menuState = nullptr;
    LevelCompleteRewardsState* _levelCompleteRewardsState = nullptr;
    BingoDishInitializer* _bingoDishInitializer = nullptr;
    float durationInScaleMultiplyRewardCoins = 0.2f;
    float durationOutScaleMultiplyRewardCoins = 0.2f;
    engine::Text* rewardCoinsTxt = nullptr;
    engine::Text* bingoCountTxt = nullptr;
    engine::GameObject* x2Button = nullptr;
    engine::GameObject* goToRewardsTxt = nullptr;
    engine::GameObject* buttonOk = nullptr;
    engine::GameObject* levelCompletePanel = nullptr;

    int numberCoins = 0;

    void Enter(StateMachine::StateMachine* machine) override;
    void Exit(StateMachine::StateMachine* machine) override;
    void EscapeKeyPressed() override;

    void GoToRewards();
    void MultiplyRewardBy(int number);
    void ShowPanel();
    void HidePanel();
    bool CanMultiply() const { return _open && _multiplyShown; }

private:
    void UpdateCoins();
    void UpdateMultiplyControl(bool offer);

    bool _open = false;
    bool _multiplyShown = false;
};

}  // namespace Bingo
