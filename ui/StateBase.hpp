#pragma once
// StateBase: one state of a screen's panel stack (a menu, a settings panel, a
// game phase). A StateMachine pushes it (Enter) and pops it (Exit); the back
// key reaches only the top state (EscapeKeyPressed). A state that must stay
// returns false from CanExit. Overrides call the base operation first, which
// records the machine and logs the change.
//
// IMenuPanel marks the states that are menu panels, so a machine can close
// them all at once.
#include "engine/core/Component.hpp"

namespace StateMachine {

class StateMachine;

class StateBase : public engine::Component {
public:
    StateMachine* machine = nullptr;  // the machine that last entered or left this state

    virtual void Enter(StateMachine* machine);
    virtual void Exit(StateMachine* machine);
    virtual bool CanExit();
    virtual void EscapeKeyPressed();
};

class IMenuPanel {
public:
    virtual ~IMenuPanel() = default;
};

}  // namespace StateMachine
