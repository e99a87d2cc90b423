#pragma once
// AnimationClip: keyframe curves on named properties of an object and its
// children, and events at times that call a named message on the animated
// object. Clips are built in code and shared (std::shared_ptr) by the players
// that play them (Animation, Animator).
//
// Curves: SetCurve(relativePath, property, curve); the path is "" for the
// object itself or "Child/Grandchild" below it, the property one of
// AnimationProperties' names. Events: AddEvent(time, method) calls
// GameObject::SendMessage(method) on the animated object when the playhead
// passes that time; a handler reads the event's parameters through
// AnimationEvent::current(). An event nobody handles logs a warning.
//
// ClipBinding is the clip bound to one object tree, as a player holds it: it
// resolves the curves' targets once, samples them, and fires the events met
// between two playhead times under a wrap mode, each once per pass (also when
// one frame jumps past several, in time order, once per loop of a looping
// clip, and backwards when the clip plays backwards).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.hpp"
#include "engine/core/Object.hpp"

namespace engine {

class GameObject;
struct AnimationProperty;

enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;

    // The event whose message is being delivered (nullptr outside a delivery).
    static const AnimationEvent* current();
};

struct ClipCurve {
    std::string path;
    std::string property;
    AnimationCurve curve;
};

class AnimationClip {
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string clipName, WrapMode mode = WrapMode::Default)
        : name(std::move(clipName)), wrapMode(mode) {}

    std::string name;
    WrapMode wrapMode = WrapMode::Default;

    // Replaces the curve of the same path and property; an unknown property
    // is refused with a warning.
    void SetCurve(std::string relativePath, std::string property, AnimationCurve curve);
    const AnimationCurve* GetCurve(std::string_view relativePath, std::string_view property) const;
    void ClearCurves();
    void AddEvent(float time, std::string functionName);
    void AddEvent(AnimationEvent event);
    void ClearEvents();

    const std::vector<ClipCurve>& curves() const { return curves_; }
    const std::vector<AnimationEvent>& events() const { return events_; }  // by time

    // The last key or event time, unless set.
    float length() const;
    void SetLength(float seconds) { length_ = seconds; }

    // Applies every curve at `time` to `root` and its children, once.
    void SampleAnimation(GameObject& root, float time) const;

    uint64_t version() const { return version_; }  // changes with every edit

private:
    std::vector<ClipCurve> curves_;
    std::vector<AnimationEvent> events_;
    float length_ = -1;
    uint64_t version_ = 0;
};

// Clip-local time for a playhead time under a wrap mode.
float WrapClipTime(WrapMode mode, float length, float time);

class ClipBinding {
public:
    void Bind(GameObject& root, std::shared_ptr<const AnimationClip> clip);
    void Unbind();
    const AnimationClip* clip() const { return clip_.get(); }

    // Applies the curves at clip-local time (rebinds first if the clip changed).
    void Sample(float localTime);
    // Fires the events the playhead meets going from `from` to `to` (playhead
    // times, wrapped by `mode`); `from` itself counts only when
    // `includeFrom`. Stops early when `keepGoing` turns false after an event.
    void FireEvents(WrapMode mode, float from, float to, bool includeFrom,
                    const std::function<bool()>& keepGoing);

private:
    struct Target {
        Ref<GameObject> object;
        const AnimationProperty* property;
        const AnimationCurve* curve;
    };
    void Resolve();

    Ref<GameObject> root_;
    std::shared_ptr<const AnimationClip> clip_;
    uint64_t boundVersion_ = 0;
    std::vector<Target> targets_;
};

// Delivers one clip event to `object`, warning when no component handles it.
void DispatchAnimationEvent(GameObject& object, const AnimationEvent& event);

}  // namespace engine
