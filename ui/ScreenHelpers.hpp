#pragma once
// One-purpose screen components, each set up by its scene builder:
//   ButtonApearDelayer        shows `button` `delay` seconds (game time) after it starts
//   MobileVibrator            HapticFeedback(): the current activity's view performs
//                             the haptic feedback "VIRTUAL_KEY"; false when the Java
//                             side refuses (the reason is logged)
//   MultitouchEnabler         when it starts, switches multitouch input on or off
//                             (`multitouchEnabled`) and removes its own object
//   ObjectSpawner             SpawnObject(): builds `original` under `parent` (the
//                             scene root when `parent` is empty or gone)
//   ObjectDestroyer           DestroyObject(object): destroys the given object
//   TextChanger               ChangeText(text): shows the text in upper case
//   EventsInvokerOnEnableDisable   runs `onEnable` / `onDisable` with its object
//   SimpleRotator             while enabled, turns its object by −`speed` degrees a
//                             second about the axis facing the viewer
//   TimerKiller               SetTime(s): after s seconds of frame time, stops the
//                             particle effects (IParticleEffect) on its object
//   ThesesGenerator           GetRandomThesis(): shuffles `theses` with a new
//                             generator and returns the first ("" when empty)
//   ObjectScaler              SetScale(): `objectToScale` gets (xScale, yScale, zScale)
//   ToolkitClickInvoker       clickToolkit2d(): runs `click`
// Missing or destroyed targets are skipped.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Statics.hpp"

namespace engine {
class Text;
}

namespace Project::Utilities {

class ButtonApearDelayer : public engine::Component {
public:
    engine::Ref<engine::GameObject> button;
    float delay = 1;

    void Start() override;
};

class MobileVibrator : public engine::Component {
public:
    static constexpr const char* HapticConstantsClass = "android.view.HapticFeedbackConstants";
    static constexpr const char* FeedbackConstant = "VIRTUAL_KEY";

    static bool HapticFeedback();
};

class MultitouchEnabler : public engine::Component {
public:
    bool multitouchEnabled = false;

    // The input setting this component switches.
    static bool MultiTouchEnabled() { return multiTouchEnabled_; }

    void Start() override;

private:
    static inline bool multiTouchEnabled_ = true;
    static inline engine::StaticReset reset_{[] { multiTouchEnabled_ = true; }};
};

class ObjectSpawner : public engine::Component {
public:
    engine::Prefab original;
    engine::Ref<engine::Transform> parent;

    // The new object, or nullptr without a template.
    engine::GameObject* SpawnObject();
};

class ObjectDestroyer : public engine::Component {
public:
    void DestroyObject(engine::GameObject* object);
};

class TextChanger : public engine::Component {
public:
    engine::Text* label = nullptr;  // the Text on this object when not set

    void ChangeText(const std::string& text);
};

class EventsInvokerOnEnableDisable : public engine::Component {
public:
    engine::ActionList onEnable;
    engine::ActionList onDisable;

    void OnEnable() override { onEnable.Invoke(); }
    void OnDisable() override { onDisable.Invoke(); }
};

class SimpleRotator : public engine::Component {
public:
    float speed = 10;  // degrees per second

    void Update() override;
};

// A particle effect that TimerKiller can stop.
class IParticleEffect {
public:
    virtual ~IParticleEffect() = default;
    virtual void Stop() = 0;
};

class TimerKiller : public engine::Component {
public:
    void SetTime(float seconds);
    bool IsCounting() const { return counting_; }

    void Update() override;

private:
    float remaining_ = 0;
    bool counting_ = false;
};

class ThesesGenerator : public engine::Component {
public:
    std::vector<std::string> theses;

    std::string GetRandomThesis();
};

class ObjectScaler : public engine::Component {
public:
    engine::Ref<engine::Transform> objectToScale;
    float xScale = 1;
    float yScale = 1;
    float zScale = 1;

    void SetScale();
};

class ToolkitClickInvoker : public engine::Component {
public:
    engine::ActionList click;

    void clickToolkit2d() { click.Invoke(); }
};

// Upper case of the ASCII letters; other characters (and UTF-8 sequences) stay.
std::string ToUpperText(std::string text);

}  // namespace Project::Utilities
