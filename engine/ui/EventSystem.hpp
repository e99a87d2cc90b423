#pragma once
// EventSystem: the input dispatcher. It turns the pointer state of engine::Input
// into pointer events on UI elements, once per frame in its Update.
//
// One system is current(): the first one enabled (a later one takes over when
// the current one is disabled). Only the current, enabled system dispatches, so
// SetEnabled(false) refuses every pointer event, real or simulated.
//
// Routing: each pointer sample of the frame (Input::FramePointerSamples) is
// raycast (RaycastAll, top first) and handled in order:
//   press   -> pointer down to the first object, from the top hit up its
//              ancestors, with an IPointerDownHandler; that object (or, if none,
//              the first with an IPointerClickHandler) is the press object.
//              Selection moves to the pressed Selectable (or is cleared).
//   move    -> exit/enter along the hovered chain; once the pointer has moved
//              pixelDragThreshold from the press point, begin-drag to the first
//              ancestor with an IDragHandler, then drag on every move. A drag
//              taken by another object than the press object ends the press
//              (pointer up, no click).
//   release -> pointer up to the press object; click to it if the first click
//              handler under the pointer is that same object; end-drag.
// A handler is a component that is active and enabled and inherits the
// interface; every such component on the target object receives the event.
//
// RaycastAll (static): every raycast-target Graphic under a screen point, top
// first (see Canvas for the order and Graphic for the hit rules).
#include <utility>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class Canvas;
class Graphic;

struct BaseEventData {
    bool used = false;
    void Use() { used = true; }
};

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the layer it was found in
    Vec2 screenPosition{};
};

struct PointerEventData : BaseEventData {
    int pointerId = 0;  // 0: the mouse / first touch
    Vec2 position{};
    Vec2 delta{};
    Vec2 pressPosition{};
    Vec2 scrollDelta{};
    GameObject* pointerEnter = nullptr;     // hovered object (top hit)
    GameObject* pointerPress = nullptr;     // the press object
    GameObject* rawPointerPress = nullptr;  // the top hit at the press
    GameObject* pointerDrag = nullptr;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    double clickTime = 0;  // real time of the last click
};

struct IEventSystemHandler {
    virtual ~IEventSystemHandler() = default;
};
struct IPointerDownHandler : virtual IEventSystemHandler {
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
struct IPointerUpHandler : virtual IEventSystemHandler {
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
struct IPointerClickHandler : virtual IEventSystemHandler {
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
struct IPointerEnterHandler : virtual IEventSystemHandler {
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
struct IPointerExitHandler : virtual IEventSystemHandler {
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler {
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
struct IDragHandler : virtual IEventSystemHandler {
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
struct IScrollHandler : virtual IEventSystemHandler {
    virtual void OnScroll(PointerEventData& eventData) = 0;
};
struct ISelectHandler : virtual IEventSystemHandler {
    virtual void OnSelect(BaseEventData& eventData) = 0;
};
struct IDeselectHandler : virtual IEventSystemHandler {
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};

// Sending one event to the handlers of an object (or of the first ancestor that has one).
namespace ExecuteEvents {
template <class H>
std::vector<H*> Handlers(const GameObject& object) {
    std::vector<H*> result;
    if (!object.activeInHierarchy()) return result;
    for (auto& c : object.components())
        if (c->isActiveAndEnabled())
            if (auto* h = dynamic_cast<H*>(c.get())) result.push_back(h);
    return result;
}
template <class H>
bool CanHandle(const GameObject& object) {
    return !Handlers<H>(object).empty();
}
// The first object from start up its ancestors that has an active handler of H.
template <class H>
GameObject* GetEventHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->parent())
        if (CanHandle<H>(*o)) return o;
    return nullptr;
}
// Calls fn on each handler of H on the object; false if it has none. A handler
// whose component died during an earlier call is skipped.
template <class H, class F>
bool Execute(GameObject* object, F&& fn) {
    if (!object) return false;
    std::vector<std::pair<Ref<Component>, H*>> handlers;
    for (auto* h : Handlers<H>(*object)) handlers.emplace_back(dynamic_cast<Component*>(h), h);
    for (auto& [component, h] : handlers)
        if (component) fn(*h);
    return !handlers.empty();
}
// Execute on the first object up the chain that handles H; returns it (empty if
// the handler destroyed it).
template <class H, class F>
Ref<GameObject> ExecuteHierarchy(GameObject* start, F&& fn) {
    Ref<GameObject> target(GetEventHandler<H>(start));
    Execute<H>(target.Get(), fn);
    return target;
}
}  // namespace ExecuteEvents

class EventSystem : public Component {
public:
    int pixelDragThreshold = 10;  // screen pixels

    static EventSystem* current();

    static std::vector<RaycastResult> RaycastAll(Vec2 screenPoint);
    static GameObject* RaycastTop(Vec2 screenPoint);  // the top hit or nullptr

    GameObject* currentSelectedGameObject() const;
    void SetSelectedGameObject(GameObject* selected);
    bool alreadySelecting() const { return selecting_; }
    // True while the pointer is over a raycast target.
    bool IsPointerOverGameObject() const;
    const PointerEventData& pointerData() const { return pointer_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void ProcessSample(Vec2 position, bool pressed, bool pressedBefore);
    void HandleEnterExit(GameObject* newEnter);
    void ProcessPress();
    void ProcessRelease();
    void ProcessDrag();
    void ClearPointerState();

    PointerEventData pointer_;
    Ref<GameObject> top_, enter_, press_, rawPress_, drag_, selected_;
    std::vector<Ref<GameObject>> hovered_;
    bool pressed_ = false;  // the pointer is down and this system saw the press
    bool selecting_ = false;
};

}  // namespace engine
