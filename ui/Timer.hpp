#pragma once
// Timer: a repeating timer that its owner steps (a plain object, not a
// component). DoUpdate(dt) adds dt to the elapsed time and runs `action` once
// for each whole period in it, restarting from 0 after each run: the part of
// the frame beyond the last whole period is dropped. ChangeTimeSpan replaces
// the period and keeps the elapsed time. A period of 0 or less never fires.
#include <functional>

namespace Project::Utilities {

class Timer {
public:
    float setSeconds = 1;
    float elapsedSeconds = 0;
    std::function<void()> action;

    Timer() = default;
    Timer(float period, std::function<void()> action);

    void ChangeTimeSpan(float period) { setSeconds = period; }
    void DoUpdate(float deltaTime);
};

}  // namespace Project::Utilities
