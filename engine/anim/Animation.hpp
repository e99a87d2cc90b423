#pragma once
// Animation: the clip player. It holds named clips (AnimationClip) and plays
// them on its object: each playing state's time advances by the frame time ×
// its speed, the clip's curves are applied at that time, and its events fire
// as the playhead passes them (see ClipBinding). Clips advance in the
// animation loop on Runtime::updated, after Animators, while the component is
// enabled; time counts from the frame Play is called in.
//
// Play(name) stops the other clips and plays that one; a clip already playing
// goes on (no restart). Wrap mode: the state's, else the clip's, else this
// component's, else Once. Once stops at the end (or at 0 when playing
// backwards) with the last pose kept and its time back at 0; ClampForever
// holds the last pose and keeps playing; Loop and PingPong repeat. Setting a
// state's time applies the pose at once and fires nothing for that jump.
// `co_await animation.WaitForEnd("name")` waits until the clip stops.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.hpp"
#include "engine/core/Component.hpp"

namespace engine {

class Animation;

class AnimationState {
public:
    const std::string& name() const { return name_; }
    const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
    float length() const { return clip_ ? clip_->length() : 0; }
    bool enabled() const { return playing_; }  // playing

    float time() const { return time_; }
    void SetTime(float seconds);
    float normalizedTime() const;
    void SetNormalizedTime(float t);

    float speed = 1;
    WrapMode wrapMode = WrapMode::Default;

private:
    friend class Animation;
    Animation* owner_ = nullptr;
    std::string name_;
    std::shared_ptr<AnimationClip> clip_;
    float time_ = 0;
    bool playing_ = false;
    bool includeFrom_ = true;  // the next step also meets events at the current time
    int64_t playFrame_ = -1;
    uint64_t generation_ = 0;  // bumped by anything that moves the playhead by hand
    ClipBinding binding_;
};

class Animation : public Component {
public:
    std::shared_ptr<AnimationClip> clip;  // the default clip
    bool playAutomatically = true;        // play `clip` when the component starts or is re-enabled
    WrapMode wrapMode = WrapMode::Default;
    bool unscaledTime = false;  // real time instead of game time

    // Adds or replaces the clip under `name` (a clip without name takes it).
    AnimationState& AddClip(std::shared_ptr<AnimationClip> clip, std::string name);
    void RemoveClip(std::string_view name);
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    AnimationState* GetState(std::string_view name) const;
    AnimationState* operator[](std::string_view name) const { return GetState(name); }

    bool Play();  // the default clip
    bool Play(std::string_view name);
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);
    void Sample();  // applies the playing clips' poses now

    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;
    WaitUntil WaitForEnd(std::string name = {});  // all clips when empty

    // The loop's step (engine-internal).
    void Advance(float dt);

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    friend class AnimationState;
    void StopState(AnimationState& state);
    void SampleState(AnimationState& state);
    WrapMode EffectiveWrap(const AnimationState& state) const;

    std::vector<std::shared_ptr<AnimationState>> states_;
    bool startedOnce_ = false;
};

}  // namespace engine
