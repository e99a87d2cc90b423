#pragma once
// GameplayStateBase and GameplayStateMachine: the same stack as the panel
// machine for gameplay states, which also get a logic step (UpdateLogic)
// whenever the owner calls UpdateCurrentState. The machine does not start by
// itself: StartGameplay empties the stack and pushes `startState`.
#include "ui/StateBase.hpp"
#include "ui/StateStack.hpp"

namespace StateMachine {

class GameplayStateMachine;

class GameplayStateBase : public engine::Component {
public:
    GameplayStateMachine* machine = nullptr;

    virtual void Enter(GameplayStateMachine* machine);
    virtual void Exit(GameplayStateMachine* machine);
    virtual void UpdateLogic(GameplayStateMachine* machine);
    virtual bool CanExit();
    virtual void EscapeKeyPressed();
};

class GameplayStateMachine : public StateStack<GameplayStateBase, GameplayStateMachine> {
public:
    void StartGameplay();
    void UpdateCurrentState();
    GameplayStateBase* GetCurrentState() { return LastState(); }
    void CloseAlliMenuPanel() { CloseStateByInterface<IMenuPanel>(false); }
};

}  // namespace StateMachine
