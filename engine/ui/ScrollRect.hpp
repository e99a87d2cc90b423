#pragma once
// ScrollRect: a view onto a larger content rectangle, moved by dragging or the
// mouse wheel. content and viewport are set in the scene (viewport defaults to
// the ScrollRect's own rectangle); content is usually a child of the viewport.
// With Clamped movement the content never leaves a gap inside the viewport.
// normalizedPosition: (0,0) shows the content's lower-left, (1,1) its
// upper-right; on an axis where the content fits the view it reads 0.
#include "engine/core/Event.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

enum class MovementType { Unrestricted, Clamped };

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    float scrollSensitivity = 20;  // content units per wheel step
    Event<Vec2> onValueChanged;

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    bool dragging() const { return dragging_; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void LateUpdate() override;

private:
    RectTransform& View() const;
    Rect ContentBoundsInView() const;  // the content's rectangle in the view's local space
    void MoveContent(Vec2 viewDelta);  // moves by a delta in view space, then clamps
    void Clamp();
    void ReportIfChanged();
    bool dragging_ = false;
    Vec2 lastPointerLocal_{};
    Vec2 lastReported_{-1, -1};
};

}  // namespace engine
