/*
 * Checks the UI widgets, the input state and the camera against hand-computed numbers on a 540 x
 * 960 canvas. Input is queued first and read by stepping the loop, so what an expectation sees
 * depends on the number of frames run before it. The widget tests check a widget's own value, the
 * events it sends and the parts it draws with; the later ones read the input state and the camera
 * directly.
 */
#include <cmath>

#include "UiFixture.hpp"
#include "engine/ui/Camera.hpp"
#include "engine/ui/Screen.hpp"

namespace engine::ui_test {
namespace {

class WidgetTest : public UiTest {};

TEST_F(WidgetTest, SliderKeepsItsValueInRange) {
    struct Case {
        float min, max;
        bool whole;
        float set, expected, normalized;
    };
    // The normalized value is (value - min) / (max - min), which also covers a reversed range: 2.5
    // in 10..0 gives -7.5 / -10 = 0.75. An empty range such as 5..5 has to report 0 instead of
    // dividing by zero. Whole numbers round first: 2.4 in 0.5..2.5 becomes 2, and 1.5 / 2 is 0.75.
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f, 0.25f},
        {0, 1, false, 2, 1, 1},
        {0, 1, false, -3, 0, 0},
        {1, 10, true, 3.6f, 4, 1 / 3.f},
        {1, 10, true, 42, 10, 1},
        {10, 0, false, 2.5f, 2.5f, 0.75f},  // reversed
        {10, 0, false, 12, 10, 0},
        {5, 5, false, 7, 5, 0},
        {0.5f, 2.5f, true, 2.4f, 2, 0.75f},
    };
    auto& slider = ui::MakeSlider(root(), "Slider", At(0, 0, 200, 20));
    // One slider serves all rows, so each row sets its range and rounding before SetValue, which
    // depends on them.
    for (auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max << " set " << c.set);
        slider.minValue = c.min;
        slider.maxValue = c.max;
        slider.wholeNumbers = c.whole;
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.expected);
        EXPECT_NEAR(slider.normalizedValue(), c.normalized, 1e-5f);
    }

    slider.minValue = 0;
    slider.maxValue = 100;
    slider.wholeNumbers = false;
    slider.SetValue(80);
    slider.maxValue = 50;  // narrowing the range clamps what value() reads
    EXPECT_FLOAT_EQ(slider.value(), 50);
}

TEST_F(WidgetTest, SliderReportsChangesAndFollowsThePointer) {
    auto& slider = ui::MakeSlider(root(), "Volume", At(100, 100, 200, 20), 0, 10, 5);
    std::vector<float> changes;
    slider.onValueChanged.Add([&](float v) { changes.push_back(v); });
    slider.SetValue(5);  // unchanged: no event
    // The silent set must change the value without an event, so the list below holds the 7 alone.
    slider.SetValueWithoutNotify(6);
    slider.SetValue(7);
    EXPECT_EQ(changes, (std::vector<float>{7}));
    // 7 in a range of 0 to 10 puts the fill's right anchor and the handle's anchor at 0.7 of the
    // track.
    EXPECT_FLOAT_EQ(slider.fillRect->anchorMax.x, 0.7f);
    EXPECT_FLOAT_EQ(slider.handleRect->anchorMin.x, 0.7f);

    // The track runs from x 100 to 300, so x 150 is 50 / 200 = 0.25, and a quarter of 10 is 2.5.
    SimulatedInput::ClickScreenPoint({150, 110});  // a quarter along the track
    Steps(2);
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    // x 280 is 180 / 200 = 0.9 of the track, hence 9. A drag is spread over several frames, so
    // more steps are needed than for a click.
    SimulatedInput::Drag(slider.gameObject(), {280, 110});
    Steps(7);
    EXPECT_FLOAT_EQ(slider.value(), 9);
    SimulatedInput::Drag(slider.gameObject(), {900, 110});
    Steps(7);
    EXPECT_FLOAT_EQ(slider.value(), 10) << "dragging past the end clamps";

    slider.interactable = false;
    // The same click gave 2.5 above; a slider that is not interactable has to stay at 10.
    SimulatedInput::ClickScreenPoint({150, 110});
    Steps(2);
    EXPECT_FLOAT_EQ(slider.value(), 10);
}

TEST_F(WidgetTest, InputFieldTakesTypedTextWhileSelected) {
    auto& field = ui::MakeInputField(root(), "Name", At(0, 0, 300, 60), "Your name");
    field.characterLimit = 5;
    std::vector<std::string> ended;
    field.onEndEdit.Add([&](const std::string& t) { ended.push_back(t); });

    SimulatedInput::Type("ignored");  // not selected yet
    loop.Step();
    EXPECT_EQ(field.text(), "");
    EXPECT_TRUE(field.placeholder->enabled());

    ClickAndRun(field.gameObject());
    ASSERT_TRUE(field.isFocused());
    // In "ZoëSmith" the first five characters are kept, so only two letters of the second string
    // fit.
    SimulatedInput::Type("Zoë");
    SimulatedInput::Type("Smith");
    Steps(2);
    EXPECT_EQ(field.text(), "ZoëSm") << "the limit counts characters, not bytes";
    // The label and the placeholder are checked one frame after the text itself.
    loop.Step();
    EXPECT_EQ(field.textComponent->text, "ZoëSm");
    EXPECT_FALSE(field.placeholder->enabled());

    // The three keys remove m, S and the whole ë, although that letter takes two bytes in UTF-8.
    // Each key needs two frames, one down and one up, hence six steps.
    SimulatedInput::Key(KeyCode::Backspace);
    SimulatedInput::Key(KeyCode::Backspace);
    SimulatedInput::Key(KeyCode::Backspace);
    Steps(6);
    EXPECT_EQ(field.text(), "Zo");

    SimulatedInput::Key(KeyCode::Return);
    Steps(2);
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Zo"}));

    // Pressing elsewhere also ends an edit.
    ui::MakePanel(root(), "Elsewhere", At(400, 400, 50, 50));
    ClickAndRun(field.gameObject());
    ClickAndRun(*GameObject::Find("Elsewhere"));
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended.size(), 2u);

    // The filter keeps the leading minus and drops the letter and the second minus. The result is
    // exactly as long as the limit of 5 set above; cutting the raw text to five characters first
    // would have left -123.
    field.contentType = ContentType::IntegerNumber;
    field.SetText("-12a3-4");
    EXPECT_EQ(field.text(), "-1234");
}

TEST_F(WidgetTest, KeysPressedAndReleasedBetweenFramesStillShowAsDown) {
    Input::PressKey(KeyCode::Space);
    Input::ReleaseKey(KeyCode::Space);
    loop.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    // Down and up each last for one frame, so the next step clears both.
    loop.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));

    SimulatedInput::Key(KeyCode::LeftArrow);
    loop.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftArrow));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1);
    loop.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftArrow));
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftArrow));
    EXPECT_EQ(ParseKeyCode("escape"), KeyCode::Escape);
    EXPECT_EQ(KeyCodeName(KeyCode::R), "R");
}

TEST_F(WidgetTest, TheFirstTouchFollowsThePointerThroughItsPhases) {
    std::vector<TouchPhase> phases;
    // Records one entry per frame, and asks for touch 0 only when there is one.
    auto record = [&] {
        loop.Step();
        phases.push_back(Input::touchCount() ? Input::GetTouch(0).phase : TouchPhase::Canceled);
    };
    Input::SetPointer({10, 10}, true);
    record();
    record();
    Input::SetPointer({20, 10}, true);
    record();
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{10, 0}));
    Input::SetPointer({20, 10}, false);
    record();
    record();
    Input::SetPointer({30, 30}, true);  // a tap within one frame ends in the next
    Input::SetPointer({30, 30}, false);
    record();
    // The mouse button reports down and up in this single frame, while the touch spreads the same
    // tap over two: Began now, Ended in the next.
    EXPECT_TRUE(Input::GetMouseButtonDown(0) && Input::GetMouseButtonUp(0));
    record();
    record();
    using P = TouchPhase;  // Canceled here stands for "no touch"
    EXPECT_EQ(phases, (std::vector<P>{P::Began, P::Stationary, P::Moved, P::Ended, P::Canceled,
                                      P::Began, P::Ended, P::Canceled}));
}

TEST_F(WidgetTest, CameraConvertsBetweenWorldViewportAndScreen) {
    auto& other = GameObject::Create("Other").AddComponent<Camera>();
    auto& camera = ui::MakeCamera("Main Camera", 4.8f);  // 9.6 world units tall
    EXPECT_EQ(Camera::main(), &camera) << "the tagged camera wins";
    camera.transform().SetPosition({1, 2, -10});

    // A point straight ahead of the camera lands in the middle of the screen, and z is its
    // distance from the camera: 0 - (-10) = 10.
    Vec3 screen = camera.WorldToScreenPoint({1, 2, 0});
    EXPECT_NEAR(screen.x, 270, 1e-3f);
    EXPECT_NEAR(screen.y, 480, 1e-3f);
    EXPECT_NEAR(screen.z, 10, 1e-3f);
    // 9.6 units over 960 pixels make 0.01 unit a pixel, so the upper left corner lies 2.7 units
    // left of the camera and 4.8 above it.
    Vec3 world = camera.ScreenToWorldPoint({0, 960, 10});
    EXPECT_NEAR(world.x, 1 - 2.7f, 1e-4f);
    EXPECT_NEAR(world.y, 2 + 4.8f, 1e-4f);
    EXPECT_NEAR(world.z, 0, 1e-4f);
    Vec3 viewport = camera.WorldToViewportPoint(camera.ViewportToWorldPoint({0.25f, 0.75f, 0}));
    EXPECT_NEAR(viewport.x, 0.25f, 1e-5f);
    EXPECT_NEAR(viewport.y, 0.75f, 1e-5f);
    EXPECT_EQ(camera.ScreenToViewportPoint({135, 240, 0}), (Vec3{0.25f, 0.25f, 0}));

    Screen::SetSize(1080, 960);  // wider screen, same height: a wider view
    // The height stays at 9.6 units and the width follows the aspect ratio: 9.6 * 1080 / 960 =
    // 10.8.
    EXPECT_NEAR(camera.ViewWorldRect().width, 9.6f * 1080 / 960, 1e-4f);

    camera.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &other);
}

}  // namespace
}  // namespace engine::ui_test
