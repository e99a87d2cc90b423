/*
 * Awake readies the input that Update polls each frame; listeners run before the machine reacts,
 * so they see its states as the key found them.
 */
#include "ui/PhysicalClicksCatcher.hpp"

#include "engine/core/Log.hpp"
#include "engine/ui/Input.hpp"
#include "ui/StateMachine.hpp"

namespace StateMachine {

void PhysicalClicksCatcher::Awake() {
    engine::Input::Install();
}

void PhysicalClicksCatcher::Update() {
    if (!engine::Input::GetKeyUp(engine::KeyCode::Escape) || !canEscape) return;
    onKeyPressed.Invoke(KeysPressed::escape);
    if (stateMachine) stateMachine->ReactToCloseAction();
    engine::Log::Info("Escape");
}

}  // namespace StateMachine
