#pragma once
// Graphic: the base of every drawn UI element (Image, Text). It has a colour
// and may be a raycast target, which is what the EventSystem hits. A graphic
// lives on an object with a RectTransform; it hits a screen point when it is
// active and enabled, raycastTarget is set, the point lies in its rectangle
// and inside every enabled Mask above it, and no CanvasGroup above blocks
// raycasts.
#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

class Canvas;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // The object's RectTransform; it must have one (std::bad_cast otherwise, a builder fault).
    RectTransform& rectTransform() const;
    Canvas* canvas() const;
    // color with its alpha multiplied by the enclosing CanvasGroups' alpha.
    Color EffectiveColor() const;
    virtual bool Raycast(Vec2 screenPoint) const;
    // Clip rectangle in screen pixels from the Masks above (false: not clipped).
    bool ScreenClipRect(Rect& clip) const;

    void Awake() override;  // warns when the object has no RectTransform
};

}  // namespace engine
