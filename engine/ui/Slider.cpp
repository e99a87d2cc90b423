/*
 * Keeps one stored number and clamps it to the current range on each read. Code and pointer both
 * end in Set, which stores, re-anchors the fill and handle, then notifies. A pointer position
 * first becomes a fraction along the direction. LateUpdate repeats the re-anchoring, so direct
 * changes to the range or direction show too.
 */
#include "engine/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::ClampValue(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (wholeNumbers) {
        float wlo = std::ceil(lo), whi = std::floor(hi);
        // Range 0.5 to 3.7 becomes 1 to 3, so 3.6 gives 3, not 4. A range without a whole number,
        // such as 0.2 to 0.8, falls through unrounded.
        if (wlo <= whi) return std::clamp(std::round(v), wlo, whi);
    }
    return std::clamp(v, lo, hi);
}

float Slider::value() const {
    return ClampValue(value_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    float next = ClampValue(v);
    // Read under the current range, before the store, so a change of range alone does not count as
    // a new value.
    float previous = value();
    value_ = next;
    UpdateVisuals();
    if (notify && next != previous) onValueChanged.Invoke(next);
}

float Slider::normalizedValue() const {
    if (std::fabs(maxValue - minValue) < 1e-6f) return 0;
    // Works reversed: from 10 to 0, value 7.5 gives -2.5 / -10 = 0.25.
    return Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(Lerp(minValue, maxValue, Clamp01(normalized)));
}

void Slider::SetFromPointer(Vec2 screenPoint) {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    if (!rt) return;
    Rect r = rt->rect();
    Vec2 local = rt->ScreenToLocalPoint(screenPoint);
    bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    float extent = vertical ? r.height : r.width;
    if (extent <= 0) return;
    // Local is relative to the pivot, so the edge is subtracted: 50 in a 200 wide, centred
    // rectangle gives 150 / 200 = 0.75.
    float t = vertical ? (local.y - r.y) / extent : (local.x - r.x) / extent;
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom)
        t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (IsInteractable()) SetFromPointer(eventData.position);
}

void Slider::OnBeginDrag(PointerEventData& eventData) {
    if (IsInteractable()) SetFromPointer(eventData.position);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsInteractable()) SetFromPointer(eventData.position);
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    auto axis = [vertical](Vec2& v) -> float& { return vertical ? v.y : v.x; };
    if (fillRect) {
        // A reversed fill grows from the far end: 0.25 spans 0.75 to 1.
        axis(fillRect->anchorMin) = reversed ? 1 - n : 0;
        axis(fillRect->anchorMax) = reversed ? 1 : n;
    }
    if (handleRect) {
        float at = reversed ? 1 - n : n;
        axis(handleRect->anchorMin) = at;
        axis(handleRect->anchorMax) = at;
    }
}

}  // namespace engine
