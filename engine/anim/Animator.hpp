#pragma once
// Animator: a state machine of named states driven by parameters (triggers,
// bools, ints, floats), built in code:
//
//   animator.AddTrigger("Go");
//   animator.AddState("Idle", 1.0f, true);
//   animator.AddState("Run", runClip);           // length from the clip
//   animator.AddTransition("Idle", "Run", {{AnimatorConditionMode::If, "Go"}});
//   animator.AddTransition("Run", "Idle", {}, true, 1.0f);  // at the end of Run
//
// Each frame (animation loop, Runtime::updated, before clip players) the
// current state's time advances by frame time × speed × the state's speed;
// then the first transition that applies fires: Any State transitions first,
// then the current state's, each in the order added. A transition applies
// when all its conditions hold and, with an exit time, once the state's
// normalized time reached it (looping states: each pass of that fraction).
// A transition with neither conditions nor exit time never fires. Firing
// consumes the triggers it tested and enters the target at normalized time 0
// at once (no blending); an Any State transition never re-enters the current
// state unless canTransitionToSelf. A state may carry a clip, sampled on this
// object with its events (see ClipBinding), and onEnter/onExit lists.
// The first state added is the default, entered on first use. When the
// component is disabled it returns to the default state with parameters at
// their defaults, unless keepStateOnDisable. Unknown parameter or state names
// log a warning and change nothing.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
// Nothing is culled on this platform; kept so scene code can state its intent.
enum class AnimatorCullingMode { AlwaysAnimate, CullUpdateTransforms, CullCompletely };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    float speed = 1;
    std::shared_ptr<AnimationClip> clip;
    ActionList onEnter;
    ActionList onExit;
};

struct AnimatorTransition {
    std::string from;  // a state name or Animator::AnyState
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalized
    bool canTransitionToSelf = false;
    bool warned = false;
};

struct AnimatorStateInfo {
    std::string name;
    float length = 0;
    float normalizedTime = 0;
    float speed = 1;
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Component {
public:
    static constexpr std::string_view AnyState = "Any State";

    float speed = 1;
    bool unscaledTime = false;  // real time instead of game time
    bool keepStateOnDisable = false;
    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;

    void AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0);
    void AddTrigger(std::string name) {
        AddParameter(std::move(name), AnimatorParameterType::Trigger);
    }
    void AddBool(std::string name, bool value = false) {
        AddParameter(std::move(name), AnimatorParameterType::Bool, value ? 1.f : 0.f);
    }
    void AddInteger(std::string name, int value = 0) {
        AddParameter(std::move(name), AnimatorParameterType::Int, static_cast<float>(value));
    }
    void AddFloat(std::string name, float value = 0) {
        AddParameter(std::move(name), AnimatorParameterType::Float, value);
    }
    bool HasParameter(std::string_view name) const { return parameters_.count(name) > 0; }

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    AnimatorState& AddState(std::string name, float length = 1, bool loop = false);
    AnimatorState& AddState(std::string name, std::shared_ptr<AnimationClip> clip,
                            bool loop = false);
    AnimatorTransition& AddTransition(std::string_view from, std::string_view to,
                                      std::vector<AnimatorCondition> conditions = {},
                                      bool hasExitTime = false, float exitTime = 1);
    void SetDefaultState(std::string_view name);
    AnimatorState* GetState(std::string_view name);

    // Enters the state now, at a normalized time.
    void Play(std::string_view state, float normalizedTime = 0);
    const std::string& GetCurrentStateName();
    bool IsInState(std::string_view name);
    float normalizedTime();
    AnimatorStateInfo GetCurrentStateInfo();
    // Back to the default state with every parameter at its default.
    void Rebind();

    // The loop's step (engine-internal).
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Parameter {
        AnimatorParameterType type;
        float value;
        float defaultValue;
    };
    Parameter* Param(std::string_view name, AnimatorParameterType type, const char* action);
    const Parameter* Param(std::string_view name) const;
    void EnsureState();
    void Enter(AnimatorState& state, float normalizedTime);
    bool Applies(AnimatorTransition& transition, float fromN, float toN);
    float NormalizedAt(float time) const;

    std::map<std::string, Parameter, std::less<>> parameters_;
    std::vector<std::unique_ptr<AnimatorState>> states_;
    std::vector<std::unique_ptr<AnimatorTransition>> transitions_;
    AnimatorState* default_ = nullptr;
    AnimatorState* current_ = nullptr;
    float time_ = 0;
    bool includeFrom_ = true;
    int64_t enteredFrame_ = -1;
    uint64_t generation_ = 0;
    ClipBinding binding_;
};

}  // namespace engine
