/*
 * Hands pointer events to code and scene listeners. The five handlers differ only in which
 * callback and action list they pass to Relay, which fixes the order of the two.
 */
#include "ui/CustomUIButton.hpp"

#include "engine/core/Log.hpp"
#include "engine/ui/Camera.hpp"

namespace GamePrototype::Utilities {

// Both problems are only logged; the button goes on relaying whatever events reach it. The camera
// test comes after the fallback, so it warns only if no main camera was found either.
void Button::Start() {
    if (!raycastingCamera) raycastingCamera = engine::Camera::main();
    if (!engine::EventSystem::current())
        engine::Log::Warning("Button " + name() + ": there is no input dispatcher in the scene");
    if (!raycastingCamera)
        engine::Log::Warning("Button " + name() + ": there is no camera to raycast from");
}

void Button::Relay(const Callback& callback, engine::ActionList& actions,
                   engine::PointerEventData& data) {
    // Calling an empty std::function throws, so an unset callback is skipped and the actions still
    // run.
    if (callback) callback(*this, data);
    actions.Invoke();
}

void Button::OnPointerEnter(engine::PointerEventData& data) {
    Relay(onPointerEnterCallback, onPointerEnter, data);
}
void Button::OnPointerExit(engine::PointerEventData& data) {
    Relay(onPointerExitCallback, onPointerExit, data);
}
void Button::OnPointerDown(engine::PointerEventData& data) {
    Relay(onPointerDownCallback, onPointerDown, data);
}
void Button::OnPointerUp(engine::PointerEventData& data) {
    Relay(onPointerUpCallback, onPointerUp, data);
}
void Button::OnPointerClick(engine::PointerEventData& data) {
    Relay(onPointerClickCallback, onPointerClick, data);
}

}  // namespace GamePrototype::Utilities
