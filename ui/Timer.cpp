/*
 * Turns frame time into callback runs by counting whole periods.
 */
#include "ui/Timer.hpp"

#include <utility>

namespace Project::Utilities {

Timer::Timer(float period, std::function<void()> action_)
    : setSeconds(period), action(std::move(action_)) {}

void Timer::DoUpdate(float deltaTime) {
    elapsedSeconds += deltaTime;
    if (setSeconds <= 0) return;
    // With period 1 and 2.5 s elapsed, action runs twice and 0 s remain.
    const int periods = static_cast<int>(elapsedSeconds / setSeconds);
    for (int i = 0; i < periods; ++i) {
        if (action) action();
        elapsedSeconds = 0;
    }
}

}  // namespace Project::Utilities
