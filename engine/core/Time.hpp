#pragma once
// Clock and Time: where every part of the program reads "now".
//
// A Clock gives seconds since an arbitrary start; the app uses SystemClock, a
// test uses ManualClock and steps it, so waiting five seconds costs no wall
// time. Time is the frame's view of the clock, updated once per frame by the
// Runtime: frame time (capped, scaled by timeScale), game time (sum of scaled
// frame times), real time since start (unscaled, uncapped) and the fixed step.
#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock();
    double Now() const override;

private:
    int64_t startNs_;
};

class ManualClock final : public Clock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }
    void Set(double seconds) { now_ = seconds; }

private:
    double now_ = 0;
};

class Time {
public:
    static float DeltaTime() { return deltaTime_; }
    static float UnscaledDeltaTime() { return unscaledDeltaTime_; }
    static double GameTime() { return gameTime_; }
    static double RealTime();  // real time since start, read from the clock now
    static double FrameRealTime() { return frameRealTime_; }
    static float TimeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    static float FixedDeltaTime() { return fixedDeltaTime_; }
    static void SetFixedDeltaTime(float step) { fixedDeltaTime_ = step; }
    static float MaximumDeltaTime() { return maximumDeltaTime_; }
    static void SetMaximumDeltaTime(float cap) { maximumDeltaTime_ = cap; }
    static int64_t FrameCount() { return frameCount_; }

    static void SetClock(const Clock* clock);
    static const Clock& CurrentClock();

    // Called by the Runtime at the start of each frame.
    static void BeginFrame();
    static void Reset();

private:
    static inline const Clock* clock_ = nullptr;
    static inline double startReal_ = 0;
    static inline double lastReal_ = -1;
    static inline double frameRealTime_ = 0;
    static inline double gameTime_ = 0;
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline float timeScale_ = 1;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline float maximumDeltaTime_ = 1.f / 3.f;
    static inline int64_t frameCount_ = 0;
};

}  // namespace engine
