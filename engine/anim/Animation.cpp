/*
 * Moves the playheads of named clip states and applies their poses through each state's
 * ClipBinding. Play starts a state and shows its pose at once; from the next frame on, Advance
 * moves the time, samples, fires the events passed and ends finished clips. Event handlers may
 * call back into this component in the middle of a step, so manual changes to a state bump its
 * generation_, and Advance drops the rest of that state's step when the number has moved.
 */
#include "engine/anim/Animation.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/anim/AnimationLoop.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

namespace engine {

// Clearing includeFrom_ keeps an event exactly at the new time from firing on the next step. On a
// stopped state only the time is stored, and a later Play starts from it.
void AnimationState::SetTime(float seconds) {
    time_ = seconds;
    includeFrom_ = false;
    ++generation_;
    if (playing_ && owner_) owner_->SampleState(*this);
}

// Not wrapped: a looping clip of length 2 at time 5 gives 2.5.
float AnimationState::normalizedTime() const {
    float l = length();
    return l > 0 ? time_ / l : 0;
}

void AnimationState::SetNormalizedTime(float t) {
    SetTime(t * length());
}

AnimationState& Animation::AddClip(std::shared_ptr<AnimationClip> newClip, std::string name) {
    if (newClip && newClip->name.empty()) newClip->name = name;
    // Replacing a clip reuses the state object, so pointers to it stay valid and its speed and
    // wrap mode carry over. Unbinding makes SampleState bind the new clip on next use.
    if (auto* existing = GetState(name)) {
        StopState(*existing);
        existing->clip_ = std::move(newClip);
        existing->binding_.Unbind();
        return *existing;
    }
    auto state = std::make_shared<AnimationState>();
    state->owner_ = this;
    state->name_ = std::move(name);
    state->clip_ = std::move(newClip);
    states_.push_back(state);
    return *state;
}

void Animation::RemoveClip(std::string_view name) {
    // Advance may still hold the state in its snapshot, so it is marked as stopped and ownerless
    // before it is erased; that ends its event delivery and makes Advance skip it.
    std::erase_if(states_, [&](const auto& s) {
        if (s->name_ != name) return false;
        ++s->generation_;
        s->playing_ = false;
        s->owner_ = nullptr;
        return true;
    });
}

AnimationState* Animation::GetState(std::string_view name) const {
    for (auto& s : states_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

bool Animation::Play() {
    if (!clip) {
        Log::Warning(
            fmt::format("Animation on \"{}\": no default clip to play", gameObject().Path()));
        return false;
    }
    std::string name = clip->name.empty() ? std::string("default") : clip->name;
    AnimationState* state = GetState(name);
    // If `clip` was swapped since the last call, the state under that name gets the new one, which
    // stops it first.
    if (!state || state->clip_ != clip) state = &AddClip(clip, name);
    return Play(name);
}

bool Animation::Play(std::string_view name) {
    AnimationState* state = GetState(name);
    if (!state || !state->clip_) {
        Log::Warning(
            fmt::format("Animation on \"{}\": no clip named \"{}\"", gameObject().Path(), name));
        return false;
    }
    for (auto& other : states_)
        if (other.get() != state && other->playing_) StopState(*other);
    AnimationLoop::Join(*this);
    // Returns before the generation changes, so a step in progress carries on undisturbed.
    if (state->playing_) return true;
    state->playing_ = true;
    state->includeFrom_ = true;
    // Advance skips a state in the frame it was started, so the first pose is not moved on by that
    // frame's time. Events at the start time wait for the first real step, through includeFrom_.
    state->playFrame_ = Time::FrameCount();
    ++state->generation_;
    state->binding_.Bind(gameObject(), state->clip_);
    SampleState(*state);
    return true;
}

// Nothing is sampled here, so the object keeps its last pose although the time returns to 0.
void Animation::StopState(AnimationState& state) {
    state.playing_ = false;
    state.time_ = 0;
    state.includeFrom_ = true;
    ++state.generation_;
}

void Animation::Stop() {
    for (auto& s : states_) StopState(*s);
}

void Animation::Stop(std::string_view name) {
    if (auto* s = GetState(name)) StopState(*s);
}

void Animation::Rewind() {
    for (auto& s : states_) Rewind(s->name_);
}

// The playing flag is untouched: a running clip shows its first pose now and meets events at 0
// again.
void Animation::Rewind(std::string_view name) {
    if (auto* s = GetState(name)) {
        s->time_ = 0;
        s->includeFrom_ = true;
        ++s->generation_;
        if (s->playing_) SampleState(*s);
    }
}

void Animation::Sample() {
    for (auto& s : states_)
        if (s->playing_) SampleState(*s);
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](auto& s) { return s->playing_; });
}

bool Animation::IsPlaying(std::string_view name) const {
    auto* s = GetState(name);
    return s && s->playing_;
}

WaitUntil Animation::WaitForEnd(std::string name) {
    // The Ref lets the wait end if the component is destroyed. A looping or ClampForever clip ends
    // it only when something stops the clip.
    return WaitUntil{[ref = Ref<Animation>(this), name] {
        Animation* a = ref.Get();
        return !a || (name.empty() ? !a->isPlaying() : !a->IsPlaying(name));
    }};
}

WrapMode Animation::EffectiveWrap(const AnimationState& state) const {
    if (state.wrapMode != WrapMode::Default) return state.wrapMode;
    if (state.clip_ && state.clip_->wrapMode != WrapMode::Default) return state.clip_->wrapMode;
    if (wrapMode != WrapMode::Default) return wrapMode;
    return WrapMode::Once;
}

void Animation::SampleState(AnimationState& state) {
    if (!state.clip_) return;
    if (!state.binding_.clip()) state.binding_.Bind(gameObject(), state.clip_);
    state.binding_.Sample(WrapClipTime(EffectiveWrap(state), state.length(), state.time_));
}

void Animation::Advance(float dt) {
    const int64_t frame = Time::FrameCount();
    // Handlers may add or remove clips, so the loop walks a copy whose shared pointers keep
    // removed states alive.
    auto snapshot = states_;
    for (auto& state : snapshot) {
        if (!state->playing_ || !state->clip_ || state->owner_ != this) continue;
        if (state->playFrame_ == frame) continue;
        const WrapMode mode = EffectiveWrap(*state);
        const float length = state->length();
        const float from = state->time_;
        float to = from + dt * state->speed;
        bool ends = false;
        // With length 1, time 0.9 and a step of 0.2, `to` is cut from 1.1 to 1, so events at 1
        // still fire before the clip ends. A speed of 0 never ends a clip.
        if (mode == WrapMode::Once && state->speed > 0 && to >= length) {
            to = length;
            ends = true;
        } else if (mode == WrapMode::Once && state->speed < 0 && to <= 0) {
            to = 0;
            ends = true;
        }
        state->time_ = to;
        const uint64_t generation = state->generation_;
        const bool includeFrom = state->includeFrom_;
        // Cleared before the handlers run, so that a Rewind or Stop inside one can set it again
        // and have it last.
        state->includeFrom_ = false;
        state->binding_.Sample(WrapClipTime(mode, length, to));
        auto* s = state.get();
        state->binding_.FireEvents(mode, from, to, includeFrom, [s, generation] {
            return s->generation_ == generation && s->playing_;
        });
        // A handler moved or stopped this state; resetting it now would overwrite what the handler
        // chose.
        if (state->generation_ != generation) continue;
        if (ends) {
            state->playing_ = false;
            state->time_ = 0;
            state->includeFrom_ = true;
        }
    }
}

void Animation::OnEnable() {
    AnimationLoop::Join(*this);
    // The first automatic play is left to Start, hence startedOnce_. If the default clip is still
    // playing it goes on from where it was, but other playing clips are stopped.
    if (startedOnce_ && playAutomatically && clip) Play();
}

void Animation::Start() {
    startedOnce_ = true;
    if (playAutomatically && clip && !isPlaying()) Play();
}

void Animation::OnDisable() {
    AnimationLoop::Leave(*this);
}

}  // namespace engine
