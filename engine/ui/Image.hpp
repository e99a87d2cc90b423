#pragma once
// Image and SpriteRenderer: pictures named by sprite, drawn by the renderer.
// A sprite is a name (the renderer maps names to pictures); an empty name is a
// plain rectangle in the colour. SpriteSizes is the registry of native sprite
// sizes that game folders fill; it is configuration (like scene
// registrations) and survives Runtime::Reset.
//
// Image: a UI Graphic. Simple, Sliced (nine-patch) or Filled (a bar or a
// timer: fillAmount 0..1 with a horizontal, vertical or radial method).
// SpriteRenderer: a picture in world space on a plain Transform, seen by the
// camera: size in world units (before scale), drawn by sortingOrder.
#include <string>
#include <string_view>

#include "engine/ui/Graphic.hpp"

namespace engine {

class SpriteSizes {
public:
    static void Set(std::string sprite, Vec2 size);
    static Vec2 Get(std::string_view sprite);  // 100 x 100 when unknown
    static bool Has(std::string_view sprite);
    static void Clear();
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;  // clamped to 0..1 by readers
    int fillOrigin = 0;    // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0
                           // bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    bool preserveAspect = false;

    void SetNativeSize();  // sizeDelta = the sprite's native size
    float clampedFillAmount() const;
};

class SpriteRenderer : public Component {
public:
    std::string sprite;
    Color color = Color::White();
    int sortingOrder = 0;
    Vec2 size{1, 1};  // world units, before the transform's scale
    bool flipX = false;
    bool flipY = false;

    // Axis-aligned bounds in world space (transform scale and rotation applied).
    Rect WorldBounds() const;
};

}  // namespace engine
