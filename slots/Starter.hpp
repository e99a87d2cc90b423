#pragma once
// SlotMachine::Starter: the start-up of the slot screen. When it starts it
// runs the hub's InitInsideComponents to its end (1 s of real time, then the
// player state's handlers, one a frame), activates the slot machine's root
// object (inactive until then, so its components enable now and add their
// handlers, the model's included) and runs the spin client's InitCasino,
// which raises CanStartAction.
#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

class SlotMachineAPI;

namespace SlotMachine {

class Singleton;

class Starter : public engine::Component {
public:
    engine::GameObject* slotMachineRoot = nullptr;
    Singleton* hub = nullptr;
    SlotMachineAPI* api = nullptr;

    void Start() override;

private:
    engine::Routine Run();
};

}  // namespace SlotMachine
