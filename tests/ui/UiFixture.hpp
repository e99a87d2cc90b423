#pragma once
// The screen of a ui test: a private preference file (the local coin balance
// lives there), the manual-clock loop, a canvas at the reference size and an
// input dispatcher. Keys and clicks go through the simulated input, as a
// player's would.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/store/PlayerPrefs.hpp"
#include "engine/testing/LogCapture.hpp"
#include "engine/testing/Loop.hpp"
#include "engine/testing/TempDir.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Input.hpp"
#include "engine/ui/UiObjects.hpp"

namespace uitest {

using engine::ui::UiRect;

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::SetLocation(dir / "preferences.json");
        loop = std::make_unique<engine::testing::Loop>();
        canvas = &engine::ui::MakeCanvas("Canvas");
        events = &engine::ui::MakeEventSystem();
    }

    void TearDown() override {
        loop.reset();
        engine::PlayerPrefs::SetLocation({});
    }

    engine::Transform& root() { return canvas->transform(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) loop->Step();
    }
    // Runs the queued simulated input, then one more frame for its handlers.
    void RunInput() {
        loop->RunUntil([] { return engine::SimulatedInput::Idle(); }, 20);
        Step();
    }
    void PressKey(engine::KeyCode key) {
        engine::SimulatedInput::Key(key);
        RunInput();
    }
    void PressEscape() { PressKey(engine::KeyCode::Escape); }
    void Click(engine::GameObject& object) {
        engine::SimulatedInput::Click(object);
        RunInput();
    }
    void Click(engine::Component& component) { Click(component.gameObject()); }

    engine::testing::TempDir dir;
    engine::testing::LogCapture logs;
    std::unique_ptr<engine::testing::Loop> loop;
    engine::Canvas* canvas = nullptr;
    engine::EventSystem* events = nullptr;
};

}  // namespace uitest
