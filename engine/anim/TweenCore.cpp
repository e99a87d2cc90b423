/*
 * Advances tweens through time and plays sequences as nested timelines. A frame step enters at
 * Advance, which spends the delay and hands a new position to MoveTo; that starts the tween up if
 * needed, calls Render, stores the new state and then runs callbacks. A plain tween's Render turns
 * the position into a loop and an eased progress for Apply, while a sequence's Render walks its
 * items and drives children through SeqGoto, back into their own MoveTo. Callbacks may kill the
 * tween, so killed is tested again after they run.
 */
#include "engine/anim/TweenCore.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

namespace engine {
namespace detail {

namespace {
constexpr double kInfinite = std::numeric_limits<double>::infinity();

void Fire(const std::function<void()>& fn) {
    if (fn) {
        // Killing the tween from inside the callback clears the stored function as well; the copy
        // keeps the running one and its captures alive.
        auto copy = fn;  // the callback may replace itself
        copy();
    }
}
}  // namespace

TweenCore::TweenCore() : createdFrame(Time::FrameCount()) {}

void TweenCore::SetTarget(Object* object) {
    target = Ref<Object>(object);
    hasTarget = object != nullptr;
    targetId = object ? object->InstanceId() : 0;
    targetObjectId = 0;
    if (auto* component = dynamic_cast<Component*>(object))
        targetObjectId = component->gameObject().InstanceId();
}

double TweenCore::Total() const {
    if (loops < 0) return kInfinite;
    return std::max(0.f, duration) * std::max(1, loops);
}

float TweenCore::Eased(float t) const {
    return customEase ? customEase(t) : EaseValue(ease, t);
}

void TweenCore::Advance(double dt) {
    if (killed || !playing) return;
    dt *= timeScale;
    if (!backwards) {
        if (complete) return FinishForward();
        if (delayElapsed < delay) {
            delayElapsed += dt;
            if (delayElapsed < delay) return;
            // Time left over after the delay goes into the animation. With a delay of 0.5, 0.4
            // already spent and a step of 0.3, the tween moves 0.2 in this same step.
            dt = delayElapsed - delay;
            delayElapsed = delay;
        }
        MoveTo(position + dt, true, true, true);
        // Callbacks run by MoveTo may have killed, rewound or reversed the tween, so its state is
        // read again before it is finished.
        if (!killed && complete && !backwards) FinishForward();
    } else {
        if (position <= 0) {
            playing = false;
            return;
        }
        MoveTo(position - dt, true, true, false);
        if (!killed && backwards && playing && position <= 0) {
            playing = false;
            Fire(onRewind);
        }
    }
}

// Ends a completed tween by killing it or, without auto-kill, by stopping it. SeqGoto goes
// straight to MoveTo and never comes here, so a child that reaches its end stays alive for the
// sequence's next loop or for playing backwards.
void TweenCore::FinishForward() {
    if (killed || !complete) return;
    if (autoKill) {
        Kill(false);
    } else if (playing) {
        playing = false;
        Fire(onPause);
    }
}

// The single path by which position changes. fireInner is passed to Render for a sequence's items,
// fireOwn controls this tween's own callbacks, and forward settles the zero-length case, where the
// position alone can't tell start from end.
void TweenCore::MoveTo(double to, bool fireInner, bool fireOwn, bool forward) {
    if (killed) return;
    const double total = Total();
    to = std::clamp(to, 0.0, total);
    if (!startedUp) {
        startedUp = true;
        Startup();
    }
    if (fireOwn && !startFired) {
        startFired = true;
        Fire(onStart);
        if (killed) return;
        Fire(onPlay);
        if (killed) return;
    }
    const double from = position;
    Render(from, to, fireInner, forward);
    if (killed) return;
    position = to;

    int loopsDone = 0;
    if (duration > 0)
        loopsDone = static_cast<int>(std::floor(to / duration));
    else
        loopsDone = forward ? std::max(1, loops) : 0;
    if (loops >= 0) loopsDone = std::min(loopsDone, std::max(1, loops));
    // A step across several loops reports once: from 0.5 to 3.2 with 1 s loops, completedLoops
    // goes from 0 to 3 and onStepComplete runs one time. Moving backwards lowers the count and
    // reports nothing.
    const bool stepped = loopsDone > completedLoops;
    completedLoops = loopsDone;
    // For zero length, to >= total holds in both directions, so only a forward move counts as
    // reaching the end.
    const bool atEnd = std::isfinite(total) && to >= total && (duration > 0 || forward);
    const bool justCompleted = atEnd && !complete;
    complete = atEnd;

    if (!fireOwn) return;
    Fire(onUpdate);
    if (killed) return;
    if (stepped) Fire(onStepComplete);
    if (killed) return;
    // complete is tested again because onUpdate or onStepComplete may have rewound the tween.
    if (justCompleted && complete) Fire(onComplete);
}

void TweenCore::Render(double /*oldPos*/, double newPos, bool /*fire*/, bool forward) {
    if (duration <= 0) {
        Apply(Eased(forward ? 1.f : 0.f), forward ? std::max(1, loops) - 1 : 0);
        return;
    }
    int loop = static_cast<int>(std::floor(newPos / duration));
    // The exact end belongs to the last loop, not to one after it. With 3 loops of 2 s at position
    // 6, floor gives 3, the cap gives 2, and t is (6 - 4) / 2 = 1 instead of 0.
    if (loops >= 0) loop = std::min(loop, std::max(1, loops) - 1);
    loop = std::max(loop, 0);
    float t = static_cast<float>((newPos - loop * double(duration)) / duration);
    // Odd yoyo loops are mirrored before easing, so the way back retraces the same curve: t = 0.25
    // becomes 0.75.
    if (loopType == LoopType::Yoyo && (loop & 1)) t = 1 - t;
    Apply(Eased(std::clamp(t, 0.f, 1.f)), loop);
}

// q counts from the item's start and includes the child's delay. Inside the delay an unstarted
// child is left alone, so its Startup doesn't run early; a child already started is going back and
// is held at 0.
void TweenCore::SeqGoto(double q, bool fire, bool forward) {
    double p = q - delay;
    if (p < 0) {
        if (!startedUp) return;
        p = 0;
    }
    MoveTo(p, fire, fire, forward);
}

void TweenCore::Play() {
    if (killed || IsNested() || playing) return;
    if (!backwards && complete) return;
    if (backwards && position <= 0) return;
    playing = true;
    // Before the first MoveTo with callbacks, onPlay is left to MoveTo, which runs it right after
    // onStart.
    if (startFired) Fire(onPlay);
}

void TweenCore::Pause() {
    if (killed || IsNested() || !playing) return;
    playing = false;
    Fire(onPause);
}

// Returns to the start without the usual callbacks and leaves the tween stopped and facing
// forwards. A tween that never started up is not moved, since MoveTo would start it. onRewind runs
// only if there was progress, or delay time being reset, to undo.
void TweenCore::Rewind(bool includeDelay, bool fireRewind) {
    if (killed) return;
    const bool moved = position > 0 || (includeDelay && delayElapsed > 0);
    if (startedUp) MoveTo(0, false, false, false);
    if (killed) return;
    complete = false;
    completedLoops = 0;
    if (includeDelay) delayElapsed = 0;
    playing = false;
    backwards = false;
    if (fireRewind && moved) Fire(onRewind);
}

void TweenCore::CompleteNow(bool withCallbacks) {
    if (killed || IsNested() || !std::isfinite(Total())) return;
    // The delay counts as spent, so a tween that is kept alive and played later doesn't wait
    // again.
    delayElapsed = delay;
    backwards = false;
    MoveTo(Total(), withCallbacks, true, true);
    if (!killed && complete) FinishForward();
}

void TweenCore::Goto(double to, bool andPlay) {
    if (killed || IsNested()) return;
    delayElapsed = delay;
    MoveTo(to, false, false, to >= position);
    if (killed) return;
    if (andPlay) {
        // Clearing the flag first lets Play() run in full even if the tween was playing. At the
        // end in its current direction, Play() refuses and the tween stays stopped.
        playing = false;
        Play();
    } else {
        playing = false;
    }
}

void TweenCore::Kill(bool completeFirst) {
    if (killed) return;
    if (completeFirst && std::isfinite(Total()) && !complete) {
        delayElapsed = delay;
        backwards = false;
        MoveTo(Total(), false, true, true);
        if (killed) return;
    }
    // onKill is taken out before KillQuietly clears the callbacks, and runs last, when the tween
    // already counts as killed and a nested Kill returns at once.
    auto last = std::move(onKill);
    KillQuietly();
    Fire(last);
}

void TweenCore::KillQuietly() {
    if (killed) return;
    // Set before anything else, so that calls coming back to this tween during teardown do
    // nothing.
    killed = true;
    playing = false;
    ClearCallbacks();
    OnKilled();
}

void TweenCore::ClearCallbacks() {
    onStart = onPlay = onPause = onUpdate = onStepComplete = onComplete = onKill = onRewind =
        nullptr;
    customEase = nullptr;
}

bool SequenceCore::CanAdd(const char* what) const {
    if (killed) return false;
    if (startedUp) {
        Log::Warning(fmt::format("Sequence: {} after it started is ignored", what));
        return false;
    }
    return true;
}

bool SequenceCore::Add(std::shared_ptr<TweenCore> child, double at) {
    if (!child || !CanAdd("adding a tween")) return false;
    bool cycle = false;
    // Walks up from this sequence through its parents, so neither the sequence itself nor one that
    // contains it can become its child.
    for (TweenCore* p = this; p; p = p->parent)
        if (p == child.get()) cycle = true;
    if (cycle || child->parent || child->killed || child->startedUp) {
        Log::Warning("Sequence: a tween that is running, killed or already placed can't be added");
        return false;
    }
    if (child->loops < 0) {
        Log::Warning("Sequence: a tween looping forever plays once inside a sequence");
        child->loops = 1;
    }
    child->parent = this;
    // Play and Pause ignore nested tweens, so a pause made before adding could not be lifted
    // later.
    child->playing = true;
    Insert({at, std::move(child), nullptr});
    lastStart = at;
    return true;
}

bool SequenceCore::Prepend(std::shared_ptr<TweenCore> child) {
    if (!child || !CanAdd("prepending")) return false;
    // Measured before Add, which cuts an endless child down to one loop; its shift is therefore
    // one delay plus one duration. Prepending 0.5 s moves items at 0 and 1 to 0.5 and 1.5.
    double shift = child->loops < 0 ? child->delay + child->duration : child->Span();
    auto keep = items_;
    for (auto& item : items_) item.start += shift;
    minDuration_ += shift;
    // Items are shifted before Add has accepted the child, so a refusal has to restore both the
    // items and minDuration_.
    if (!Add(child, 0)) {
        items_ = std::move(keep);
        minDuration_ -= shift;
        return false;
    }
    return true;
}

bool SequenceCore::AddCallback(std::function<void()> callback, double at) {
    if (!callback || !CanAdd("adding a callback")) return false;
    Insert({at, nullptr, std::move(callback)});
    // End() measures only tweens, so a callback's time is kept in minDuration_ to let the timeline
    // reach it.
    minDuration_ = std::max(minDuration_, at);
    lastStart = at;
    return true;
}

void SequenceCore::AddInterval(double seconds) {
    if (!CanAdd("adding an interval")) return;
    // Read before the interval is added, so a following Join starts together with the interval.
    // With an end of 2 and 1 s added, lastStart is 2 and the new end is 3.
    lastStart = End();
    minDuration_ = End() + std::max(0.0, seconds);
    RecomputeDuration();
}

double SequenceCore::End() const {
    double end = minDuration_;
    for (auto& item : items_)
        if (item.tween) end = std::max(end, item.start + item.tween->Span());
    return end;
}

void SequenceCore::Insert(Item item) {
    // upper_bound places an item after those with the same start, so items at equal times keep the
    // order they were added in.
    auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                               [](double t, const Item& i) { return t < i.start; });
    items_.insert(at, std::move(item));
    RecomputeDuration();
}

void SequenceCore::RecomputeDuration() {
    duration = static_cast<float>(End());
}

void SequenceCore::ForEachTween(const std::function<void(TweenCore&)>& visit) {
    visit(*this);
    for (auto& item : items_)
        if (item.tween) item.tween->ForEachTween(visit);
}

void SequenceCore::Startup() {
    // Delays and loop counts of children can still change through their handles after they are
    // added, so the length is measured again here.
    RecomputeDuration();
    renderedLoop_ = 0;
    renderedLocal_ = 0;
    fresh_ = true;
}

void SequenceCore::OnKilled() {
    for (auto& item : items_)
        if (item.tween) item.tween->KillQuietly();
}

void SequenceCore::Render(double /*oldPos*/, double newPos, bool fire, bool forward) {
    const double d = duration;
    if (d <= 0) {
        if (forward && fresh_) RenderLocal(0, 0, true, fire);
        if (!forward && !fresh_) RenderLocal(0, 0, false, fire);
        fresh_ = !forward;
        return;
    }
    const bool yoyo = loopType == LoopType::Yoyo;
    // Odd yoyo loops run from d down to 0: with d = 4, local time 1 maps to 3.
    auto mapped = [&](int loop, double local) { return yoyo && (loop & 1) ? d - local : local; };
    int targetLoop = static_cast<int>(std::floor(newPos / d));
    if (loops >= 0) targetLoop = std::min(targetLoop, std::max(1, loops) - 1);
    targetLoop = std::max(targetLoop, 0);
    const double local = std::clamp(newPos - targetLoop * d, 0.0, d);

    // Each loop passed over is played to its end so its callbacks aren't lost. Without yoyo the
    // items then jump silently back to 0, and fresh_ lets callbacks at 0 run again. With d = 1,
    // going from 0.5 to 2.25 plays to 1, 0 to 1, then 0 to 0.25.
    while (renderedLoop_ < targetLoop && !killed) {
        GoLocal(mapped(renderedLoop_, d), fire);
        ++renderedLoop_;
        if (!yoyo) {
            RenderLocal(renderedLocal_, 0, false, false);
            renderedLocal_ = 0;
            fresh_ = true;
        }
    }
    while (renderedLoop_ > targetLoop && !killed) {
        GoLocal(mapped(renderedLoop_, 0), fire);
        --renderedLoop_;
        if (!yoyo) {
            RenderLocal(renderedLocal_, d, false, false);
            renderedLocal_ = d;
            fresh_ = false;
        }
    }
    if (!killed) GoLocal(mapped(targetLoop, local), fire);
}

void SequenceCore::GoLocal(double local, bool fire) {
    const double d = duration;
    double eased = local;
    if (ease != Ease::Linear || customEase)
        eased = std::clamp(static_cast<double>(Eased(static_cast<float>(local / d))) * d, 0.0, d);
    RenderLocal(renderedLocal_, eased, fresh_ && eased >= renderedLocal_, fire);
    renderedLocal_ = eased;
}

void SequenceCore::RenderLocal(double from, double to, bool inclusiveFrom, bool fire) {
    if (!fire) return RenderSpan(from, to, inclusiveFrom, false);
    // A long step is walked from one item boundary to the next, so callbacks
    // and children's ends come in timeline order however far a frame jumps.
    const bool forward = to >= from;
    std::vector<double> stops;
    auto add = [&](double t) {
        if (forward ? (t > from && t < to) : (t < from && t > to)) stops.push_back(t);
    };
    for (auto& item : items_) {
        add(item.start);
        if (item.tween) add(item.start + item.tween->Span());
    }
    if (stops.empty()) return RenderSpan(from, to, inclusiveFrom, true);
    if (forward)
        std::sort(stops.begin(), stops.end());
    else
        std::sort(stops.begin(), stops.end(), std::greater<>());
    // Items often share a boundary; duplicates are dropped so that no empty span is walked.
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    stops.push_back(to);
    double at = from;
    bool inclusive = inclusiveFrom;
    for (double stop : stops) {
        RenderSpan(at, stop, inclusive, true);
        if (killed) return;
        at = stop;
        // Each stop was already covered as the end of the previous span; including it again would
        // run its callback twice.
        inclusive = false;
    }
}

void SequenceCore::RenderSpan(double from, double to, bool inclusiveFrom, bool fire) {
    const bool forward = to >= from;
    // Items can't change once the sequence started, so callbacks can't disturb this walk.
    const auto& items = items_;
    auto visit = [&](const Item& item) {
        if (killed) return false;
        if (item.callback) {
            double t = item.start;
            // A span excludes its start and includes its end, in both directions. Going 1.5 to 2
            // runs a callback at 2, and 2 to 2.5 doesn't repeat it; inclusiveFrom is the exception
            // that lets callbacks at the very start run.
            bool met = forward ? ((t > from || (inclusiveFrom && t == from)) && t <= to)
                               : (t < from && t >= to);
            if (met && fire) item.callback();
            return !killed;
        }
        TweenCore& child = *item.tween;
        if (child.killed) return true;
        if (!child.TargetAlive()) {
            child.KillQuietly();
            return true;
        }
        double s = item.start, e = item.start + child.Span();
        // A child counts as touched even when the span jumps right over it, and the clamp then
        // leaves it at its end. For a child from 1 to 2 and a span from 0.5 to 3, it goes to local
        // time 1.
        bool touched = forward ? (s <= to && (e > from || (inclusiveFrom && e == from)))
                               : (s < from && e >= to);
        if (touched) child.SeqGoto(std::clamp(to - s, 0.0, e - s), fire, forward);
        return !killed;
    };
    if (forward) {
        for (auto& item : items)
            if (!visit(item)) break;
        fresh_ = false;
    } else {
        // Reverse order lets the earlier tween write last, so its start value wins when two
        // children drive the same thing.
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (!visit(*it)) break;
        if (to <= 0) fresh_ = true;
    }
}

}  // namespace detail

}  // namespace engine
