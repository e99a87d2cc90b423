#pragma once
// Canvas: the root of a tree of UI elements, drawn and hit-tested as one layer.
//
// A canvas sits on an object with a RectTransform. In screen-space modes it
// owns that RectTransform's placement: its size is the reference resolution
// (canvas units) and it is centred on the screen and scaled by scaleFactor,
// the largest scale that fits the screen (letterboxed). So world space of an
// overlay canvas is screen pixels. A world-space canvas keeps the placement
// its builder gave it and is seen through Camera::main().
//
// Draw and hit-test order: canvases by sortingOrder, then in scene order
// (loaded scenes in order, then the persistent scene, depth first); within a
// canvas, depth first in sibling order, later over earlier. A canvas nested in
// another belongs to the outer one unless it sets overrideSorting, in which
// case it is a layer of its own with its own sortingOrder.
#include <functional>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases only
    Vec2 referenceResolution{540, 960};

    float scaleFactor() const;  // screen pixels per canvas unit
    bool isRootCanvas() const;
    bool isLayer() const { return isRootCanvas() || overrideSorting; }
    RectTransform* rectTransform() const;

    // Canvas units (origin at the canvas's lower-left corner) <-> screen pixels.
    Vec2 ScreenToCanvasPoint(Vec2 screenPoint) const;
    Vec2 CanvasToScreenPoint(Vec2 canvasPoint) const;

    // Places the root RectTransform for the current Screen size (screen-space modes).
    void Fit();
    static void FitAll();

    // Layers (root canvases and override-sorting canvases) that are active and
    // enabled, in draw order: bottom first.
    static std::vector<Canvas*> SortedLayers();
    // This layer's active objects in draw order, depth first, skipping nested
    // layers (they are visited as layers of their own).
    void ForEachInDrawOrder(const std::function<void(GameObject&)>& visit) const;

    // The nearest enabled Canvas on the object or above it.
    static Canvas* Of(const GameObject& object);
    // The layer (see isLayer) the object draws in.
    static Canvas* LayerOf(const GameObject& object);

    void Awake() override { Fit(); }
    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }
};

}  // namespace engine
