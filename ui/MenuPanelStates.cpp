/*
 * Ties panel objects to the state stack: entering a state shows its panel, leaving hides it, and
 * closing goes through the machine stored on entry. TransitionMenuPanelsState is a passing state
 * that swaps itself for its target during its own Enter.
 */
#include "ui/MenuPanelStates.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "ui/StateMachine.hpp"

namespace StateMachine {

void MenuPanelState::Enter(StateMachine* machine_) {
    StateBase::Enter(machine_);
    stateMachine = machine_;
    if (auto* panel = Panel()) panel->SetActive(true);
}

void MenuPanelState::Exit(StateMachine* machine_) {
    StateBase::Exit(machine_);
    stateMachine = machine_;
    if (auto* panel = Panel()) panel->SetActive(false);
}

void MenuPanelState::EscapeKeyPressed() {
    StateBase::EscapeKeyPressed();
    if (stateMachine) stateMachine->CloseLastState();
}

void ExitPanelState::QuitApplication() {
    engine::Runtime::RequestQuit();
}

void ExitPanelState::ClosePanel() {
    if (stateMachine) stateMachine->CloseLastState();
}

void ExitPanelState::GoToMenu() {
    // The game is cleared while this state is still open; closing down to the menu state comes
    // after.
    ClearGameDataAndEndGameGoToSelection();
    if (stateMachine) stateMachine->CloseStatesForState(menuState);
}

void TransitionMenuPanelsState::Enter(StateMachine* machine_) {
    StateBase::Enter(machine_);
    canExit = true;
    if (!machine_) return;
    // This state is on top at this point, so the call removes it before the target goes on. Done
    // after AddState, it would close the target instead.
    machine_->CloseLastState();
    // The cast gives null for a null target or one that is no menu panel, and open panels then
    // stay.
    if (dynamic_cast<IMenuPanel*>(transiitonToState)) machine_->CloseAlliMenuPanel();
    machine_->AddState(transiitonToState);
}

}  // namespace StateMachine
