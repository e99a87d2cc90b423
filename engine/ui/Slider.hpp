#pragma once
// Slider: a value between minValue and maxValue, set by code or by the
// pointer. Pressing or dragging on the slider's own rectangle sets the value
// from the pointer's position along the slider's direction. The value is
// always clamped to the current range (and rounded with wholeNumbers); a
// reversed range (min > max) works too. SetValue raises onValueChanged only
// when the value changes; changing the range later does not raise it.
// fillRect and handleRect (set in the scene) are re-anchored to show the value.
#include "engine/core/Event.hpp"
#include "engine/ui/Button.hpp"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    Event<float> onValueChanged;

    float value() const;
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void Awake() override { UpdateVisuals(); }
    void LateUpdate() override { UpdateVisuals(); }

private:
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(Vec2 screenPoint);
    void UpdateVisuals();
    float value_ = 0;
};

}  // namespace engine
