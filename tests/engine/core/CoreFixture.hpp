#pragma once
// A manual clock and a frame stepper for the core tests, which must not
// depend on anything above engine/core.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Time::SetClock(&clock); }
    void TearDown() override { engine::Runtime::Reset(); }

    void Step(double dt = 1.0 / 60) {
        clock.Advance(dt);
        engine::Runtime::Frame();
    }
    void RunFor(double seconds, double dt = 1.0 / 60) {
        for (double t = 0; t < seconds - 1e-9; t += dt) Step(dt);
    }

    engine::ManualClock clock;
    // Outlive the objects that write to them (TearDown destroys those).
    std::vector<std::string> log, logB;
};

// Records the lifecycle calls of every instance into one shared journal.
class Journal : public engine::Component {
public:
    explicit Journal(std::vector<std::string>* log, std::string tag = "") : log_(log), tag_(tag) {}
    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void Update() override { Write("Update"); }
    void LateUpdate() override { Write("LateUpdate"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }

private:
    void Write(const char* what) { log_->push_back(tag_.empty() ? what : tag_ + ":" + what); }
    std::vector<std::string>* log_;
    std::string tag_;
};
