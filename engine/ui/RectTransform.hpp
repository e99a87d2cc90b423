#pragma once
// RectTransform: the Transform of a UI element, a rectangle placed relative to
// its parent's rectangle.
//
// anchorMin/anchorMax are points of the parent rectangle (0..1 on each axis);
// the element's size is the anchors' span plus sizeDelta; anchoredPosition is
// the pivot's offset from the anchor reference point (the anchors' span at the
// pivot's fraction). The local position is derived from these every time it is
// read, so a parent that resizes moves its children; SetLocalPosition writes
// anchoredPosition back. rect() is in local space relative to the pivot. A
// parent without a RectTransform counts as a zero-size rectangle at its origin.
//
// World space of an overlay canvas is screen pixels (the Canvas places and
// scales its root to make it so); for a world-space canvas, the screen
// conversions go through Camera::main(). All members are plain reads of the
// current fields: nothing is cached.
#include <array>

#include "engine/core/Transform.hpp"

namespace engine {

class Canvas;

enum class RectAxis { Horizontal = 0, Vertical = 1 };

class RectTransform : public Transform {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    Vec3 localPosition() const override;
    void SetLocalPosition(Vec3 position) override;

    Rect rect() const;  // local, relative to the pivot
    Vec2 size() const {
        Rect r = rect();  // once: each rect() walks every parent
        return {r.width, r.height};
    }
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    void SetSize(Vec2 size);  // both axes, with the current anchors
    // Edges relative to the anchors (lower-left and upper-right corners).
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 offset);
    void SetOffsetMax(Vec2 offset);
    // Anchors to the parent's corners with the given insets (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> GetWorldCorners() const;
    void GetWorldCorners(Vec3 (&corners)[4]) const;
    Rect WorldRect() const;   // axis-aligned bounds of the world corners
    Rect ScreenRect() const;  // axis-aligned bounds in screen pixels
    Vec2 ScreenCenter() const { return ScreenRect().center(); }

    // Screen pixels <-> this element's local space (relative to its pivot).
    Vec2 ScreenToLocalPoint(Vec2 screenPoint) const;
    Vec2 LocalToScreenPoint(Vec2 localPoint) const;
    bool ContainsScreenPoint(Vec2 screenPoint) const;  // exact, also when rotated

    RectTransform* parentRect() const;  // the parent's RectTransform, if it has one
    Canvas* canvas() const;             // the nearest Canvas on this object or above
    Canvas* rootCanvas() const;         // the outermost Canvas above

    // World <-> screen for this element's canvas (identity for overlay canvases).
    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 screen) const;

private:
    Rect ComputeRect() const;
    Canvas* FindRootCanvas() const;
    Vec2 AnchorReference() const;  // in the parent's local space
    Vec2 ParentSize() const;
    float z_ = 0;
};

}  // namespace engine
