/*
 * Gives gameplay states default steps that remember the calling machine and log the state's name,
 * and drives them from a stack. StartGameplay seeds the stack, after which UpdateCurrentState
 * steps just the top state and does nothing when there is none. An override that skips the base
 * step also skips the update of `machine`.
 */
#include "ui/GameplayStateMachine.hpp"

#include <string>

#include "engine/core/Log.hpp"

namespace StateMachine {

void GameplayStateBase::Enter(GameplayStateMachine* machine_) {
    machine = machine_;
    engine::Log::Info("Enter gameplay state: " + name());
}

void GameplayStateBase::Exit(GameplayStateMachine* machine_) {
    machine = machine_;
    engine::Log::Info("Exit gameplay state: " + name());
}

void GameplayStateBase::UpdateLogic(GameplayStateMachine* machine_) {
    machine = machine_;
    engine::Log::Info("Update logic state: " + name());
}

bool GameplayStateBase::CanExit() {
    return true;
}

void GameplayStateBase::EscapeKeyPressed() {}

void GameplayStateMachine::StartGameplay() {
    states.clear();
    AddState(startState);
}

void GameplayStateMachine::UpdateCurrentState() {
    if (GameplayStateBase* top = LastState()) top->UpdateLogic(this);
}

}  // namespace StateMachine
