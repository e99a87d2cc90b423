#pragma once
// Pointer relays: components that pass the dispatcher's pointer events of
// their object on to lists of actions set in the scene.
//
// CustomUIButton: pointer up, down, click, enter, exit and drag begin, drag
// and drag end, one action list each.
//
// GamePrototype::Utilities::Button: pointer enter, exit, down, up and click,
// each first to a code callback (with the button and the pointer data), then
// to its action list. When it starts it takes the main camera as
// `raycastingCamera` if none is set, and warns when there is no input
// dispatcher, and when there is no camera to raycast from. (The dispatcher
// hits UI graphics only, so the object needs a raycast-target Graphic.)
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/ui/EventSystem.hpp"

namespace engine {
class Camera;
}

namespace Project::Utilities {

class CustomUIButton : public engine::Component,
                       public engine::IPointerUpHandler,
                       public engine::IPointerDownHandler,
                       public engine::IPointerClickHandler,
                       public engine::IPointerEnterHandler,
                       public engine::IPointerExitHandler,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
public:
    engine::ActionList onPointerUp;
    engine::ActionList onPointerDown;
    engine::ActionList onPointerClick;
    engine::ActionList onPointerEnter;
    engine::ActionList onPointerExit;
    engine::ActionList onBeginDrag;
    engine::ActionList onDrag;
    engine::ActionList onEndDrag;

    void OnPointerUp(engine::PointerEventData&) override { onPointerUp.Invoke(); }
    void OnPointerDown(engine::PointerEventData&) override { onPointerDown.Invoke(); }
    void OnPointerClick(engine::PointerEventData&) override { onPointerClick.Invoke(); }
    void OnPointerEnter(engine::PointerEventData&) override { onPointerEnter.Invoke(); }
    void OnPointerExit(engine::PointerEventData&) override { onPointerExit.Invoke(); }
    void OnBeginDrag(engine::PointerEventData&) override { onBeginDrag.Invoke(); }
    void OnDrag(engine::PointerEventData&) override { onDrag.Invoke(); }
    void OnEndDrag(engine::PointerEventData&) override { onEndDrag.Invoke(); }
};

}  // namespace Project::Utilities

namespace GamePrototype::Utilities {

class Button : public engine::Component,
               public engine::IPointerEnterHandler,
               public engine::IPointerExitHandler,
               public engine::IPointerDownHandler,
               public engine::IPointerUpHandler,
               public engine::IPointerClickHandler {
public:
    using Callback = std::function<void(Button&, engine::PointerEventData&)>;

    engine::Camera* raycastingCamera = nullptr;

    Callback onPointerEnterCallback;
    Callback onPointerExitCallback;
    Callback onPointerDownCallback;
    Callback onPointerUpCallback;
    Callback onPointerClickCallback;

    engine::ActionList onPointerEnter;
    engine::ActionList onPointerExit;
    engine::ActionList onPointerDown;
    engine::ActionList onPointerUp;
    engine::ActionList onPointerClick;

    void OnPointerEnter(engine::PointerEventData& data) override;
    void OnPointerExit(engine::PointerEventData& data) override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnPointerClick(engine::PointerEventData& data) override;

    void Start() override;

private:
    void Relay(const Callback& callback, engine::ActionList& actions,
               engine::PointerEventData& data);
};

}  // namespace GamePrototype::Utilities
