/*
 * Moves a content rectangle behind a view and reports its normalized position. Drag, wheel and
 * code all end in MoveContent, which turns a delta in view space into a new local position and,
 * with Clamped movement, calls Clamp to close gaps. Bounds are measured afresh in the view's local
 * space, so size changes need no notice. LateUpdate clamps and reports again, which catches
 * changes made elsewhere.
 */
#include "engine/ui/ScrollRect.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

RectTransform& ScrollRect::View() const {
    // Without a viewport the object itself must have a RectTransform, or the reference cast
    // throws.
    return viewport ? *viewport : dynamic_cast<RectTransform&>(transform());
}

Rect ScrollRect::ContentBoundsInView() const {
    auto& view = View();
    auto corners = content->GetWorldCorners();
    Vec2 p = view.InverseTransformPoint(corners[0]);
    float minX = p.x, maxX = p.x, minY = p.y, maxY = p.y;
    for (auto& c : corners) {
        p = view.InverseTransformPoint(c);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Vec2 ScrollRect::normalizedPosition() const {
    if (!content) return {};
    Rect view = View().rect();
    Rect bounds = ContentBoundsInView();
    auto axis = [](float viewMin, float viewSize, float contentMin, float contentSize) {
        float hidden = contentSize - viewSize;
        if (hidden <= 0.001f) return 0.f;
        // With a view from -50 to 50 and content from -250 to 50, hidden is 200 and the result is
        // (-50 + 250) / 200 = 1, the top.
        return (viewMin - contentMin) / hidden;
    };
    return {axis(view.x, view.width, bounds.x, bounds.width),
            axis(view.y, view.height, bounds.y, bounds.height)};
}

void ScrollRect::MoveContent(Vec2 viewDelta) {
    if (!content) return;
    if (!horizontal) viewDelta.x = 0;
    if (!vertical) viewDelta.y = 0;
    if (viewDelta != Vec2{}) {
        // The delta is in the view's space; the content moves in its parent's space.
        auto& view = View();
        // Converts two points and subtracts them, which drops translation but keeps rotation and
        // scale.
        Vec2 w0 = view.TransformPoint({0, 0}), w1 = view.TransformPoint(viewDelta);
        Vec2 d = w1 - w0;
        if (auto* parent = content->parent())
            d = parent->InverseTransformPoint(w1) - parent->InverseTransformPoint(w0);
        Vec3 local = content->localPosition();
        content->SetLocalPosition({local.x + d.x, local.y + d.y, local.z});
    }
    if (movementType == MovementType::Clamped) Clamp();
}

void ScrollRect::Clamp() {
    if (!content) return;
    Rect view = View().rect();
    Rect b = ContentBoundsInView();
    // Content smaller than the view is treated as view-sized around its pivot,
    // so a short list stays at its pivot's edge (the top for a list).
    auto offset = [](float viewMin, float viewSize, float min, float size, float pivot) {
        if (size < viewSize) {
            // Content 40 high with its top at 50 in a view from -50 to 50, pivot 1: min goes from
            // 10 to -50 and max stays 50, so nothing moves.
            float extra = viewSize - size;
            min -= extra * pivot;
            size = viewSize;
        }
        float max = min + size, viewMax = viewMin + viewSize;
        if (min > viewMin) return viewMin - min;
        if (max < viewMax) return viewMax - max;
        return 0.f;
    };
    Vec2 d{horizontal ? offset(view.x, view.width, b.x, b.width, content->pivot.x) : 0.f,
           vertical ? offset(view.y, view.height, b.y, b.height, content->pivot.y) : 0.f};
    if (std::fabs(d.x) < 1e-4f && std::fabs(d.y) < 1e-4f) return;
    MovementType keep = movementType;
    // Unrestricted for the nested call, so MoveContent does not come back into Clamp.
    movementType = MovementType::Unrestricted;
    MoveContent(d);
    movementType = keep;
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    if (!content) return;
    Rect view = View().rect();
    Rect b = ContentBoundsInView();
    auto delta = [](float target, float viewMin, float viewSize, float min, float size) {
        float hidden = size - viewSize;
        if (hidden <= 0.001f) return 0.f;
        // The inverse of normalizedPosition(): with 200 hidden and a view starting at -50, target
        // 0.5 wants the content to start at -150.
        float wantMin = viewMin - Clamp01(target) * hidden;
        return wantMin - min;
    };
    Vec2 d{delta(position.x, view.x, view.width, b.x, b.width),
           delta(position.y, view.y, view.height, b.y, b.height)};
    bool h = horizontal, v = vertical;
    horizontal = vertical = true;  // setting by code works on either axis
    MoveContent(d);
    // Restored before reporting, so listeners see the real flags.
    horizontal = h;
    vertical = v;
    ReportIfChanged();
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition({x, normalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({normalizedPosition().x, y});
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !content) return;
    dragging_ = true;
    // From the press point, so the content stays under the finger past the drag threshold.
    lastPointerLocal_ = View().ScreenToLocalPoint(eventData.pressPosition);
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || !isActiveAndEnabled() || !content) return;
    Vec2 local = View().ScreenToLocalPoint(eventData.position);
    MoveContent(local - lastPointerLocal_);
    // Kept up to date even when clamping stopped the content, so turning back moves it at once.
    lastPointerLocal_ = local;
    ReportIfChanged();
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !content) return;
    Vec2 d = eventData.scrollDelta;
    d.y = -d.y;  // the wheel turned up shows what is above
    if (vertical && !horizontal) {
        // A view with one axis takes the stronger wheel component, so a sideways wheel also
        // scrolls a vertical list.
        if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
        d.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
        d.y = 0;
    }
    MoveContent(d * scrollSensitivity);
    ReportIfChanged();
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    // Closes gaps left when the content or view changed size since the last move.
    if (movementType == MovementType::Clamped && !dragging_) Clamp();
    ReportIfChanged();
}

void ScrollRect::ReportIfChanged() {
    Vec2 now = normalizedPosition();
    if (std::fabs(now.x - lastReported_.x) < 1e-4f && std::fabs(now.y - lastReported_.y) < 1e-4f)
        return;
    // {-1, -1} stands for nothing reported yet: the first reading is stored without an event.
    bool first = lastReported_ == Vec2{-1, -1};
    // Stored before the event, so a listener that moves the content again compares with this
    // value.
    lastReported_ = now;
    if (!first) onValueChanged.Invoke(now);
}

}  // namespace engine
