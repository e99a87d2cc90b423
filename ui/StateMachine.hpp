#pragma once
// StateMachine: the panel stack of a screen (see StateStack for the
// operations). When the machine starts it empties the stack and pushes
// `startState` (set in the scene). PhysicalClicksCatcher hands it the back
// key; menu panel states close themselves through it.
#include "ui/StateBase.hpp"
#include "ui/StateStack.hpp"

namespace StateMachine {

class StateMachine : public StateStack<StateBase, StateMachine> {
public:
    void CloseAlliMenuPanel() { CloseStateByInterface<IMenuPanel>(false); }

    void Start() override;
};

}  // namespace StateMachine
