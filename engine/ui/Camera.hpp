#pragma once
// Camera: the orthographic view of world space (sprites, world-space canvases)
// onto the screen. It looks at its transform's position; orthographicSize is
// half the view height in world units and the width follows the Screen's
// aspect. Screen points are pixels from the bottom-left (z passes through:
// ScreenToWorldPoint keeps the given z as distance from the camera, the other
// way z is the distance from the camera). Viewport points are 0..1.
// main() is the first active, enabled camera tagged "MainCamera", else the
// first active, enabled camera, else nullptr.
#include "engine/core/GameObject.hpp"

namespace engine {

class Camera : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor = Color::Black();
    float depth = -1;

    static Camera* main();

    float aspect() const;
    Rect ViewWorldRect() const;  // the world rectangle the camera shows

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
};

}  // namespace engine
