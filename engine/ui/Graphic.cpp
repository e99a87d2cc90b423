/*
 * Gives drawn UI elements their faded colour, hit test and clip rectangle, all worked out from the
 * object's ancestors at each call. Raycast and ScreenClipRect both climb from the parent and heed
 * only enabled Masks on objects with a RectTransform, so a Mask does not affect a graphic on its
 * own object. Nothing is cached, so changes above the object show at the next call.
 */
#include "engine/ui/Graphic.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Mask.hpp"

namespace engine {

RectTransform& Graphic::rectTransform() const {
    return dynamic_cast<RectTransform&>(transform());
}

void Graphic::Awake() {
    if (!dynamic_cast<RectTransform*>(&transform()))
        Log::Error("UI element '" + gameObject().Path() +
                   "' has no RectTransform; make it with GameObject::CreateWith<RectTransform>");
}

Canvas* Graphic::canvas() const {
    return Canvas::Of(gameObject());
}

Color Graphic::EffectiveColor() const {
    Color c = color;
    c.a *= CanvasGroup::EffectiveAlpha(gameObject());
    return c;
}

bool Graphic::Raycast(Vec2 screenPoint) const {
    // Unlike rectTransform(), which throws, a missing RectTransform here simply means no hit.
    auto* rt = gameObject().TransformAs<RectTransform>();
    if (!rt || !rt->ContainsScreenPoint(screenPoint)) return false;
    for (const GameObject* o = gameObject().parent(); o; o = o->parent())
        if (auto* mask = o->GetComponent<Mask>(); mask && mask->enabled())
            if (auto* mrt = o->TransformAs<RectTransform>();
                mrt && !mrt->ContainsScreenPoint(screenPoint))
                return false;
    return CanvasGroup::AllowsRaycasts(gameObject());
}

bool Graphic::ScreenClipRect(Rect& clip) const {
    bool clipped = false;
    for (const GameObject* o = gameObject().parent(); o; o = o->parent()) {
        auto* mask = o->GetComponent<Mask>();
        auto* mrt = dynamic_cast<RectTransform*>(&o->transform());
        if (!mask || !mask->enabled() || !mrt) continue;
        Rect r = mrt->ScreenRect();
        // The first mask sets clip and later ones shrink it; with no mask, clip keeps the caller's
        // value.
        if (!clipped) {
            clip = r;
            clipped = true;
            continue;
        }
        float x0 = std::max(clip.x, r.x), y0 = std::max(clip.y, r.y);
        float x1 = std::min(clip.xMax(), r.xMax()), y1 = std::min(clip.yMax(), r.yMax());
        // Masks that do not overlap give zero size, not a negative one: x spans 0..100 and
        // 150..200 give max(0, 100 - 150) = 0.
        clip = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
    return clipped;
}

}  // namespace engine
