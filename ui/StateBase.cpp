/*
 * Default hooks of a stacked state: both transitions store the calling machine before logging, and
 * leaving is allowed unless overridden.
 */
#include "ui/StateBase.hpp"

#include <string>

#include "engine/core/Log.hpp"

namespace StateMachine {

void StateBase::Enter(StateMachine* machine_) {
    machine = machine_;
    engine::Log::Info("Enter state: " + name());
}

void StateBase::Exit(StateMachine* machine_) {
    machine = machine_;
    engine::Log::Info("Exit state: " + name());
}

bool StateBase::CanExit() {
    return true;
}

void StateBase::EscapeKeyPressed() {}

}  // namespace StateMachine
