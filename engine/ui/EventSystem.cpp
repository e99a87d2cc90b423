/*
 * Turns pointer samples into hover, press, drag, click, scroll and selection calls on UI objects.
 * Enabled systems queue in a shared list and only the front one dispatches. Its Update passes
 * samples one at a time to ProcessSample, which raycasts and then runs hover, press, drag and
 * release in that order. Targets chosen at the press are held as Refs until the release, while
 * pointer_ carries the event data to the handlers. Handlers may disable the system or destroy a
 * target, so the sample steps check StillCurrent and read the Refs again between calls.
 */
#include "engine/ui/EventSystem.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Statics.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Input.hpp"

namespace engine {
namespace {

std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

StaticReset eventSystemReset{[] { Systems().clear(); }};

// Whether a system is still the one dispatching, checked after every handler
// call: a handler may disable or even destroy it, so this never touches it.
bool StillCurrent(const EventSystem* system) {
    return !Systems().empty() && Systems().front() == system;
}

bool Contains(const std::vector<Ref<GameObject>>& list, GameObject* object) {
    return std::any_of(list.begin(), list.end(), [&](auto& r) { return r.Get() == object; });
}

}  // namespace

EventSystem* EventSystem::current() {
    return Systems().empty() ? nullptr : Systems().front();
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPoint) {
    std::vector<RaycastResult> result;
    WorldCache still;  // nothing moves while every graphic is asked
    auto layers = Canvas::SortedLayers();
    // Layers and their objects both come bottom first, so both are reversed. If the upper layer
    // hits a parent and then its child, the result is child, parent, then the hits of the lower
    // layer.
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        std::vector<RaycastResult> hits;
        (*layer)->ForEachInDrawOrder([&](GameObject& o) {
            o.VisitComponents<Graphic>([&](Component&, Graphic& g) {
                if (!g.raycastTarget || !g.isActiveAndEnabled() || !g.Raycast(screenPoint))
                    return false;
                hits.push_back({&o, &g, *layer, screenPoint});
                return true;
            });
        });
        result.insert(result.end(), hits.rbegin(), hits.rend());
    }
    return result;
}

GameObject* EventSystem::RaycastTop(Vec2 screenPoint) {
    auto hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

GameObject* EventSystem::currentSelectedGameObject() const {
    return selected_.Get();
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    // Refuses a nested change from inside OnDeselect or OnSelect, which would otherwise interleave
    // two selection changes.
    if (selecting_) {
        Log::Warning("EventSystem: selection changed while a selection change is running");
        return;
    }
    GameObject* old = selected_.Get();
    if (old == selected) return;
    Ref<EventSystem> self(this);
    // Held as a Ref because OnDeselect may destroy the object about to be selected; the selection
    // then ends up empty and OnSelect is not sent.
    Ref<GameObject> next(selected);
    selecting_ = true;
    BaseEventData data;
    ExecuteEvents::Execute<IDeselectHandler>(old, [&](auto& h) { h.OnDeselect(data); });
    if (!self) return;
    // Set between the two events, so currentSelectedGameObject() still gives the old object during
    // OnDeselect and the new one during OnSelect.
    selected_ = next;
    ExecuteEvents::Execute<ISelectHandler>(next.Get(), [&](auto& h) { h.OnSelect(data); });
    if (self) selecting_ = false;
}

bool EventSystem::IsPointerOverGameObject() const {
    return enter_.Get() != nullptr;
}

void EventSystem::Awake() {
    Input::Install();
}

void EventSystem::OnEnable() {
    auto& systems = Systems();
    if (std::find(systems.begin(), systems.end(), this) == systems.end()) systems.push_back(this);
}

void EventSystem::OnDisable() {
    // Runs before the system leaves the list, so handlers told of the cancellation can still find
    // it there.
    ClearPointerState();
    std::erase(Systems(), this);
}

void EventSystem::OnDestroy() {
    std::erase(Systems(), this);
}

void EventSystem::Update() {
    if (current() != this || !Input::hasPointer()) return;
    // Each sample is compared with the one before it, not just with the last frame. From an
    // unpressed start, the samples down, up within one frame give a press and a release, so a
    // quick tap is not lost.
    bool before = Input::pointerPressedBefore();
    // The samples are copied: a handler may feed input while we dispatch.
    auto samples = Input::FramePointerSamples();
    for (auto& sample : samples) {
        ProcessSample(sample.position, sample.pressed, before);
        if (!StillCurrent(this)) return;
        before = sample.pressed;
    }
    // Scrolling comes after the samples and raycasts again, since their handlers may have changed
    // what lies under the pointer.
    Vec2 scroll = Input::mouseScrollDelta();
    if (scroll != Vec2{}) {
        pointer_.scrollDelta = scroll;
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(RaycastTop(pointer_.position),
                                                        [&](auto& h) { h.OnScroll(pointer_); });
        pointer_.scrollDelta = {};
    }
}

void EventSystem::ProcessSample(Vec2 position, bool pressed, bool pressedBefore) {
    pointer_.delta = position - pointer_.position;
    pointer_.position = position;
    auto hits = RaycastAll(position);
    pointer_.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    top_ = Ref<GameObject>(pointer_.pointerCurrentRaycast.gameObject);

    HandleEnterExit(top_.Get());
    if (!StillCurrent(this)) return;
    if (pressed && !pressedBefore) ProcessPress();
    if (!StillCurrent(this)) return;
    // Drag runs before release, so movement in the releasing sample still reaches the drag handler
    // ahead of its end-drag.
    ProcessDrag();
    if (!StillCurrent(this)) return;
    if (!pressed && pressedBefore) ProcessRelease();
}

void EventSystem::HandleEnterExit(GameObject* newEnter) {
    pointer_.pointerEnter = enter_.Get();
    // Two nulls do not return early: the hovered object may have been destroyed, and its surviving
    // ancestors in hovered_ still need their exit events.
    if (newEnter == pointer_.pointerEnter && newEnter) return;
    // The new target with all its ancestors. Moving from one button to a sibling in the same panel
    // exits the first and enters the second; the panel is in both chains and hears nothing.
    std::vector<Ref<GameObject>> chain;
    for (GameObject* o = newEnter; o; o = o->parent()) chain.emplace_back(o);

    // Exits leaf first for hovered objects that are not above the new target.
    auto old = hovered_;
    for (auto& ref : old) {
        GameObject* o = ref.Get();
        if (!o || Contains(chain, o)) continue;
        ExecuteEvents::Execute<IPointerExitHandler>(o, [&](auto& h) { h.OnPointerExit(pointer_); });
        if (!StillCurrent(this)) return;
    }
    enter_ = Ref<GameObject>(newEnter);
    pointer_.pointerEnter = newEnter;
    // Enters leaf first for the new chain's objects that were not hovered.
    for (auto& ref : chain) {
        GameObject* o = ref.Get();
        if (!o || Contains(old, o)) continue;
        ExecuteEvents::Execute<IPointerEnterHandler>(o,
                                                     [&](auto& h) { h.OnPointerEnter(pointer_); });
        if (!StillCurrent(this)) return;
    }
    hovered_ = chain;
}

void EventSystem::ProcessPress() {
    GameObject* top = top_.Get();
    pointer_.eligibleForClick = true;
    // A zero delta keeps ProcessDrag from sending OnDrag for the movement that led up to the
    // press.
    pointer_.delta = {};
    pointer_.dragging = false;
    pointer_.used = false;
    pointer_.pressPosition = pointer_.position;
    pointer_.pointerPressRaycast = pointer_.pointerCurrentRaycast;

    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(top);
    // Only clears the selection when the press lands outside it; this method does not select the
    // new object itself.
    if (selectable != selected_.Get()) SetSelectedGameObject(nullptr);
    if (!StillCurrent(this)) return;
    // Read again because OnDeselect may have destroyed the object under the pointer.
    top = top_.Get();

    // Targets are fixed before any handler runs (a handler may destroy them).
    GameObject* down = ExecuteEvents::GetEventHandler<IPointerDownHandler>(top);
    press_ =
        Ref<GameObject>(down ? down : ExecuteEvents::GetEventHandler<IPointerClickHandler>(top));
    rawPress_ = Ref<GameObject>(top);
    drag_ = Ref<GameObject>(ExecuteEvents::GetEventHandler<IDragHandler>(top));
    pointer_.pointerPress = press_.Get();
    pointer_.rawPointerPress = top;
    pointer_.pointerDrag = drag_.Get();
    // Set before OnPointerDown, so if that handler disables the system, ClearPointerState still
    // sends the matching pointer up.
    pressed_ = true;
    ExecuteEvents::Execute<IPointerDownHandler>(down, [&](auto& h) { h.OnPointerDown(pointer_); });
}

void EventSystem::ProcessDrag() {
    if (!pressed_) return;
    GameObject* drag = drag_.Get();
    pointer_.pointerDrag = drag;
    pointer_.pointerPress = press_.Get();
    if (!drag) return;
    if (!pointer_.dragging) {
        Vec2 moved = pointer_.position - pointer_.pressPosition;
        // With the default threshold of 10, a move of (6, 8) has length 10 and starts the drag,
        // while (6, 7), about 9.2, does not.
        if (moved.Length() < static_cast<float>(pixelDragThreshold)) return;
        pointer_.dragging = true;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(pointer_); });
        if (!StillCurrent(this)) return;
        // Another object took the gesture: the press ends without a click.
        if (GameObject* press = press_.Get(); press != drag) {
            ExecuteEvents::Execute<IPointerUpHandler>(press,
                                                      [&](auto& h) { h.OnPointerUp(pointer_); });
            // Reached only when press and drag objects differ. If they are the same object the
            // click stays eligible, so one release can send both a click and an end-drag.
            pointer_.eligibleForClick = false;
            press_.Reset();
            rawPress_.Reset();
            pointer_.pointerPress = nullptr;
            pointer_.rawPointerPress = nullptr;
        }
        if (!StillCurrent(this)) return;
    }
    if (pointer_.delta != Vec2{} && (drag = drag_.Get()))
        ExecuteEvents::Execute<IDragHandler>(drag, [&](auto& h) { h.OnDrag(pointer_); });
}

void EventSystem::ProcessRelease() {
    if (!pressed_) return;
    // Cleared first, so a pointer-up handler that disables the system does not cause a second
    // pointer up.
    pressed_ = false;
    GameObject* press = press_.Get();
    pointer_.pointerPress = press;
    ExecuteEvents::Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(pointer_); });
    if (!StillCurrent(this)) return;

    // If the pointer-up handler destroyed the press object this is now null and no click follows.
    press = press_.Get();
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(top_.Get());
    if (press && press == clickHandler && pointer_.eligibleForClick) {
        double now = Time::RealTime();
        // Only the time since the last click matters: clicks at 1.0, 1.2 and 1.6 seconds count 1,
        // 2, 1.
        pointer_.clickCount = now - pointer_.clickTime < 0.3 ? pointer_.clickCount + 1 : 1;
        pointer_.clickTime = now;
        ExecuteEvents::Execute<IPointerClickHandler>(press,
                                                     [&](auto& h) { h.OnPointerClick(pointer_); });
        if (!StillCurrent(this)) return;
    }
    if (GameObject* drag = drag_.Get(); drag && pointer_.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](auto& h) { h.OnEndDrag(pointer_); });
    if (!StillCurrent(this)) return;

    // clickCount and clickTime are left alone here, since the next click needs them.
    pointer_.eligibleForClick = false;
    pointer_.dragging = false;
    pointer_.pointerPress = pointer_.rawPointerPress = pointer_.pointerDrag = nullptr;
    press_.Reset();
    rawPress_.Reset();
    drag_.Reset();
}

void EventSystem::ClearPointerState() {
    // Whatever was under way is cancelled: no click, but handlers see the end.
    if (pressed_) {
        pressed_ = false;
        ExecuteEvents::Execute<IPointerUpHandler>(press_.Get(),
                                                  [&](auto& h) { h.OnPointerUp(pointer_); });
        if (pointer_.dragging)
            ExecuteEvents::Execute<IEndDragHandler>(drag_.Get(),
                                                    [&](auto& h) { h.OnEndDrag(pointer_); });
    }
    // Moved out before the calls, so a handler that gets back here finds hovered_ empty and no
    // exit is sent twice.
    auto hovered = std::move(hovered_);
    hovered_.clear();
    for (auto& ref : hovered)
        ExecuteEvents::Execute<IPointerExitHandler>(ref.Get(),
                                                    [&](auto& h) { h.OnPointerExit(pointer_); });
    enter_.Reset();
    press_.Reset();
    rawPress_.Reset();
    drag_.Reset();
    // The position outlives the reset, so the next sample's delta is measured from the last known
    // point and not from the origin.
    Vec2 position = pointer_.position;
    pointer_ = PointerEventData{};
    pointer_.position = position;
}

}  // namespace engine
