#pragma once
// Frames on a manual clock for the animation tests; steps of 1/8 s keep the
// sums exact in float.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/testing/LogCapture.hpp"
#include "engine/testing/Loop.hpp"

class AnimTest : public ::testing::Test {
protected:
    static constexpr double kDt = 0.125;

    void Frames(int n, double dt = kDt) {
        for (int i = 0; i < n; ++i) loop.Step(dt);
    }
    // One frame of any length (the frame-time cap lifted).
    void Jump(double dt) {
        engine::Time::SetMaximumDeltaTime(100);
        loop.Step(dt);
    }

    std::vector<std::string> log;  // outlives the objects (the loop's end destroys them)
    engine::testing::Loop loop;
};
