/*
 * Checks the test tools themselves: Loop, which drives routines and the clock frame by frame
 * without real waiting, and LogCapture, which records log lines while it lives.
 */
#include "engine/testing/Loop.hpp"

#include <gtest/gtest.h>

#include "engine/core/Routine.hpp"
#include "engine/core/Time.hpp"
#include "engine/testing/LogCapture.hpp"

using engine::Routine;
using engine::Time;
using engine::testing::LogCapture;
using engine::testing::Loop;

namespace {

// Runs until stopped from outside, so the int behind ticks must outlive the routine.
Routine CountSeconds(int* ticks) {
    while (true) {
        co_await engine::WaitRealtime{1.0};
        ++*ticks;
    }
}

}  // namespace

TEST(Loop, StepsTheManualClockAndRunsFrames) {
    Loop loop;
    int ticks = 0;
    auto handle = engine::StartRoutine(CountSeconds(&ticks));
    // 3.0 / 0.25 gives 12 frames. Both steps and sums are exact in binary, so the waits end right
    // at 1, 2 and 3 seconds.
    loop.RunFor(3.0, 0.25);
    EXPECT_EQ(loop.Frames(), 12);
    EXPECT_DOUBLE_EQ(Time::RealTime(), 3.0);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(handle.IsRunning());
}

TEST(Loop, RunUntilStopsAtThePredicateOrTheFrameCap) {
    Loop loop;
    EXPECT_TRUE(loop.RunUntil([&] { return loop.Frames() == 5; }));
    EXPECT_EQ(loop.Frames(), 5);
    EXPECT_FALSE(loop.RunUntil([] { return false; }, 20));
    // Frames add up across calls: 5 + 20.
    EXPECT_EQ(loop.Frames(), 25);
}

TEST(Loop, DestructionResetsTheRuntime) {
    // Declared outside the block, so the handle can still be asked after the loop is gone.
    int ticks = 0;
    engine::RoutineHandle handle;
    {
        Loop loop;
        handle = engine::StartRoutine(CountSeconds(&ticks));
        loop.Step();
    }
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(Time::FrameCount(), 0);
}

TEST(LogCapture, RecordsLinesWithTheirLevels) {
    LogCapture log;
    engine::Log::Info("hello world");
    engine::Log::Warning("burp 1");
    engine::Log::Error("burp 2");
    EXPECT_TRUE(log.Contains("hello"));
    EXPECT_EQ(log.Count("burp"), 2);
    // Text and level must both match, which leaves "burp 2".
    EXPECT_EQ(log.Count("burp", engine::LogLevel::Error), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[2].text, "burp 2");
    log.Clear();
    EXPECT_FALSE(log.Contains("hello"));
}
