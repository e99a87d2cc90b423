/*
 * Drives engine frames on simulated time, with Step as the single path: wait for the network,
 * advance the clock, run the frame.
 */
#include "engine/testing/Loop.hpp"

#include <chrono>
#include <cmath>

#include "engine/core/Runtime.hpp"
#include "engine/net/WebRequest.hpp"

namespace engine::testing {
namespace {

constexpr auto kNetworkWait = std::chrono::milliseconds(20);

// Pumps until a request completes or the wait is used up.
void WaitForNetwork() {
    auto until = std::chrono::steady_clock::now() + kNetworkWait;
    size_t before = net::InFlight();
    // Ends once the number in flight drops below its starting value, so one completion is enough
    // while others continue.
    while (net::InFlight() > 0 && net::InFlight() >= before) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        // The cast drops fractions, so under 1 ms left counts as used up.
        if (left.count() <= 0) break;
        net::Pump(static_cast<int>(left.count()));
    }
}

}  // namespace

Loop::Loop() {
    Time::SetClock(&clock_);
    net::Install();
}

Loop::~Loop() {
    Runtime::Reset();
}

void Loop::Step(double dt) {
    if (net::InFlight() > 0) WaitForNetwork();
    clock_.Advance(dt);
    Runtime::Frame();
    ++frames_;
}

void Loop::RunFor(double seconds, double dt) {
    // The small subtraction absorbs rounding: 3.0000000000000004 gives 3 frames, not 4, while 2.5
    // still gives 3.
    int frames = static_cast<int>(std::ceil(seconds / dt - 1e-9));
    for (int i = 0; i < frames; ++i) Step(dt);
}

bool Loop::RunUntil(const std::function<bool()>& pred, int maxFrames, double dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        Step(dt);
    }
    return pred();
}

}  // namespace engine::testing
