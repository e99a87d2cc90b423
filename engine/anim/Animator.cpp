/*
 * Runs a state machine whose parameters are stored as floats whatever their type. Advance is the
 * path of a frame: it enters the default state if none is current, moves time, samples the clip
 * and fires its events, then picks at most one transition, clears its triggers and calls Enter.
 * Enter and Rebind raise generation_, so code that has just run callbacks can tell whether the
 * state was changed under it. States and transitions are held by unique_ptr, which keeps the
 * references handed out valid as more are added.
 */
#include "engine/anim/Animator.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationLoop.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

namespace engine {
namespace {

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace

// Adding a name again replaces its type and default and resets its current value.
void Animator::AddParameter(std::string name, AnimatorParameterType type, float defaultValue) {
    parameters_[std::move(name)] = {type, defaultValue, defaultValue};
}

// Lookup for the setters: the name must exist and its type must match, otherwise it warns with the
// given action and returns null.
Animator::Parameter* Animator::Param(std::string_view name, AnimatorParameterType type,
                                     const char* action) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) {
        Log::Warning(fmt::format("Animator on \"{}\": {} of unknown parameter \"{}\"",
                                 gameObject().Path(), action, name));
        return nullptr;
    }
    if (it->second.type != type) {
        Log::Warning(fmt::format("Animator on \"{}\": {} of \"{}\", which is a {}",
                                 gameObject().Path(), action, name, TypeName(it->second.type)));
        return nullptr;
    }
    return &it->second;
}

// Lookup for the getters and Applies: silent, and without a type check, so GetFloat on an Int
// parameter returns its number.
const Animator::Parameter* Animator::Param(std::string_view name) const {
    auto it = parameters_.find(name);
    return it == parameters_.end() ? nullptr : &it->second;
}

void Animator::SetTrigger(std::string_view name) {
    if (auto* p = Param(name, AnimatorParameterType::Trigger, "SetTrigger")) p->value = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = Param(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->value = 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = Param(name, AnimatorParameterType::Bool, "SetBool")) p->value = value ? 1.f : 0.f;
}
bool Animator::GetBool(std::string_view name) const {
    auto* p = Param(name);
    return p && p->value != 0;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (auto* p = Param(name, AnimatorParameterType::Int, "SetInteger"))
        p->value = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
    auto* p = Param(name);
    // Rounds to the nearest integer rather than truncating, which matters when the parameter holds
    // a fraction: 2.6 reads as 3.
    return p ? static_cast<int>(std::lround(p->value)) : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = Param(name, AnimatorParameterType::Float, "SetFloat")) p->value = value;
}
float Animator::GetFloat(std::string_view name) const {
    auto* p = Param(name);
    return p ? p->value : 0.f;
}

AnimatorState& Animator::AddState(std::string name, float length, bool loop) {
    // A known name is updated in place, so its speed, clip, handlers and the transitions that name
    // it stay.
    if (auto* existing = GetState(name)) {
        existing->length = length;
        existing->loop = loop;
        return *existing;
    }
    auto state = std::make_unique<AnimatorState>();
    state->name = std::move(name);
    state->length = length;
    state->loop = loop;
    states_.push_back(std::move(state));
    if (!default_) default_ = states_.back().get();
    return *states_.back();
}

AnimatorState& Animator::AddState(std::string name, std::shared_ptr<AnimationClip> clip,
                                  bool loop) {
    // Copied once into the state's length, so the two may differ later; Enter and Advance scale
    // between them. A null clip gives length 0.
    float length = clip ? clip->length() : 0;
    AnimatorState& state = AddState(std::move(name), length, loop);
    state.clip = std::move(clip);
    return state;
}

AnimatorTransition& Animator::AddTransition(std::string_view from, std::string_view to,
                                            std::vector<AnimatorCondition> conditions,
                                            bool hasExitTime, float exitTime) {
    auto t = std::make_unique<AnimatorTransition>();
    // Endpoints are kept as names and the target is looked up when the transition fires, so
    // transitions may be added before their states.
    t->from = std::string(from);
    t->to = std::string(to);
    t->conditions = std::move(conditions);
    t->hasExitTime = hasExitTime;
    t->exitTime = exitTime;
    if (!hasExitTime && t->conditions.empty())
        Log::Warning(fmt::format("Animator: transition {} -> {} has no condition and no exit time",
                                 from, to));
    transitions_.push_back(std::move(t));
    return *transitions_.back();
}

void Animator::SetDefaultState(std::string_view name) {
    if (auto* s = GetState(name))
        default_ = s;
    else
        Log::Warning(fmt::format("Animator: no state \"{}\" to make the default", name));
}

AnimatorState* Animator::GetState(std::string_view name) {
    for (auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

void Animator::Play(std::string_view name, float normalizedTime) {
    AnimatorState* state = GetState(name);
    if (!state) {
        Log::Warning(
            fmt::format("Animator on \"{}\": no state \"{}\" to play", gameObject().Path(), name));
        return;
    }
    Enter(*state, normalizedTime);
}

// The queries below call this too, so merely asking for the state's name can enter the default
// state and run its onEnter.
void Animator::EnsureState() {
    if (!current_ && default_) Enter(*default_, 0);
}

const std::string& Animator::GetCurrentStateName() {
    static const std::string none;
    EnsureState();
    return current_ ? current_->name : none;
}

bool Animator::IsInState(std::string_view name) {
    EnsureState();
    return current_ && current_->name == name;
}

// Not wrapped for looping states: 5 seconds into a 2-second state gives 2.5, which Applies needs
// to count passes. A state without length reads 0 at its start and 1 after it.
float Animator::NormalizedAt(float time) const {
    if (!current_) return 0;
    if (current_->length > 0) return time / current_->length;
    return time > 0 ? 1.f : 0.f;
}

float Animator::normalizedTime() {
    EnsureState();
    return NormalizedAt(time_);
}

AnimatorStateInfo Animator::GetCurrentStateInfo() {
    EnsureState();
    if (!current_) return {};
    return {current_->name, current_->length, NormalizedAt(time_), current_->speed, current_->loop};
}

// Drops the current state without running onExit. The default is entered by the next EnsureState,
// and the raised generation_ makes an Advance in progress stop.
void Animator::Rebind() {
    for (auto& [name, p] : parameters_) p.value = p.defaultValue;
    current_ = nullptr;
    time_ = 0;
    ++generation_;
    binding_.Unbind();
}

void Animator::Enter(AnimatorState& state, float normalizedTime) {
    AnimatorState* old = current_;
    ++generation_;
    const uint64_t generation = generation_;
    if (old) {
        // current_ still names the old state while onExit runs. If a handler calls Play or Rebind,
        // generation_ moves on and this older request is dropped.
        old->onExit.Invoke();
        if (generation_ != generation) return;  // the exit handler moved on already
    }
    current_ = &state;
    time_ = normalizedTime * state.length;
    // Entering at the very start lets the first FireEvents include its lower edge, so an event at
    // time 0 isn't missed.
    includeFrom_ = normalizedTime == 0;
    // Advance adds no time during this frame, so the state begins at the requested position.
    enteredFrame_ = Time::FrameCount();
    if (state.clip) {
        binding_.Bind(gameObject(), state.clip);
        float clipLength = state.clip->length();
        // Normalized time is scaled by the clip's own length: 0.5 in a 4-second state with a
        // 2-second clip samples the clip at 1 second.
        float clipTime = state.length > 0 ? normalizedTime * clipLength : 0;
        binding_.Sample(WrapClipTime(state.loop ? WrapMode::Loop : WrapMode::ClampForever,
                                     clipLength, clipTime));
    } else {
        binding_.Unbind();
    }
    // Runs last, when time and binding are in place, because a handler may itself change the
    // state.
    state.onEnter.Invoke();
}

bool Animator::Applies(AnimatorTransition& t, float fromN, float toN) {
    if (!t.hasExitTime && t.conditions.empty()) return false;
    if (t.hasExitTime) {
        // A state that doesn't loop passes once the exit time is reached and goes on passing, so
        // conditions may come true later.
        if (!current_->loop) {
            if (toN < t.exitTime) return false;
        } else if (t.exitTime <= 1) {
            // Some pass e + k (k = 0, 1, ...) of the exit fraction lies in (fromN, toN].
            double k = std::max(0.0, std::floor(double(fromN) - t.exitTime) + 1);
            // k picks the first pass whose exit point lies beyond fromN. For exit time 0.75 and a
            // step from 1.6 to 1.8, k is 1 and 1.75 is inside; from 1.8 to 2.1, k is 2 and 2.75 is
            // not yet reached.
            if (t.exitTime + k > toN) return false;
        } else if (!(fromN < t.exitTime && t.exitTime <= toN)) {
            // Above 1, the exit time counts from entry and is crossed once: 2.5 passes in the step
            // from 2.4 to 2.6 and not in later loops.
            return false;
        }
    }
    for (auto& c : t.conditions) {
        const Parameter* p = Param(c.parameter);
        if (!p) {
            // Applies runs again frame after frame, so the flag limits this to one message per
            // transition.
            if (!t.warned)
                Log::Warning(
                    fmt::format("Animator on \"{}\": transition {} -> {} tests unknown "
                                "parameter \"{}\"",
                                gameObject().Path(), t.from, t.to, c.parameter));
            t.warned = true;
            return false;
        }
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                holds = p->value != 0;
                break;
            case AnimatorConditionMode::IfNot:
                holds = p->value == 0;
                break;
            case AnimatorConditionMode::Greater:
                holds = p->value > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = p->value < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // Exact float comparison; suited to Int parameters with whole thresholds.
                holds = p->value == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                holds = p->value != c.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::Advance(float dt) {
    EnsureState();
    if (!current_) return;
    // Zero in the frame the state was entered. Transitions are still tested below, so a condition
    // can move the machine on without time passing.
    const float step = enteredFrame_ == Time::FrameCount() ? 0 : dt * speed * current_->speed;
    const float from = time_;
    const float to = time_ + step;
    time_ = to;

    // With no step the pose is already in place, since Enter sampled it.
    if (current_->clip && step != 0) {
        const WrapMode mode = current_->loop ? WrapMode::Loop : WrapMode::ClampForever;
        const float clipLength = current_->clip->length();
        // Converts state seconds to clip seconds: a 2-second clip in a 4-second state gives 0.5,
        // so state time 3 samples the clip at 1.5.
        const float scale = current_->length > 0 ? clipLength / current_->length : 1;
        const uint64_t generation = generation_;
        // Copied and cleared before events fire, because an event handler may enter a state and
        // set the flag anew.
        const bool includeFrom = includeFrom_;
        includeFrom_ = false;
        // Sampled before the events, so their handlers see this frame's pose.
        binding_.Sample(WrapClipTime(mode, clipLength, to * scale));
        binding_.FireEvents(mode, from * scale, to * scale, includeFrom,
                            [this, generation] { return generation_ == generation; });
        // An event handler changed the state; from and to belong to the old one, so no transition
        // is tested against them.
        if (generation_ != generation || !current_) return;
    }

    const float fromN = NormalizedAt(from), toN = NormalizedAt(to);
    AnimatorTransition* chosen = nullptr;
    for (auto& t : transitions_)
        if (t->from == AnyState && (t->to != current_->name || t->canTransitionToSelf) &&
            Applies(*t, fromN, toN)) {
            chosen = t.get();
            break;
        }
    if (!chosen)
        for (auto& t : transitions_)
            if (t->from == current_->name && Applies(*t, fromN, toN)) {
                chosen = t.get();
                break;
            }
    if (!chosen) return;
    // Looked up before the triggers are cleared, so an unknown target leaves them set.
    AnimatorState* target = GetState(chosen->to);
    if (!target) {
        if (!chosen->warned)
            Log::Warning(fmt::format("Animator on \"{}\": transition to unknown state \"{}\"",
                                     gameObject().Path(), chosen->to));
        chosen->warned = true;
        return;
    }
    // Clears just the triggers this transition names; others stay set for later. Done before
    // Enter, so a trigger set again by an onExit or onEnter handler survives.
    for (auto& c : chosen->conditions) {
        auto it = parameters_.find(c.parameter);
        if (it != parameters_.end() && it->second.type == AnimatorParameterType::Trigger)
            it->second.value = 0;
    }
    Enter(*target, 0);
}

void Animator::OnEnable() {
    AnimationLoop::Join(*this);
}

// Leaves the loop, then resets. With keepStateOnDisable the state and its time remain, and play
// resumes from there when enabled again.
void Animator::OnDisable() {
    AnimationLoop::Leave(*this);
    if (!keepStateOnDisable) Rebind();
}

}  // namespace engine
