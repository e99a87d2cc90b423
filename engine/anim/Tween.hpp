#pragma once
// Tween and Sequence: handles to running animations of values over time,
// made by the Tweens functions (Tweens.hpp) and advanced once per frame by
// the animation loop on Runtime::updated.
//
// A handle is a weak reference: copy it freely; once the tween is killed
// (completed with auto-kill, Kill, KillAll, its target destroyed) every call
// on it does nothing and IsActive() is false. Setters return the handle for
// chaining:
//
//   Tweens::Move(transform, {0, 100}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f)
//       .OnComplete([] { ... });
//
// Defaults: ease OutQuad (Linear for sequences), one loop, auto-kill, game
// time. A tween starts on its own, counting time from the frame it was made
// in. Setters take effect before the tween starts; a tween placed in a
// Sequence is driven by it (its own Play/Pause/... do nothing then).
// `co_await tween.WaitForCompletion()` in a Routine waits until it completes
// or is killed.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/anim/AnimationCurve.hpp"
#include "engine/anim/Ease.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"

namespace engine {

class Object;

enum class LoopType { Restart, Yoyo, Incremental };

namespace detail {
class TweenCore;
}

enum class TweenCallback { Start, Play, Pause, Update, StepComplete, Complete, Kill, Rewind };

class TweenHandleBase {
public:
    bool IsActive() const;  // not killed
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsBackwards() const;
    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    float ElapsedPercentage(bool includeLoops = true) const;
    float Delay() const;
    int CompletedLoops() const;
    int Loops() const;

    WaitUntil WaitForCompletion() const;  // until complete or killed
    WaitUntil WaitForKill() const;

    bool operator==(const TweenHandleBase& other) const;
    explicit operator bool() const { return IsActive(); }

    std::shared_ptr<detail::TweenCore> core() const { return core_.lock(); }

protected:
    TweenHandleBase() = default;
    explicit TweenHandleBase(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    void DoSetEase(Ease ease);
    void DoSetEase(EaseFunction ease);
    void DoSetDelay(float seconds);
    void DoSetLoops(int loops, LoopType type);
    void DoSetUpdate(bool realTime);
    void DoSetAutoKill(bool autoKill);
    void DoSetRelative(bool relative);
    void DoSetTimeScale(float scale);
    void DoSetId(std::string id);
    void DoSetTarget(Object& target);
    void DoCallback(TweenCallback which, std::function<void()> fn);
    void DoPlay();
    void DoPlayForward();
    void DoPlayBackwards();
    void DoPause();
    void DoTogglePause();
    void DoRewind(bool includeDelay);
    void DoRestart(bool includeDelay);
    void DoComplete(bool withCallbacks);
    void DoGoto(float position, bool andPlay);
    void DoKill(bool complete);
    void DoChangeEnd(const void* value, const std::type_info& type, bool snapStart);

    std::weak_ptr<detail::TweenCore> core_;
};

template <class Self>
class TweenControls : public TweenHandleBase {
public:
    Self& SetEase(Ease ease) { return DoSetEase(ease), self(); }
    Self& SetEase(EaseFunction ease) { return DoSetEase(std::move(ease)), self(); }
    Self& SetEase(const AnimationCurve& curve) {
        return DoSetEase([curve](float t) { return curve.Evaluate(t); }), self();
    }
    Self& SetDelay(float seconds) { return DoSetDelay(seconds), self(); }
    // loops: -1 repeats forever (not inside a sequence).
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return DoSetLoops(loops, type), self();
    }
    Self& SetUpdate(bool realTime) { return DoSetUpdate(realTime), self(); }
    Self& SetAutoKill(bool autoKill = true) { return DoSetAutoKill(autoKill), self(); }
    // The end value counts from the start value (a move "by" instead of "to").
    Self& SetRelative(bool relative = true) { return DoSetRelative(relative), self(); }
    Self& SetTimeScale(float scale) { return DoSetTimeScale(scale), self(); }
    Self& SetId(std::string id) { return DoSetId(std::move(id)), self(); }
    Self& SetTarget(Object& target) { return DoSetTarget(target), self(); }

    Self& OnStart(std::function<void()> fn) { return Cb(TweenCallback::Start, fn); }
    Self& OnPlay(std::function<void()> fn) { return Cb(TweenCallback::Play, fn); }
    Self& OnPause(std::function<void()> fn) { return Cb(TweenCallback::Pause, fn); }
    Self& OnUpdate(std::function<void()> fn) { return Cb(TweenCallback::Update, fn); }
    Self& OnStepComplete(std::function<void()> fn) { return Cb(TweenCallback::StepComplete, fn); }
    Self& OnComplete(std::function<void()> fn) { return Cb(TweenCallback::Complete, fn); }
    Self& OnKill(std::function<void()> fn) { return Cb(TweenCallback::Kill, fn); }
    Self& OnRewind(std::function<void()> fn) { return Cb(TweenCallback::Rewind, fn); }

    Self& Play() { return DoPlay(), self(); }
    Self& PlayForward() { return DoPlayForward(), self(); }
    Self& PlayBackwards() { return DoPlayBackwards(), self(); }
    Self& Pause() { return DoPause(), self(); }
    Self& TogglePause() { return DoTogglePause(), self(); }
    Self& Rewind(bool includeDelay = true) { return DoRewind(includeDelay), self(); }
    Self& Restart(bool includeDelay = true) { return DoRestart(includeDelay), self(); }
    // To the end; a sequence's inner callbacks run only `withCallbacks`.
    Self& Complete(bool withCallbacks = false) { return DoComplete(withCallbacks), self(); }
    // To `position` seconds (loops included, delay skipped), without callbacks.
    Self& Goto(float position, bool andPlay = false) { return DoGoto(position, andPlay), self(); }
    void Kill(bool complete = false) { DoKill(complete); }

    // New end value for a value tween not yet started (or started: `snapStart`
    // makes the current value its new start).
    template <class T>
    Self& ChangeEndValue(T value, bool snapStart = false) {
        return DoChangeEnd(&value, typeid(T), snapStart), self();
    }

protected:
    using TweenHandleBase::TweenHandleBase;

private:
    Self& self() { return static_cast<Self&>(*this); }
    Self& Cb(TweenCallback which, std::function<void()>& fn) {
        return DoCallback(which, std::move(fn)), self();
    }
};

class Tween : public TweenControls<Tween> {
public:
    Tween() = default;
    Tween(const TweenHandleBase& other) : TweenControls(other.core()) {}  // a sequence too
    explicit Tween(std::weak_ptr<detail::TweenCore> core) : TweenControls(std::move(core)) {}
};

// A timeline of tweens, intervals and callbacks played as one tween.
// Append places after everything so far, Join at the start of the last item
// added, Insert at a time. Build it before it starts (in the frame it is made).
class Sequence : public TweenControls<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(std::weak_ptr<detail::TweenCore> core) : TweenControls(std::move(core)) {}

    Sequence& Append(const TweenHandleBase& tween);
    Sequence& Join(const TweenHandleBase& tween);
    Sequence& Insert(float time, const TweenHandleBase& tween);
    Sequence& Prepend(const TweenHandleBase& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);
    Sequence& JoinCallback(std::function<void()> callback);
};

}  // namespace engine
