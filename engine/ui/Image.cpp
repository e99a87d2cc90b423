/*
 * Keeps a process-wide table of sprite sizes by name, sizes images from it, and computes the world
 * bounds of sprites drawn outside the UI.
 */
#include "engine/ui/Image.hpp"

#include <algorithm>
#include <map>

namespace engine {
namespace {
// std::less<> lets find take a string_view without building a string.
std::map<std::string, Vec2, std::less<>>& Sizes() {
    static std::map<std::string, Vec2, std::less<>> sizes;
    return sizes;
}
}  // namespace

void SpriteSizes::Set(std::string sprite, Vec2 size) {
    Sizes()[std::move(sprite)] = size;
}

Vec2 SpriteSizes::Get(std::string_view sprite) {
    auto it = Sizes().find(sprite);
    return it == Sizes().end() ? Vec2{100, 100} : it->second;
}

bool SpriteSizes::Has(std::string_view sprite) {
    return Sizes().find(sprite) != Sizes().end();
}

void SpriteSizes::Clear() {
    Sizes().clear();
}

void Image::SetNativeSize() {
    auto& rt = rectTransform();
    rt.anchorMax = rt.anchorMin;
    rt.sizeDelta = SpriteSizes::Get(sprite);
}

float Image::clampedFillAmount() const {
    return Clamp01(fillAmount);
}

Rect SpriteRenderer::WorldBounds() const {
    Affine2D m = transform().LocalToWorld();
    Vec2 h = size / 2;
    Vec2 corners[4] = {m.Apply({-h.x, -h.y}), m.Apply({-h.x, h.y}), m.Apply({h.x, h.y}),
                       m.Apply({h.x, -h.y})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    // Rotation can make any corner the extreme one, so all four are compared: a 2 x 2 sprite at
    // the origin turned by 45 degrees gives about {-1.41, -1.41, 2.83, 2.83}.
    for (auto& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
