/*
 * Turns clock readings into the frame's times. BeginFrame measures the gap since the previous
 * reading and derives the raw, capped and scaled values from it, while RealTime reads the clock
 * afresh. Changing the clock restarts real time but keeps game time.
 */
#include "engine/core/Time.hpp"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {

int64_t SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

const Clock& DefaultClock() {
    static SystemClock clock;
    return clock;
}

}  // namespace

SystemClock::SystemClock() : startNs_(SteadyNs()) {}

double SystemClock::Now() const {
    return (SteadyNs() - startNs_) / 1e9;
}

const Clock& Time::CurrentClock() {
    return clock_ ? *clock_ : DefaultClock();
}

void Time::SetClock(const Clock* clock) {
    clock_ = clock;
    startReal_ = CurrentClock().Now();
    lastReal_ = startReal_;
    frameRealTime_ = 0;
}

double Time::RealTime() {
    return CurrentClock().Now() - startReal_;
}

void Time::BeginFrame() {
    double now = CurrentClock().Now();
    if (lastReal_ < 0) lastReal_ = now;
    // A clock that was set back gives a zero step, not a negative one.
    double raw = std::max(0.0, now - lastReal_);
    lastReal_ = now;
    frameRealTime_ = now - startReal_;
    unscaledDeltaTime_ = static_cast<float>(raw);
    // The cap applies before the scale: a 1 s gap with a 1/3 s cap and scale 0.5 gives about 0.167
    // s.
    deltaTime_ = std::min(static_cast<float>(raw), maximumDeltaTime_) * timeScale_;
    gameTime_ += deltaTime_;
    ++frameCount_;
}

void Time::Reset() {
    clock_ = nullptr;
    startReal_ = CurrentClock().Now();
    lastReal_ = startReal_;
    frameRealTime_ = 0;
    gameTime_ = 0;
    deltaTime_ = 0;
    unscaledDeltaTime_ = 0;
    timeScale_ = 1;
    fixedDeltaTime_ = 0.02f;
    maximumDeltaTime_ = 1.f / 3.f;
    frameCount_ = 0;
}

}  // namespace engine
