/*
 * Derives a UI element's position, size and conversions from its anchor fields and its parent's
 * rectangle. Reading a size climbs the chain of parent rectangles, since a stretched child needs
 * its parent's size first; the setters solve the same equations backwards and store the result in
 * anchoredPosition and sizeDelta. Corners go from local space through LocalToWorld to world space,
 * and from there to screen pixels as the root canvas dictates. While WorldCache is active,
 * rectangles and root canvases are obtained through it.
 */
#include "engine/ui/RectTransform.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Camera.hpp"
#include "engine/ui/Canvas.hpp"

namespace engine {
namespace {

Rect Bounds(const std::array<Vec2, 4>& points) {
    // Starting from a real point rather than zero keeps the origin out of the bounds.
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (auto& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace

RectTransform* RectTransform::parentRect() const {
    auto* p = gameObject().parent();
    return p ? p->TransformAs<RectTransform>() : nullptr;
}

Vec2 RectTransform::ParentSize() const {
    if (auto* p = parentRect()) return p->size();
    return {0, 0};
}

Vec2 RectTransform::AnchorReference() const {
    auto* p = parentRect();
    if (!p) return {0, 0};
    Rect pr = p->rect();
    // The pivot picks the point within the anchor span: anchors 0 to 1 with pivot 0.25 give 0.25,
    // which in a 200-wide parent whose rect starts at -100 is x = -50.
    Vec2 a{Lerp(anchorMin.x, anchorMax.x, pivot.x), Lerp(anchorMin.y, anchorMax.y, pivot.y)};
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

Vec3 RectTransform::localPosition() const {
    Vec2 p = AnchorReference() + anchoredPosition;
    return {p.x, p.y, z_};
}

void RectTransform::SetLocalPosition(Vec3 position) {
    // The result depends on the anchors, pivot and parent size at this moment; changing those
    // later moves the element, because only the offset is stored.
    anchoredPosition = Vec2{position.x, position.y} - AnchorReference();
    z_ = position.z;
}

Rect RectTransform::rect() const {
    if (WorldCache::Active()) {
        return WorldCache::RectOf(this, [](const void* self) {
            return static_cast<const RectTransform*>(self)->ComputeRect();
        });
    }
    return ComputeRect();
}

Rect RectTransform::ComputeRect() const {
    Vec2 parent = ParentSize();
    // With a 200-wide parent, anchors 0 to 1 and sizeDelta.x -20, the width is 180; pivot 0.5 then
    // puts the left edge at -90.
    float w = parent.x * (anchorMax.x - anchorMin.x) + sizeDelta.x;
    float h = parent.y * (anchorMax.y - anchorMin.y) + sizeDelta.y;
    return {-pivot.x * w, -pivot.y * h, w, h};
}

// Inverts ComputeRect for one axis. anchoredPosition is untouched, so the element grows or shrinks
// around its pivot.
void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    Vec2 parent = ParentSize();
    if (axis == RectAxis::Horizontal)
        sizeDelta.x = size - parent.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - parent.y * (anchorMax.y - anchorMin.y);
}

void RectTransform::SetSize(Vec2 size) {
    SetSizeWithCurrentAnchors(RectAxis::Horizontal, size.x);
    SetSizeWithCurrentAnchors(RectAxis::Vertical, size.y);
}

Vec2 RectTransform::offsetMin() const {
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::offsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x),
            anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMin(Vec2 offset) {
    // Moves the lower-left corner while the upper-right stays put. With pivot 0.5, position 0 and
    // sizeDelta 100, setting -30 gives d = 20, sizeDelta 80 and position 10, so the edges are -30
    // and 50.
    Vec2 d = offset - offsetMin();
    sizeDelta -= d;
    anchoredPosition += Vec2{d.x * (1 - pivot.x), d.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vec2 offset) {
    Vec2 d = offset - offsetMax();
    sizeDelta += d;
    anchoredPosition += Vec2{d.x * pivot.x, d.y * pivot.y};
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    SetOffsetMin({left, bottom});
    // Right and top are negated because insets point inwards, while offsets grow rightwards and
    // upwards.
    SetOffsetMax({-right, -top});
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    Affine2D m = LocalToWorld();
    return {m.Apply({r.x, r.y}), m.Apply({r.x, r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
            m.Apply({r.xMax(), r.y})};
}

void RectTransform::GetWorldCorners(Vec3 (&corners)[4]) const {
    auto c = GetWorldCorners();
    // The corners share the pivot's depth, as the 2D matrix carries none.
    float z = position().z;
    for (int i = 0; i < 4; ++i) corners[i] = {c[i].x, c[i].y, z};
}

Rect RectTransform::WorldRect() const {
    return Bounds(GetWorldCorners());
}

Rect RectTransform::ScreenRect() const {
    auto c = GetWorldCorners();
    // Corners are converted before the bounds are taken, so a rotated element gets a box larger
    // than itself.
    for (auto& p : c) p = WorldToScreen(p);
    return Bounds(c);
}

Canvas* RectTransform::canvas() const {
    return Canvas::Of(gameObject());
}

Canvas* RectTransform::rootCanvas() const {
    if (WorldCache::Active()) {
        return static_cast<Canvas*>(WorldCache::PointerOf(this, [](const void* self) -> void* {
            return static_cast<const RectTransform*>(self)->FindRootCanvas();
        }));
    }
    return FindRootCanvas();
}

// The outermost enabled canvas: the nearest rect parent's answer, when it has one.
Canvas* RectTransform::FindRootCanvas() const {
    Canvas* root = nullptr;
    if (auto* c = gameObject().GetComponent<Canvas>(); c && c->enabled()) root = c;
    for (const GameObject* o = gameObject().parent(); o; o = o->parent()) {
        if (auto* rect = o->TransformAs<RectTransform>()) {
            // The recursion covers everything further up, so the loop stops at the first rect
            // ancestor; a canvas found lower down stands only if that ancestor reports none.
            if (auto* above = rect->rootCanvas()) root = above;
            return root;
        }
        // Ancestors without a RectTransform cannot answer for themselves, so their canvas is
        // checked here; a later, higher match replaces a lower one.
        if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) root = c;
    }
    return root;
}

Vec2 RectTransform::WorldToScreen(Vec2 world) const {
    auto* root = rootCanvas();
    if (root && root->renderMode == RenderMode::WorldSpace)
        if (auto* camera = Camera::main()) return camera->WorldToScreenPoint(world).xy();
    // Also reached for a world-space canvas without a main camera, where the point passes through
    // unchanged.
    return world;
}

Vec2 RectTransform::ScreenToWorld(Vec2 screen) const {
    auto* root = rootCanvas();
    if (root && root->renderMode == RenderMode::WorldSpace)
        if (auto* camera = Camera::main()) return camera->ScreenToWorldPoint(screen).xy();
    return screen;
}

Vec2 RectTransform::ScreenToLocalPoint(Vec2 screenPoint) const {
    return InverseTransformPoint(ScreenToWorld(screenPoint));
}

Vec2 RectTransform::LocalToScreenPoint(Vec2 localPoint) const {
    return WorldToScreen(TransformPoint(localPoint));
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
    // Testing in local space excludes the empty corners that ScreenRect would include around a
    // rotated element.
    return rect().Contains(ScreenToLocalPoint(screenPoint));
}

}  // namespace engine
