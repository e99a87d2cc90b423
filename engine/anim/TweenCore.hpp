#pragma once
// TweenCore and SequenceCore: the state behind a Tween handle. Engine-internal
// (game code uses Tween, Sequence and Tweens); kept in a header for the
// tween kinds in Tweens.cpp.
//
// Time model: after `delay`, `position` runs from 0 to duration × loops
// (forward) or back to 0 (backwards). Loop k of a Yoyo tween runs reversed
// when k is odd; Incremental loops shift the value by one change per loop.
// Start values are read when the tween first starts (after its delay). A
// tween in a sequence is driven by the sequence's timeline, never by the
// manager, and has no delay phase of its own beyond its place in the line.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Ease.hpp"
#include "engine/anim/Tween.hpp"
#include "engine/core/Object.hpp"

namespace engine::detail {

class SequenceCore;

class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    TweenCore();
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Settings.
    float duration = 0;
    float delay = 0;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    EaseFunction customEase;
    bool realTime = false;
    bool autoKill = true;
    bool relative = false;
    float timeScale = 1;
    std::string id;
    Ref<Object> target;
    bool hasTarget = false;
    uint64_t targetId = 0;        // the target's InstanceId
    uint64_t targetObjectId = 0;  // its GameObject's InstanceId, when it is a component

    std::function<void()> onStart, onPlay, onPause, onUpdate, onStepComplete, onComplete, onKill,
        onRewind;

    // State.
    bool killed = false;
    bool playing = true;
    bool backwards = false;
    bool startedUp = false;
    bool startFired = false;
    bool complete = false;
    double delayElapsed = 0;
    double position = 0;
    int completedLoops = 0;
    int64_t createdFrame = 0;
    SequenceCore* parent = nullptr;

    void SetTarget(Object* object);
    bool TargetAlive() const { return !hasTarget || target.Get() != nullptr; }
    double Total() const;  // duration × loops (infinite for endless loops)
    double Span() const { return delay + Total(); }  // its length inside a sequence
    float Eased(float t) const;
    bool IsNested() const { return parent != nullptr; }
    virtual bool IsSequence() const { return false; }

    // The manager's per-frame step of a top-level tween.
    void Advance(double dt);
    // Moves the playhead; `fireInner` runs a sequence's callbacks and its
    // children's, `fireOwn` this tween's own callbacks.
    void MoveTo(double target, bool fireInner, bool fireOwn, bool forward);
    // A sequence sets a child to `q` seconds into its span.
    void SeqGoto(double q, bool fire, bool forward);

    void Play();
    void Pause();
    void Rewind(bool includeDelay, bool fireRewind);
    void CompleteNow(bool withCallbacks);
    void Goto(double to, bool andPlay);
    void Kill(bool completeFirst);
    void KillQuietly();  // no callbacks: target gone, kill-all, reset

    virtual bool ChangeEnd(const void* /*value*/, const std::type_info& /*type*/, bool /*snap*/) {
        return false;
    }
    // Every tween in this one (itself, and a sequence's children, nested).
    virtual void ForEachTween(const std::function<void(TweenCore&)>& visit) { visit(*this); }

protected:
    virtual void Startup() {}
    // Shows the state at `newPos` (a sequence also walks what lies between).
    virtual void Render(double oldPos, double newPos, bool fire, bool forward);
    // Simple tweens: eased progress (0..1, may overshoot) in loop `loopIndex`.
    virtual void Apply(float /*eased*/, int /*loopIndex*/) {}
    virtual void OnKilled() {}

private:
    void FinishForward();
    void ClearCallbacks();
};

class SequenceCore final : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }
    bool IsSequence() const override { return true; }

    bool Add(std::shared_ptr<TweenCore> child, double at);
    bool Prepend(std::shared_ptr<TweenCore> child);
    bool AddCallback(std::function<void()> callback, double at);
    void AddInterval(double seconds);
    double End() const;  // where Append places the next item
    double lastStart = 0;

    void ForEachTween(const std::function<void(TweenCore&)>& visit) override;

protected:
    void Startup() override;
    void Render(double oldPos, double newPos, bool fire, bool forward) override;
    void OnKilled() override;

private:
    struct Item {
        double start;
        std::shared_ptr<TweenCore> tween;  // or
        std::function<void()> callback;
    };
    bool CanAdd(const char* what) const;
    void Insert(Item item);
    void RecomputeDuration();
    void GoLocal(double local, bool fire);
    void RenderLocal(double from, double to, bool inclusiveFrom, bool fire);
    void RenderSpan(double from, double to, bool inclusiveFrom, bool fire);

    std::vector<Item> items_;
    double minDuration_ = 0;
    int renderedLoop_ = 0;
    double renderedLocal_ = 0;
    bool fresh_ = true;  // at a loop's start, its time-0 items not yet met
};

}  // namespace engine::detail
