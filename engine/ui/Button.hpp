#pragma once
// Selectable and Button.
//
// Selectable: the base of controls the player presses. It is interactable when
// `interactable` is set, the component is enabled and every CanvasGroup above
// allows interaction. It tracks its visual state (normal, highlighted,
// pressed, disabled) from pointer events, for the renderer to tint its target
// graphic, and takes the EventSystem's selection when pressed.
//
// Button: a click (pointer down and up over it, through the EventSystem) runs
// onClick in the order the actions were added, if the button is interactable.
// A non-interactable button still takes the click (it is the top target) but
// runs nothing, as on screen.
#include "engine/core/Event.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor = Color::Rgb(245, 245, 245);
    Color pressedColor = Color::Rgb(200, 200, 200);
    Color selectedColor = Color::Rgb(245, 245, 245);
    Color disabledColor = Color::Rgb(200, 200, 200, 128);
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    bool interactable = true;
    Graphic* targetGraphic = nullptr;  // defaults to a Graphic on the same object
    ColorBlock colors;

    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    Color CurrentTint() const;  // colors entry for the current state
    Graphic* graphic() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnDisable() override;

protected:
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool selected_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    ActionList onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
