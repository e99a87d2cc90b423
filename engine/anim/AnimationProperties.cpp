/*
 * Maps property names to small sets of functions that test for, read and write one float on a
 * GameObject. Factory functions build a set for a given axis, field or colour channel, and
 * Properties collects them in a table that Register and Find share. Entries backed by a component
 * look it up on each call instead of keeping a pointer, so components added or removed later are
 * noticed. Without the component, reading gives 0 and writing does nothing.
 */
#include "engine/anim/AnimationProperties.hpp"

#include <map>

#include "engine/core/GameObject.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace engine {
namespace {

using Registry = std::map<std::string, AnimationProperty, std::less<>>;

// Serves the transform properties, whose accessors use transform() without a test.
bool Always(const GameObject&) {
    return true;
}

AnimationProperty LocalPosition(int axis) {
    return {Always,
            [axis](const GameObject& o) {
                Vec3 p = o.transform().localPosition();
                return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
            },
            [axis](GameObject& o, float v) {
                // Reads the whole vector first so that writing one axis keeps the other two, then
                // hands it to the setter.
                Vec3 p = o.transform().localPosition();
                (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
                o.transform().SetLocalPosition(p);
            }};
}

// Axis 0, 1 or 2 drives one component; a negative axis drives x and y together and leaves z alone.
// With axis -1, writing 5 to (1, 2, 3) gives (5, 5, 3), and reading returns x.
AnimationProperty LocalScale(int axis) {
    return {Always,
            [axis](const GameObject& o) {
                Vec3 s = o.transform().localScale();
                return axis == 1 ? s.y : axis == 2 ? s.z : s.x;
            },
            [axis](GameObject& o, float v) {
                Vec3 s = o.transform().localScale();
                if (axis < 0)
                    s.x = s.y = v;
                else
                    (axis == 0 ? s.x : axis == 1 ? s.y : s.z) = v;
                o.transform().SetLocalScale(s);
            }};
}

AnimationProperty LocalRotation() {
    return {Always, [](const GameObject& o) { return o.transform().localRotation(); },
            [](GameObject& o, float v) { o.transform().SetLocalRotation(v); }};
}

// The pointer to member lets one factory serve both anchoredPosition and sizeDelta. Axis 0 means
// x, any other value y. The write goes straight into the component's field.
AnimationProperty RectVector(Vec2 RectTransform::*field, int axis) {
    return {[](const GameObject& o) { return o.GetComponent<RectTransform>() != nullptr; },
            [field, axis](const GameObject& o) {
                auto* rt = o.GetComponent<RectTransform>();
                return rt ? (axis == 0 ? (rt->*field).x : (rt->*field).y) : 0.f;
            },
            [field, axis](GameObject& o, float v) {
                if (auto* rt = o.GetComponent<RectTransform>())
                    (axis == 0 ? (rt->*field).x : (rt->*field).y) = v;
            }};
}

// Points at the component's live colour, so the same helper serves reading, writing and the
// support test. A Graphic wins over a SpriteRenderer. Use the pointer at once and don't keep it,
// since it is tied to the component.
Color* ColorOf(const GameObject& o) {
    if (auto* g = o.GetComponent<Graphic>()) return &g->color;
    if (auto* s = o.GetComponent<SpriteRenderer>()) return &s->color;
    return nullptr;
}

AnimationProperty ColorChannel(float Color::*channel) {
    return {[](const GameObject& o) { return ColorOf(o) != nullptr; },
            [channel](const GameObject& o) {
                auto* c = ColorOf(o);
                return c ? c->*channel : 0.f;
            },
            [channel](GameObject& o, float v) {
                if (auto* c = ColorOf(o)) c->*channel = v;
            }};
}

// Reading and writing choose their target in the same order, so a value written is the one read
// back. The choice is made per call: once a CanvasGroup is added, it takes over and the colour's
// own alpha stays as it was.
AnimationProperty Alpha() {
    return {[](const GameObject& o) {
                return o.GetComponent<CanvasGroup>() != nullptr || ColorOf(o) != nullptr;
            },
            [](const GameObject& o) {
                if (auto* g = o.GetComponent<CanvasGroup>()) return g->alpha;
                auto* c = ColorOf(o);
                return c ? c->a : 0.f;
            },
            [](GameObject& o, float v) {
                if (auto* g = o.GetComponent<CanvasGroup>())
                    g->alpha = v;
                else if (auto* c = ColorOf(o))
                    c->a = v;
            }};
}

AnimationProperty FillAmount() {
    return {[](const GameObject& o) { return o.GetComponent<Image>() != nullptr; },
            [](const GameObject& o) {
                auto* i = o.GetComponent<Image>();
                return i ? i->fillAmount : 0.f;
            },
            [](GameObject& o, float v) {
                if (auto* i = o.GetComponent<Image>()) i->fillAmount = v;
            }};
}

// The table is filled by the static's initializer, before the first caller gets it. A Register
// call for a built-in name therefore replaces that entry and can't be overwritten by the defaults
// later.
Registry& Properties() {
    static Registry registry = [] {
        Registry r;
        r["localPosition.x"] = LocalPosition(0);
        r["localPosition.y"] = LocalPosition(1);
        r["localPosition.z"] = LocalPosition(2);
        r["localScale.x"] = LocalScale(0);
        r["localScale.y"] = LocalScale(1);
        r["localScale.z"] = LocalScale(2);
        r["localScale"] = LocalScale(-1);
        r["localRotation.z"] = LocalRotation();
        r["localEulerAngles.z"] = LocalRotation();
        r["rotation"] = LocalRotation();
        r["anchoredPosition.x"] = RectVector(&RectTransform::anchoredPosition, 0);
        r["anchoredPosition.y"] = RectVector(&RectTransform::anchoredPosition, 1);
        r["sizeDelta.x"] = RectVector(&RectTransform::sizeDelta, 0);
        r["sizeDelta.y"] = RectVector(&RectTransform::sizeDelta, 1);
        r["color.r"] = ColorChannel(&Color::r);
        r["color.g"] = ColorChannel(&Color::g);
        r["color.b"] = ColorChannel(&Color::b);
        r["color.a"] = ColorChannel(&Color::a);
        r["alpha"] = Alpha();
        r["fillAmount"] = FillAmount();
        return r;
    }();
    return registry;
}

}  // namespace

// An existing entry of the same name is replaced in place.
void AnimationProperties::Register(std::string name, AnimationProperty property) {
    Properties()[std::move(name)] = std::move(property);
}

// The transparent std::less<> lets the map be searched with a string_view without building a
// string. Map nodes don't move, so the returned pointer stays valid while other names are
// registered; registering the same name again changes the functions behind it.
const AnimationProperty* AnimationProperties::Find(std::string_view name) {
    auto& r = Properties();
    auto it = r.find(name);
    return it == r.end() ? nullptr : &it->second;
}

}  // namespace engine
