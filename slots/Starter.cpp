/*
 * Runs the start-up as one routine in which each awaited step finishes before the next, skipping
 * those whose pointer is null.
 */
#include "slots/Starter.hpp"

#include "engine/core/GameObject.hpp"
#include "slots/Singleton.hpp"
#include "slots/SlotMachineAPI.hpp"

namespace SlotMachine {

void Starter::Start() {
    StartRoutine(Run());
}

engine::Routine Starter::Run() {
    if (hub) co_await hub->InitInsideComponents();
    if (slotMachineRoot) slotMachineRoot->SetActive(true);
    if (api) co_await api->InitCasino();
}

}  // namespace SlotMachine
