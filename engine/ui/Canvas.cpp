/*
 * Fits screen-space canvases to the current Screen size, converts between canvas units and pixels,
 * and settles which canvas an object belongs to and in what order canvases are drawn. Fit takes
 * its scale from scaleFactor, which climbs to the root canvas, so a nested canvas shares its
 * root's scale. SortedLayers collects the layers bottom first, and ForEachInDrawOrder then walks
 * the objects of one layer. Of and LayerOf go the other way, climbing from an object to its
 * canvas.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/ui/Screen.hpp"

namespace engine {

RectTransform* Canvas::rectTransform() const {
    return gameObject().TransformAs<RectTransform>();
}

// Only enabled canvases above count, so disabling the outer canvas makes a nested one a root.
bool Canvas::isRootCanvas() const {
    for (GameObject* o = gameObject().parent(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

float Canvas::scaleFactor() const {
    if (!isRootCanvas()) {
        // Starts at the parent, because Of on this object could return this canvas and recurse
        // without end.
        if (auto* outer = Of(*gameObject().parent())) return outer->scaleFactor();
    }
    if (renderMode == RenderMode::WorldSpace) return transform().lossyScale().x;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // The smaller ratio keeps the whole canvas on screen: 540x960 on a 1080x1200 screen gives
    // min(2, 1.25) = 1.25, so it covers 675x1200 pixels.
    return std::min(Screen::width() / referenceResolution.x,
                    Screen::height() / referenceResolution.y);
}

void Canvas::Fit() {
    if (renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
    auto* rt = rectTransform();
    if (!rt) {
        Log::Warning("Canvas '" + name() + "' needs a RectTransform");
        return;
    }
    float s = scaleFactor();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = referenceResolution;
    rt->SetLocalRotation(0);
    rt->SetLocalScale({s, s, 1});
    rt->SetPosition({Screen::width() / 2.f, Screen::height() / 2.f, 0});
}

void Canvas::FitAll() {
    for (auto* canvas : FindObjectsOfType<Canvas>(true)) canvas->Fit();
}

Vec2 Canvas::ScreenToCanvasPoint(Vec2 screenPoint) const {
    auto* rt = rectTransform();
    if (!rt) return screenPoint;
    Rect r = rt->rect();
    return rt->ScreenToLocalPoint(screenPoint) - Vec2{r.x, r.y};
}

Vec2 Canvas::CanvasToScreenPoint(Vec2 canvasPoint) const {
    auto* rt = rectTransform();
    if (!rt) return canvasPoint;
    Rect r = rt->rect();
    return rt->LocalToScreenPoint(canvasPoint + Vec2{r.x, r.y});
}

std::vector<Canvas*> Canvas::SortedLayers() {
    std::vector<Canvas*> layers;
    for (auto* root : AllRootObjects())
        root->ForEach(
            [&](GameObject& o) {
                if (o.IsDestroyed()) return;
                for (auto* c : o.GetComponents<Canvas>())
                    if (c->isActiveAndEnabled() && c->isLayer()) {
                        layers.push_back(c);
                        // One entry per object, even if several of its canvases qualify, so its
                        // subtree is not walked twice.
                        break;
                    }
            },
            false);
    // A stable sort keeps layers of equal sortingOrder in the scene order they were collected in.
    std::stable_sort(layers.begin(), layers.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return layers;
}

namespace {
void VisitDrawOrder(GameObject& o, const std::function<void(GameObject&)>& visit) {
    if (!o.activeInHierarchy() || o.IsDestroyed()) return;
    visit(o);
    if (o.children().empty()) return;
    // The copy lets visit change the child list during the loop; the pointers are raw, so visit
    // must not free a child still to come.
    std::vector<GameObject*> children;
    for (auto& child : o.children()) children.push_back(child.get());
    for (auto* child : children) {
        // A nested canvas that is disabled hides its subtree; one with its own
        // sorting is drawn as a layer of its own.
        if (auto* c = child->GetComponent<Canvas>(); c && (!c->enabled() || c->overrideSorting))
            continue;
        VisitDrawOrder(*child, visit);
    }
}
}  // namespace

void Canvas::ForEachInDrawOrder(const std::function<void(GameObject&)>& visit) const {
    VisitDrawOrder(gameObject(), visit);
}

Canvas* Canvas::Of(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        for (auto* c : o->GetComponents<Canvas>())
            if (c->enabled()) return c;
    return nullptr;
}

Canvas* Canvas::LayerOf(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        for (auto* c : o->GetComponents<Canvas>())
            if (c->enabled() && c->isLayer()) return c;
    return nullptr;
}

}  // namespace engine
