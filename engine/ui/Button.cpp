/*
 * Keeps three flags from pointer and selection events and derives the visual state from them on
 * each call, so a change of interactable or of a CanvasGroup shows at once. CurrentTint maps that
 * state to a color. The flags are tracked even while the control is not interactable; selecting on
 * press and running a click check that separately.
 */
#include "engine/ui/Button.hpp"

#include "engine/ui/CanvasGroup.hpp"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

Graphic* Selectable::graphic() const {
    return targetGraphic ? targetGraphic : GetComponent<Graphic>();
}

// The order of tests is the priority: a selected control under the pointer shows Selected, not
// Highlighted. A press dragged off the control stops being Pressed, but is so again if the pointer
// returns before release.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::CurrentTint() const {
    switch (currentSelectionState()) {
        case SelectionState::Highlighted:
            return colors.highlightedColor;
        case SelectionState::Pressed:
            return colors.pressedColor;
        case SelectionState::Selected:
            return colors.selectedColor;
        case SelectionState::Disabled:
            return colors.disabledColor;
        case SelectionState::Normal:
            break;
    }
    return colors.normalColor;
}

void Selectable::OnPointerDown(PointerEventData&) {
    pointerDown_ = true;
    if (IsInteractable())
        if (auto* system = EventSystem::current(); system && !system->alreadySelecting())
            system->SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
}

void Selectable::OnSelect(BaseEventData&) {
    selected_ = true;
}

void Selectable::OnDeselect(BaseEventData&) {
    selected_ = false;
}

// Without this, a control disabled in mid-press could come back looking pressed. The selection
// flag is left to the select events.
void Selectable::OnDisable() {
    pointerDown_ = pointerInside_ = false;
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
