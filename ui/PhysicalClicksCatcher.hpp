#pragma once
// PhysicalClicksCatcher: hands the back key (the escape key) to a panel
// machine. Each frame in which the key is released while `canEscape` holds,
// it runs `onKeyPressed` with KeysPressed::escape, then passes the key to the
// machine's top state (ReactToCloseAction) and logs "Escape".
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace StateMachine {

class StateMachine;

enum class KeysPressed { escape = 0 };

class PhysicalClicksCatcher : public engine::Component {
public:
    StateMachine* stateMachine = nullptr;
    engine::Event<KeysPressed> onKeyPressed;
    bool canEscape = true;

    void Awake() override;
    void Update() override;
};

}  // namespace StateMachine
