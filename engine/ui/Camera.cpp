/*
 * Converts points between world, viewport and screen space, with viewport space as the middle step
 * both ways. The view rectangle is computed afresh from the position, orthographicSize and Screen,
 * so a move or resize needs no refresh. It is axis-aligned: the camera's rotation plays no part.
 */
#include "engine/ui/Camera.hpp"

#include "engine/ui/Screen.hpp"

namespace engine {

Camera* Camera::main() {
    Camera* first = nullptr;
    for (auto* camera : FindObjectsOfType<Camera>()) {
        if (!camera->isActiveAndEnabled()) continue;
        if (camera->gameObject().CompareTag("MainCamera")) return camera;
        // Only remembered, as a tagged camera may still follow.
        if (!first) first = camera;
    }
    return first;
}

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

// With size 5 on a 1920x1080 screen, hh is 5 and hw about 8.89, so a camera at the origin shows
// about 17.78 by 10 units from (-8.89, -5).
Rect Camera::ViewWorldRect() const {
    Vec3 c = transform().position();
    float hh = orthographicSize, hw = orthographicSize * aspect();
    return {c.x - hw, c.y - hh, 2 * hw, 2 * hh};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Rect view = ViewWorldRect();
    float z = world.z - transform().position().z;
    // An orthographicSize of 0 would otherwise divide by zero.
    if (view.width == 0 || view.height == 0) return {0, 0, z};
    return {(world.x - view.x) / view.width, (world.y - view.y) / view.height, z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    Rect view = ViewWorldRect();
    return {view.x + viewport.x * view.width, view.y + viewport.y * view.height,
            transform().position().z + viewport.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
    return {screen.x / Screen::width(), screen.y / Screen::height(), screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
    return {viewport.x * Screen::width(), viewport.y * Screen::height(), viewport.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

}  // namespace engine
