/*
 * Carries calls on tween handles through to the shared TweenCore. Queries lock the weak reference
 * and fall back to false or zero once the core is gone, while setters and controls go through
 * With, which also skips a core that is killed but still in memory. Sequence builders narrow the
 * core to a SequenceCore and pick the start time of the new item; the core itself decides whether
 * the item may be added.
 */
#include "engine/anim/Tween.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/TweenCore.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

namespace engine {

using detail::TweenCore;

bool TweenHandleBase::IsActive() const {
    auto c = core();
    return c && !c->killed;
}
bool TweenHandleBase::IsPlaying() const {
    auto c = core();
    return c && !c->killed && c->playing;
}
bool TweenHandleBase::IsComplete() const {
    auto c = core();
    return c && c->complete;
}
bool TweenHandleBase::IsBackwards() const {
    auto c = core();
    return c && c->backwards;
}
// With includeLoops, an endless tween reports infinity, because Total() does; callers that divide
// by the result have to check for that.
float TweenHandleBase::Duration(bool includeLoops) const {
    auto c = core();
    if (!c) return 0;
    return includeLoops ? static_cast<float>(c->Total()) : c->duration;
}
float TweenHandleBase::Elapsed(bool includeLoops) const {
    auto c = core();
    if (!c) return 0;
    if (includeLoops || c->duration <= 0) return static_cast<float>(c->position);
    // The subtracted loop count stops at loops - 1, so a finished tween reports a full last loop
    // instead of zero. With 3 loops of 2 s at position 6, completedLoops is 3 but only 2 loops are
    // taken off: 6 - 4 = 2.
    return static_cast<float>(c->position - std::min(c->completedLoops, std::max(0, c->loops - 1)) *
                                                double(c->duration));
}
float TweenHandleBase::ElapsedPercentage(bool includeLoops) const {
    float d = Duration(includeLoops);
    // A zero or infinite duration can't be divided by, so the result is then 1 when complete and 0
    // otherwise.
    return d > 0 && std::isfinite(d) ? Elapsed(includeLoops) / d : (IsComplete() ? 1.f : 0.f);
}
float TweenHandleBase::Delay() const {
    auto c = core();
    return c ? c->delay : 0;
}
int TweenHandleBase::CompletedLoops() const {
    auto c = core();
    return c ? c->completedLoops : 0;
}
int TweenHandleBase::Loops() const {
    auto c = core();
    return c ? c->loops : 0;
}

// The condition captures the weak reference, so waiting doesn't keep the tween alive, and an
// expired core ends the wait. A tween that loops forever never completes, so there only a kill
// ends it.
WaitUntil TweenHandleBase::WaitForCompletion() const {
    return WaitUntil{[w = core_] {
        auto c = w.lock();
        return !c || c->killed || c->complete;
    }};
}

WaitUntil TweenHandleBase::WaitForKill() const {
    return WaitUntil{[w = core_] {
        auto c = w.lock();
        return !c || c->killed;
    }};
}

// Compares which core the handles were made for, not its state, so handles to the same tween stay
// equal after it is destroyed. Two empty handles are equal too.
bool TweenHandleBase::operator==(const TweenHandleBase& other) const {
    return !core_.owner_before(other.core_) && !other.core_.owner_before(core_);
}

namespace {
template <class F>
void With(const TweenHandleBase& handle, F&& f) {
    // The local shared_ptr holds the core until f returns, so a callback that kills the tween
    // can't destroy it while one of its methods is still running.
    if (auto c = handle.core(); c && !c->killed) f(*c);
}
}  // namespace

void TweenHandleBase::DoSetEase(Ease ease) {
    With(*this, [&](TweenCore& c) {
        c.ease = ease;
        // Eased() prefers customEase whenever it is set, so it must be cleared for the enum value
        // to have an effect.
        c.customEase = nullptr;
    });
}
void TweenHandleBase::DoSetEase(EaseFunction ease) {
    With(*this, [&](TweenCore& c) { c.customEase = std::move(ease); });
}
void TweenHandleBase::DoSetDelay(float seconds) {
    With(*this, [&](TweenCore& c) { c.delay = std::max(0.f, seconds); });
}
void TweenHandleBase::DoSetLoops(int loops, LoopType type) {
    With(*this, [&](TweenCore& c) {
        // Any negative count becomes -1 (endless), or 1 inside a sequence, where an endless child
        // would leave the timeline without an end. Zero is raised to one loop.
        c.loops = loops < 0 ? (c.IsNested() ? 1 : -1) : std::max(1, loops);
        c.loopType = type;
    });
}
void TweenHandleBase::DoSetUpdate(bool realTime) {
    With(*this, [&](TweenCore& c) { c.realTime = realTime; });
}
void TweenHandleBase::DoSetAutoKill(bool autoKill) {
    With(*this, [&](TweenCore& c) { c.autoKill = autoKill; });
}
void TweenHandleBase::DoSetRelative(bool relative) {
    With(*this, [&](TweenCore& c) {
        if (!c.startedUp) c.relative = relative;
    });
}
void TweenHandleBase::DoSetTimeScale(float scale) {
    // Zero freezes the tween, since each time step is multiplied by the scale. Negative values are
    // clamped to zero; direction comes from the backwards flag alone.
    With(*this, [&](TweenCore& c) { c.timeScale = std::max(0.f, scale); });
}
void TweenHandleBase::DoSetId(std::string id) {
    With(*this, [&](TweenCore& c) { c.id = std::move(id); });
}
void TweenHandleBase::DoSetTarget(Object& target) {
    With(*this, [&](TweenCore& c) { c.SetTarget(&target); });
}
// There is one slot per event, so a new function replaces the earlier one.
void TweenHandleBase::DoCallback(TweenCallback which, std::function<void()> fn) {
    With(*this, [&](TweenCore& c) {
        switch (which) {
            case TweenCallback::Start:
                c.onStart = std::move(fn);
                break;
            case TweenCallback::Play:
                c.onPlay = std::move(fn);
                break;
            case TweenCallback::Pause:
                c.onPause = std::move(fn);
                break;
            case TweenCallback::Update:
                c.onUpdate = std::move(fn);
                break;
            case TweenCallback::StepComplete:
                c.onStepComplete = std::move(fn);
                break;
            case TweenCallback::Complete:
                c.onComplete = std::move(fn);
                break;
            case TweenCallback::Kill:
                c.onKill = std::move(fn);
                break;
            case TweenCallback::Rewind:
                c.onRewind = std::move(fn);
                break;
        }
    });
}
void TweenHandleBase::DoPlay() {
    With(*this, [](TweenCore& c) { c.Play(); });
}
void TweenHandleBase::DoPlayForward() {
    With(*this, [](TweenCore& c) {
        if (c.IsNested()) return;
        // The direction must be set before Play(), which refuses to start when nothing is left to
        // play in the current direction.
        c.backwards = false;
        c.Play();
    });
}
void TweenHandleBase::DoPlayBackwards() {
    With(*this, [](TweenCore& c) {
        if (c.IsNested()) return;
        c.backwards = true;
        c.Play();
    });
}
void TweenHandleBase::DoPause() {
    With(*this, [](TweenCore& c) { c.Pause(); });
}
void TweenHandleBase::DoTogglePause() {
    With(*this, [](TweenCore& c) { c.playing ? c.Pause() : c.Play(); });
}
void TweenHandleBase::DoRewind(bool includeDelay) {
    With(*this, [&](TweenCore& c) {
        if (!c.IsNested()) c.Rewind(includeDelay, true);
    });
}
void TweenHandleBase::DoRestart(bool includeDelay) {
    With(*this, [&](TweenCore& c) {
        if (c.IsNested()) return;
        // Rewind leaves the tween stopped and facing forwards, so Play() can start it again even
        // after it had completed. No rewind callback runs here.
        c.Rewind(includeDelay, false);
        c.Play();
    });
}
void TweenHandleBase::DoComplete(bool withCallbacks) {
    With(*this, [&](TweenCore& c) { c.CompleteNow(withCallbacks); });
}
void TweenHandleBase::DoGoto(float position, bool andPlay) {
    With(*this, [&](TweenCore& c) { c.Goto(position, andPlay); });
}
void TweenHandleBase::DoKill(bool complete) {
    With(*this, [&](TweenCore& c) { c.Kill(complete); });
}
// The value arrives as an untyped address with its type_info, and the address is valid only during
// this call. The core compares types and returns false when they don't fit.
void TweenHandleBase::DoChangeEnd(const void* value, const std::type_info& type, bool snapStart) {
    With(*this, [&](TweenCore& c) {
        if (!c.ChangeEnd(value, type, snapStart))
            Log::Warning("Tween: ChangeEndValue of another value type is ignored");
    });
}

namespace {
// Null for an expired handle or one to a plain tween, which turns the builder calls below into
// no-ops that can still be chained.
std::shared_ptr<detail::SequenceCore> SeqOf(const TweenHandleBase& h) {
    return std::dynamic_pointer_cast<detail::SequenceCore>(h.core());
}
}  // namespace

Sequence& Sequence::Append(const TweenHandleBase& tween) {
    if (auto s = SeqOf(*this)) s->Add(tween.core(), s->End());
    return *this;
}
Sequence& Sequence::Join(const TweenHandleBase& tween) {
    // lastStart is where the latest item began. Append a 1 s tween, Join a 2 s one, and both start
    // at 0; the next Append starts at 2, the later of the two ends.
    if (auto s = SeqOf(*this)) s->Add(tween.core(), s->lastStart);
    return *this;
}
Sequence& Sequence::Insert(float time, const TweenHandleBase& tween) {
    if (auto s = SeqOf(*this)) s->Add(tween.core(), std::max(0.f, time));
    return *this;
}
Sequence& Sequence::Prepend(const TweenHandleBase& tween) {
    if (auto s = SeqOf(*this)) s->Prepend(tween.core());
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (auto s = SeqOf(*this)) s->AddInterval(seconds);
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto s = SeqOf(*this)) s->AddCallback(std::move(callback), s->End());
    return *this;
}
Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (auto s = SeqOf(*this)) s->AddCallback(std::move(callback), std::max(0.f, time));
    return *this;
}
Sequence& Sequence::JoinCallback(std::function<void()> callback) {
    if (auto s = SeqOf(*this)) s->AddCallback(std::move(callback), s->lastStart);
    return *this;
}

}  // namespace engine
