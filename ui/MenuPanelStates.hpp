#pragma once
// The menu panel states (settings, info, exit) and the state that switches
// from one menu panel to another.
//
// A panel state shows its panel object when entered and hides it when left,
// keeps the machine that entered it as `stateMachine`, and closes the top
// state on the back key. The exit panel can also quit the app or go back to
// the lobby: it clears the bingo game through `ClearGameDataAndEndGameGoToSelection`
// (a hook the bingo round sets; empty, it does nothing) and closes states down
// to `menuState`.
//
// TransitionMenuPanelsState, when pushed, removes itself, closes every open
// menu panel if its target is one, and pushes the target: the target panel
// ends on top of the lobby in place of the panels that were open.
#include "engine/core/Event.hpp"
#include "ui/StateBase.hpp"

namespace engine {
class GameObject;
}

namespace StateMachine {

class MenuPanelState : public StateBase, public IMenuPanel {
public:
    StateMachine* stateMachine = nullptr;

    void Enter(StateMachine* machine) override;
    void Exit(StateMachine* machine) override;
    void EscapeKeyPressed() override;

protected:
    virtual engine::GameObject* Panel() const = 0;
};

class SettingsPanelState : public MenuPanelState {
public:
    engine::GameObject* settingsPanel = nullptr;

protected:
    engine::GameObject* Panel() const override { return settingsPanel; }
};

class InfoPanelState : public MenuPanelState {
public:
    engine::GameObject* infoPanel = nullptr;

protected:
    engine::GameObject* Panel() const override { return infoPanel; }
};

class ExitPanelState : public MenuPanelState {
public:
    engine::GameObject* exitPanel = nullptr;
    StateBase* menuState = nullptr;
    // The bingo round controller's ClearGameDataAndEndGameGoToSelection.
    engine::Hook<void()> ClearGameDataAndEndGameGoToSelection;

    void QuitApplication();
    void ClosePanel();
    void GoToMenu();

protected:
    engine::GameObject* Panel() const override { return exitPanel; }
};

class TransitionMenuPanelsState : public StateBase {
public:
    StateBase* transiitonToState = nullptr;
    bool canExit = true;

    void SetStateToTransition(StateBase* state) { transiitonToState = state; }

    void Enter(StateMachine* machine) override;
    bool CanExit() override { return canExit; }
};

}  // namespace StateMachine
