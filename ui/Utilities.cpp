/*
 * Delayed calls run as a coroutine started on the owner.
 */
#include "ui/Utilities.hpp"

namespace Project::Utilities {

namespace {

// Taken by value: the coroutine frame must own the callable until the wait ends.
engine::Routine RunAfter(std::function<void()> action, float delay) {
    co_await engine::WaitSeconds{delay};
    action();
}

}  // namespace

engine::RoutineHandle Utilities::Invoke(engine::Component& owner, std::function<void()> action,
                                        float delay) {
    if (!action || owner.IsDestroyed()) return {};
    return owner.StartRoutine(RunAfter(std::move(action), delay));
}

}  // namespace Project::Utilities
