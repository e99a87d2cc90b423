#pragma once
// Loop: the frame loop of a test, on a manual clock.
//
// It installs its ManualClock as the engine's clock and hooks the network pump.
// Each Step advances the clock by dt and runs one Runtime::Frame; while web
// requests are in flight it first waits (up to ~20 ms of wall time) for
// network activity, so loopback requests answer before simulated time moves
// on and are not timed out by frames that cost no real time. To reach a long
// time-out, step with a large dt. The destructor resets the whole runtime
// (Runtime::Reset), so the next test starts fresh.
#include <functional>

#include "engine/core/Time.hpp"

namespace engine::testing {

class Loop {
public:
    static constexpr double kFrame = 1.0 / 60;

    Loop();
    ~Loop();
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    void Step(double dt = kFrame);
    void RunFor(double seconds, double dt = kFrame);
    // Steps until pred holds (checked before each frame and after the last);
    // false when it still fails after maxFrames.
    bool RunUntil(const std::function<bool()>& pred, int maxFrames = 10000, double dt = kFrame);

    ManualClock& Clock() { return clock_; }
    int Frames() const { return frames_; }

private:
    ManualClock clock_;
    int frames_ = 0;
};

}  // namespace engine::testing
