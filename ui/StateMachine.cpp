/*
 * Restarts the stack from startState; dropped entries get no Exit.
 */
#include "ui/StateMachine.hpp"

namespace StateMachine {

void StateMachine::Start() {
    states.clear();
    AddState(startState);
}

}  // namespace StateMachine
