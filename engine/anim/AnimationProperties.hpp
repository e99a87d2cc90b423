#pragma once
// AnimationProperties: the names a clip curve can drive ("localPosition.x",
// "anchoredPosition.y", "color.a", ...) and how each reads and writes a
// GameObject. The built-in names are registered on first use; a subsystem may
// register more (configuration: it survives Runtime::Reset).
//
// Built in: localPosition.x/y/z, localScale.x/y/z, localScale (x and y
// together), localRotation.z, localEulerAngles.z and rotation (all three the
// local z angle in degrees), anchoredPosition.x/y, sizeDelta.x/y (need a
// RectTransform), color.r/g/b/a (the first Image/Text, else a SpriteRenderer),
// alpha (a CanvasGroup, else the colour's alpha), fillAmount (an Image).
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

struct AnimationProperty {
    std::function<bool(const GameObject&)> supports;  // has what the property drives
    std::function<float(const GameObject&)> get;
    std::function<void(GameObject&, float)> set;
};

class AnimationProperties {
public:
    static void Register(std::string name, AnimationProperty property);
    static const AnimationProperty* Find(std::string_view name);
};

}  // namespace engine
