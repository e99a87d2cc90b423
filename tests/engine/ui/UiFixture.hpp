#pragma once
// A canvas at the reference size (540 x 960, scale 1), an EventSystem and the
// manual-clock loop; helpers make widgets with the same factories scene
// builders use.
#include <gtest/gtest.h>

#include "engine/testing/Loop.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Input.hpp"
#include "engine/ui/UiObjects.hpp"

namespace engine::ui_test {

using engine::ui::UiRect;

class UiTest : public ::testing::Test {
protected:
    engine::testing::Loop loop;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;

    void SetUp() override {
        canvas = &ui::MakeCanvas("Canvas");
        events = &ui::MakeEventSystem();
    }

    Transform& root() { return canvas->transform(); }

    // Canvas units from the lower-left corner; with scale 1 they are screen pixels.
    static UiRect At(float x, float y, float w, float h) { return UiRect::FromCorner(x, y, w, h); }

    Button& CountingButton(Transform& parent, const std::string& name, const UiRect& rect,
                           int& clicks) {
        auto& b = ui::MakeButton(parent, name, rect, name);
        b.onClick.Add([&clicks] { ++clicks; });
        return b;
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) loop.Step();
    }
    // Queues a simulated click and runs the two frames it takes.
    void ClickAndRun(GameObject& object) {
        SimulatedInput::Click(object);
        Steps(2);
    }
};

}  // namespace engine::ui_test
