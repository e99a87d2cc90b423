/*
 * Collects key, pointer, text and scroll input between frames and turns it into the per-frame
 * state that game code and the EventSystem read. Feeding calls fill the pending part of State();
 * BeginFrame, run from Runtime::frameStarted, empties it into the part the queries return.
 * SimulatedInput queues scripted steps in Sim(), and BeginFrame applies at most one per frame
 * through the same feeding calls, so scripted and real input take one path.
 */
#include "engine/ui/Input.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <deque>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Statics.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Camera.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {
namespace {

constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

struct KeyEvent {
    KeyCode key;
    bool down;
};

struct InputState {
    // Fed since the last frame.
    std::vector<KeyEvent> pendingKeys;
    std::vector<PointerSample> pendingPointer;
    std::string pendingText;
    Vec2 pendingScroll{};

    // This frame.
    std::array<bool, kKeys> held{}, down{}, up{};
    // Starts with one default sample, so a reader before the first frame finds a non-empty list.
    std::vector<PointerSample> samples{PointerSample{}};
    PointerSample pointer;  // the latest fed state
    // What the queries report; it trails pointer until BeginFrame takes over the frame's last
    // sample.
    PointerSample framePointer;
    bool pressedBefore = false;
    Vec2 positionBefore{};
    bool mouseDown = false, mouseUp = false;
    bool known = false;
    bool endedPending = false;  // a tap pressed and released within one frame ends next frame
    Touch touch;
    int touchCount = 0;
    std::string typed;
    Vec2 scroll{};
};

InputState& State() {
    static InputState state;
    return state;
}

const char kFrameOwner = 0;
const HandlerKey kFrameKey{&kFrameOwner, "Input::BeginFrame"};

// Drops queued steps as well, or a script from before the reset would go on playing after it.
StaticReset inputReset{[] {
    State() = InputState{};
    SimulatedInput::Clear();
}};

// Slot 0 (None) catches codes out of range. BeginFrame never sets that slot, so such a key reads
// as not pressed and is named "None".
size_t Index(KeyCode key) {
    auto i = static_cast<size_t>(key);
    return i < kKeys ? i : 0;
}

constexpr std::array<std::string_view, kKeys> kNames = {
    "None",      "Backspace",  "Tab",         "Return",
    "Escape",    "Space",      "Delete",      "KeypadEnter",
    "UpArrow",   "DownArrow",  "RightArrow",  "LeftArrow",
    "Alpha0",    "Alpha1",     "Alpha2",      "Alpha3",
    "Alpha4",    "Alpha5",     "Alpha6",      "Alpha7",
    "Alpha8",    "Alpha9",     "A",           "B",
    "C",         "D",          "E",           "F",
    "G",         "H",          "I",           "J",
    "K",         "L",          "M",           "N",
    "O",         "P",          "Q",           "R",
    "S",         "T",          "U",           "V",
    "W",         "X",          "Y",           "Z",
    "LeftShift", "RightShift", "LeftControl", "RightControl",
    "F1",        "F2",         "F3",          "F4",
    "F5",        "F6",         "F7",          "F8",
    "F9",        "F10",        "F11",         "F12"};

constexpr std::string_view NameOf(KeyCode key) {
    return kNames[static_cast<size_t>(key)];
}
// Spot checks at compile time that the table and the enum still line up; a name added or removed
// in the middle of only one of them shifts the later ones and fails here.
static_assert(NameOf(KeyCode::F12) == "F12" && NameOf(KeyCode::R) == "R" &&
                  NameOf(KeyCode::LeftArrow) == "LeftArrow" &&
                  NameOf(KeyCode::Return) == "Return" && NameOf(KeyCode::Alpha9) == "Alpha9" &&
                  NameOf(KeyCode::LeftShift) == "LeftShift",
              "key names follow the KeyCode order");

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    return kNames[Index(key)];
}

std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    // Starts at 1, so "None" is not accepted as a key.
    for (size_t i = 1; i < kKeys; ++i)
        if (EqualsIgnoreCase(kNames[i], name)) return static_cast<KeyCode>(i);
    if (EqualsIgnoreCase(name, "Enter") || EqualsIgnoreCase(name, "Submit")) return KeyCode::Return;
    if (EqualsIgnoreCase(name, "Esc")) return KeyCode::Escape;
    if (EqualsIgnoreCase(name, "Left")) return KeyCode::LeftArrow;
    if (EqualsIgnoreCase(name, "Right")) return KeyCode::RightArrow;
    if (EqualsIgnoreCase(name, "Up")) return KeyCode::UpArrow;
    if (EqualsIgnoreCase(name, "Down")) return KeyCode::DownArrow;
    // A lone digit means the number key: "7" gives Alpha0 + 7, which is Alpha7. This needs Alpha0
    // to Alpha9 to be consecutive in KeyCode.
    if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0])))
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    return std::nullopt;
}

// May be called repeatedly: the key lookup keeps BeginFrame from being registered twice, and a
// second run in the same frame would wipe the down and up flags.
void Input::Install() {
    if (!Runtime::frameStarted.Contains(kFrameKey))
        Runtime::frameStarted.Add(kFrameKey, [] { Input::BeginFrame(); });
}

void Input::BeginFrame() {
    // Must come first: the step feeds the pending lists that are emptied below, so it takes effect
    // in this frame and not the next.
    SimulatedInput::ApplyNextStep();
    auto& s = State();

    s.down.fill(false);
    s.up.fill(false);
    for (auto& e : s.pendingKeys) {
        size_t i = Index(e.key);
        if (i == 0) continue;
        // Only changes of the held state count, so a repeated down while held gives no new
        // GetKeyDown. A press and release in one frame leaves down and up set and held clear.
        if (e.down && !s.held[i]) {
            s.down[i] = true;
            s.held[i] = true;
        } else if (!e.down && s.held[i]) {
            s.up[i] = true;
            s.held[i] = false;
        }
    }
    s.pendingKeys.clear();

    s.pressedBefore = s.framePointer.pressed;
    s.positionBefore = s.framePointer.position;
    // Without new input the last fed state is repeated as a single sample, so a still pointer is
    // raycast again and hover follows moving UI.
    s.samples = s.pendingPointer.empty() ? std::vector<PointerSample>{s.pointer}
                                         : std::move(s.pendingPointer);
    s.pendingPointer.clear();
    s.mouseDown = s.mouseUp = false;
    bool was = s.pressedBefore;
    // Each sample is compared with the one before it, so a tap inside one frame sets both
    // mouseDown and mouseUp, although the frame starts and ends released.
    for (auto& sample : s.samples) {
        if (sample.pressed && !was) s.mouseDown = true;
        if (!sample.pressed && was) s.mouseUp = true;
        was = sample.pressed;
    }
    s.framePointer = s.samples.back();

    Touch t;
    t.position = s.framePointer.position;
    t.deltaPosition = s.framePointer.position - s.positionBefore;
    s.touchCount = 1;
    if (s.mouseDown) {
        t.phase = TouchPhase::Began;
        t.deltaPosition = {};
        // A tap inside one frame reports Began now. If nothing is pressed in the next frame,
        // pressed and mouseUp are both false there, and this flag makes it report Ended with
        // touchCount 1 before the count falls to 0.
        s.endedPending = !s.framePointer.pressed;
    } else if (s.framePointer.pressed) {
        t.phase = t.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
    } else if (s.mouseUp || s.endedPending) {
        t.phase = TouchPhase::Ended;
        s.endedPending = false;
    } else {
        s.touchCount = 0;
    }
    s.touch = t;

    s.typed = std::move(s.pendingText);
    // A moved-from string has no guaranteed content, so it is cleared explicitly.
    s.pendingText.clear();
    s.scroll = s.pendingScroll;
    s.pendingScroll = {};
}

bool Input::GetKey(KeyCode key) {
    // down covers a key pressed and released within the frame, whose held flag is already false
    // again.
    return State().held[Index(key)] || State().down[Index(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return State().down[Index(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return State().up[Index(key)];
}
bool Input::anyKeyDown() {
    auto& d = State().down;
    return std::any_of(d.begin(), d.end(), [](bool b) { return b; }) || State().mouseDown;
}

bool Input::GetButtonDown(std::string_view button) {
    if (button == "Submit") return GetKeyDown(KeyCode::Return) || GetKeyDown(KeyCode::KeypadEnter);
    if (button == "Cancel") return GetKeyDown(KeyCode::Escape);
    if (button == "Jump") return GetKeyDown(KeyCode::Space);
    return false;
}

float Input::GetAxisRaw(std::string_view axis) {
    float v = 0;
    if (axis == "Horizontal") {
        // Two keys for one direction count once and opposite directions cancel: RightArrow, D and
        // A held together give 1 - 1 = 0.
        if (GetKey(KeyCode::RightArrow) || GetKey(KeyCode::D)) v += 1;
        if (GetKey(KeyCode::LeftArrow) || GetKey(KeyCode::A)) v -= 1;
    } else if (axis == "Vertical") {
        if (GetKey(KeyCode::UpArrow) || GetKey(KeyCode::W)) v += 1;
        if (GetKey(KeyCode::DownArrow) || GetKey(KeyCode::S)) v -= 1;
    }
    return v;
}

Vec3 Input::mousePosition() {
    return State().framePointer.position;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && (State().framePointer.pressed || State().mouseDown);
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && State().mouseDown;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && State().mouseUp;
}
Vec2 Input::mouseScrollDelta() {
    return State().scroll;
}
int Input::touchCount() {
    return State().touchCount;
}
Touch Input::GetTouch(int index) {
    if (index != 0 || State().touchCount == 0) return Touch{};
    return State().touch;
}
const std::string& Input::inputString() {
    return State().typed;
}
const std::vector<PointerSample>& Input::FramePointerSamples() {
    return State().samples;
}
bool Input::pointerPressedBefore() {
    return State().pressedBefore;
}
bool Input::hasPointer() {
    return State().known;
}

void Input::SetPointer(Vec2 screenPosition, bool pressed) {
    Install();
    auto& s = State();
    s.known = true;
    // The latest state changes at once, besides the sample being queued, so a MovePointer that
    // follows a press in the same frame keeps the button down.
    s.pointer = {screenPosition, pressed};
    s.pendingPointer.push_back(s.pointer);
}

void Input::MovePointer(Vec2 screenPosition) {
    SetPointer(screenPosition, State().pointer.pressed);
}

void Input::PressKey(KeyCode key) {
    Install();
    State().pendingKeys.push_back({key, true});
}

void Input::ReleaseKey(KeyCode key) {
    Install();
    State().pendingKeys.push_back({key, false});
}

void Input::TypeText(std::string_view utf8) {
    Install();
    State().pendingText += utf8;
}

void Input::Scroll(Vec2 delta) {
    Install();
    State().pendingScroll += delta;
}

// ------------------------------------------------------------ SimulatedInput

namespace {

enum class StepKind { PressAt, ReleaseAt, ReleaseHere, MoveTo, KeyDown, KeyUp, Type };

struct Step {
    StepKind kind = StepKind::PressAt;
    Ref<GameObject> target;  // when set, the point is the target's click point
    bool hasTarget = false;
    Vec2 point{};
    float t = 1;  // MoveTo: fraction of the way from the drag origin to point
    KeyCode key = KeyCode::None;
    std::string text;
    int gesture = 0;  // steps of one click or drag; dropped together when the press fails
};

struct SimState {
    std::deque<Step> steps;
    Vec2 dragOrigin{};
    // Starts at 1 because gesture 0 marks a step that stands alone.
    int nextGesture = 1;
};

SimState& Sim() {
    static SimState state;
    return state;
}

Step Make(StepKind kind) {
    Step s;
    s.kind = kind;
    return s;
}

Step Targeted(StepKind kind, GameObject& object, int gesture = 0) {
    Step s = Make(kind);
    s.target = Ref<GameObject>(&object);
    s.hasTarget = true;
    s.gesture = gesture;
    return s;
}

Step At(StepKind kind, Vec2 point, int gesture) {
    Step s = Make(kind);
    s.point = point;
    s.gesture = gesture;
    return s;
}

}  // namespace

std::optional<Vec2> SimulatedInput::ClickPoint(const GameObject& object) {
    if (auto* rt = dynamic_cast<RectTransform*>(&object.transform())) return rt->ScreenCenter();
    // An object without a RectTransform is located through the main camera; when there is no such
    // camera it has no click point.
    if (auto* camera = Camera::main())
        return camera->WorldToScreenPoint(object.transform().position()).xy();
    return std::nullopt;
}

void SimulatedInput::Click(GameObject& object) {
    Input::Install();
    int gesture = Sim().nextGesture++;
    Sim().steps.push_back(Targeted(StepKind::PressAt, object, gesture));
    // Releases wherever the pointer then is, without looking at the object, so the button comes up
    // even if the press destroyed or moved it.
    Sim().steps.push_back(At(StepKind::ReleaseHere, {}, gesture));
}

void SimulatedInput::ClickScreenPoint(Vec2 screenPoint) {
    Input::Install();
    int gesture = Sim().nextGesture++;
    Sim().steps.push_back(At(StepKind::PressAt, screenPoint, gesture));
    Sim().steps.push_back(At(StepKind::ReleaseHere, {}, gesture));
}

void SimulatedInput::Press(GameObject& object) {
    Input::Install();
    // The gesture stays 0: if the target is gone, only this step is dropped and a later Release is
    // tried on its own.
    Sim().steps.push_back(Targeted(StepKind::PressAt, object));
}

void SimulatedInput::Release(GameObject& object) {
    Input::Install();
    Sim().steps.push_back(Targeted(StepKind::ReleaseAt, object));
}

void SimulatedInput::Drag(GameObject& object, Vec2 toScreenPoint, int steps) {
    Input::Install();
    steps = std::max(1, steps);
    int gesture = Sim().nextGesture++;
    Sim().steps.push_back(Targeted(StepKind::PressAt, object, gesture));
    for (int i = 1; i <= steps; ++i) {
        Step move = At(StepKind::MoveTo, toScreenPoint, gesture);
        // The fractions end at exactly 1: 4 steps give 0.25, 0.5, 0.75 and 1, so with its press
        // and release that drag takes 6 frames.
        move.t = static_cast<float>(i) / steps;
        Sim().steps.push_back(move);
    }
    Sim().steps.push_back(At(StepKind::ReleaseAt, toScreenPoint, gesture));
}

void SimulatedInput::Key(KeyCode key) {
    Input::Install();
    Step down = Make(StepKind::KeyDown);
    down.key = key;
    Step up = Make(StepKind::KeyUp);
    up.key = key;
    Sim().steps.push_back(down);
    Sim().steps.push_back(up);
}

void SimulatedInput::Type(std::string text) {
    Input::Install();
    Step s = Make(StepKind::Type);
    s.text = std::move(text);
    Sim().steps.push_back(std::move(s));
}

bool SimulatedInput::Idle() {
    return Sim().steps.empty();
}

int SimulatedInput::PendingSteps() {
    return static_cast<int>(Sim().steps.size());
}

void SimulatedInput::Clear() {
    Sim() = SimState{};
}

std::vector<Button*> SimulatedInput::FindAllButtons() {
    std::vector<Button*> buttons;
    for (auto* b : FindObjectsOfType<Button>(true))
        if (!b->gameObject().IsDestroyed()) buttons.push_back(b);
    return buttons;
}

void SimulatedInput::ApplyNextStep() {
    auto& sim = Sim();
    if (sim.steps.empty()) return;
    Step step = std::move(sim.steps.front());
    sim.steps.pop_front();

    Vec2 point = step.point;
    if (step.hasTarget) {
        auto* object = step.target.Get();
        // The point is worked out when the step is applied, not when it was queued, so the press
        // lands where the object is now.
        std::optional<Vec2> p = object ? ClickPoint(*object) : std::nullopt;
        if (!p) {
            Log::Warning("Simulated input: the target object is gone or has no screen position");
            // Steps of a gesture are queued back to back, so dropping from the front until the
            // number changes removes the rest of it. Otherwise a failed press would still be
            // followed by moves with the button down.
            if (step.gesture != 0)
                while (!sim.steps.empty() && sim.steps.front().gesture == step.gesture)
                    sim.steps.pop_front();
            return;
        }
        point = *p;
    }
    Vec2 here = State().pointer.position;
    switch (step.kind) {
        case StepKind::PressAt:
            sim.dragOrigin = point;
            Input::SetPointer(point, true);
            break;
        case StepKind::ReleaseAt:
            Input::SetPointer(point, false);
            break;
        case StepKind::ReleaseHere:
            Input::SetPointer(here, false);
            break;
        case StepKind::MoveTo:
            // Measured from the press point, not from the current position, so the moves are
            // evenly spaced: from (0, 0) to (100, 0), t = 0.25 gives (25, 0).
            Input::SetPointer(Vec2::Lerp(sim.dragOrigin, point, step.t), true);
            break;
        case StepKind::KeyDown:
            Input::PressKey(step.key);
            break;
        case StepKind::KeyUp:
            Input::ReleaseKey(step.key);
            break;
        case StepKind::Type:
            Input::TypeText(step.text);
            break;
    }
}

}  // namespace engine
