#pragma once
// Input: the frame's view of keys, the pointer (mouse / first touch), typed
// text and the scroll wheel, and SimulatedInput, which feeds it for tests and
// the headless runner.
//
// The platform (the renderer's event loop, or SimulatedInput) feeds events at
// any time with the Feed functions; at the start of each frame
// (Runtime::frameStarted, hooked by Install, which EventSystem also calls) the
// events fed since the last frame become that frame's state. A key pressed and
// released between two frames reads as down (GetKeyDown) and up (GetKeyUp) in
// that frame; a press and release of the pointer likewise. The mouse button 0
// and touch 0 are the same pointer: touchCount() is 1 while it is down and in
// the frame it is released (phase Ended).
//
// SimulatedInput queues pointer and key actions that go through the same
// Input state and so through the same EventSystem (a disabled dispatcher, a
// covered or non-interactable button refuse them as on screen). One step is
// applied per frame, at that frame's start. Frames a call takes, counting the
// next frame as 1:
//   Click(object), ClickScreenPoint(p): press in frame 1, release in frame 2;
//                  the click handlers run in frame 2's Update.
//   Press / Release: one frame each.   Key(k): down in frame 1, up in frame 2.
//   Drag(object, to): press in 1, `steps` moves in 2..steps+1, release after.
// Object positions are read when the step is applied (the centre of the
// object's screen rectangle), so layout done in earlier frames counts.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace engine {

class GameObject;
class Button;

enum class KeyCode {
    None,
    Backspace,
    Tab,
    Return,
    Escape,
    Space,
    Delete,
    KeypadEnter,
    UpArrow,
    DownArrow,
    RightArrow,
    LeftArrow,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

std::string_view KeyCodeName(KeyCode key);                   // "Escape", "R", "LeftArrow"
std::optional<KeyCode> ParseKeyCode(std::string_view name);  // case-insensitive

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{};
    Vec2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

// One pointer state fed by the platform, in the order fed.
struct PointerSample {
    Vec2 position{};
    bool pressed = false;
};

class Input {
public:
    // Hooks the frame start once; safe to call any number of times.
    static void Install();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();
    // "Submit" (Return, KeypadEnter), "Cancel" (Escape), "Jump" (Space).
    static bool GetButtonDown(std::string_view button);
    // "Horizontal" (Left/Right arrows, A/D), "Vertical" (Down/Up, S/W): -1, 0 or 1.
    static float GetAxisRaw(std::string_view axis);

    static Vec3 mousePosition();
    static bool GetMouseButton(int button);  // only 0, the pointer
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mouseScrollDelta();
    static int touchCount();
    static Touch GetTouch(int index);         // index 0 only; a default Touch otherwise
    static const std::string& inputString();  // text typed this frame (UTF-8)

    // The pointer samples fed since the last frame (at least one: the last
    // known state when nothing was fed), for the EventSystem.
    static const std::vector<PointerSample>& FramePointerSamples();
    static bool pointerPressedBefore();  // the pointer state at the end of the last frame
    static bool hasPointer();            // false until the platform fed a pointer position

    // Platform feed.
    static void SetPointer(Vec2 screenPosition, bool pressed);
    static void MovePointer(Vec2 screenPosition);  // keeps the pressed state
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    static void TypeText(std::string_view utf8);
    static void Scroll(Vec2 delta);

    // Runtime::frameStarted; public for tools that drive frames themselves.
    static void BeginFrame();
};

class SimulatedInput {
public:
    static void Click(GameObject& object);
    static void ClickScreenPoint(Vec2 screenPoint);
    static void Press(GameObject& object);
    static void Release(GameObject& object);
    static void Drag(GameObject& object, Vec2 toScreenPoint, int steps = 5);
    static void Key(KeyCode key);
    static void Type(std::string text);  // typed in one frame

    static bool Idle();  // nothing queued
    static int PendingSteps();
    static void Clear();

    // Every Button of the loaded scenes and the persistent scene, inactive ones too.
    static std::vector<Button*> FindAllButtons();
    // The screen point a click on the object would use (centre of its screen rectangle).
    static std::optional<Vec2> ClickPoint(const GameObject& object);

    // Applies the next queued step; called by Input::BeginFrame.
    static void ApplyNextStep();
};

}  // namespace engine
