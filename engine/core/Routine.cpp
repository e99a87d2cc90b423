/*
 * Steps coroutines frame by frame from one shared list. Starting a routine runs it to its first
 * wait, which records a phase, a readiness test and the innermost suspended coroutine in the
 * routine's state. A later pass of that phase runs the test and resumes that coroutine, which
 * hands control to its parent when it ends. Stopping during a step only marks the state; the
 * frames are destroyed once the step returns.
 */
#include "engine/core/Routine.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

namespace engine {
namespace detail {

enum class Phase { Update, EndOfFrame };

// One started routine with its nested children: top owns the outermost frame, while leaf is the
// coroutine to resume next, perhaps a child. owner is only compared, never followed; ownerRef
// tells whether the component still exists, and hasOwner tells a lost owner from none.
struct RoutineState {
    Routine top;
    std::coroutine_handle<> leaf;
    Phase phase = Phase::Update;
    std::function<bool()> ready;
    bool hasOwner = false;
    const Component* owner = nullptr;
    Ref<Component> ownerRef;
    bool done = false;
    bool stopped = false;
    bool running = false;
};

}  // namespace detail

namespace {

using detail::Phase;
using detail::RoutineState;

std::vector<std::shared_ptr<RoutineState>>& Running() {
    static std::vector<std::shared_ptr<RoutineState>> routines;
    return routines;
}

// Does nothing during a step, since an executing frame can't be destroyed; Resume calls again
// afterwards. Moving top out first means a repeated call, even from a destructor in the frame,
// destroys nothing twice.
void Release(RoutineState& state) {
    if (state.running) return;
    Routine frame = std::move(state.top);  // destroys the coroutine frames, children included
    state.ready = nullptr;
    state.leaf = {};
}

// Passes under way: while one walks its snapshot, finished routines stay in
// the list (which owns them), so the snapshot needs no owners of its own.
int passesRunning = 0;

void Compact() {
    if (passesRunning > 0) return;
    std::erase_if(Running(), [](const auto& s) { return (s->done || s->stopped) && !s->running; });
}

void Resume(RoutineState* state) {
    state->running = true;
    state->leaf.resume();
    state->running = false;
    if (state->done || state->stopped) Release(*state);
}

// Walks a snapshot, so a routine started during the pass waits for a later one, and each routine
// takes at most one step here.
void RunPass(Phase phase) {
    std::vector<RoutineState*> snapshot;
    snapshot.reserve(Running().size());
    for (auto& state : Running()) snapshot.push_back(state.get());
    {
        struct PassScope {
            PassScope() { ++passesRunning; }
            ~PassScope() { --passesRunning; }
        } pass;
        for (auto* state : snapshot) {
            if (state->done || state->stopped || state->running) continue;
            // Checked before the phase, so either pass frees a routine whose owner is gone.
            if (state->hasOwner && !state->ownerRef) {
                state->stopped = true;
                Release(*state);
                continue;
            }
            if (state->phase != phase) continue;
            if (state->ready && !state->ready()) continue;
            Resume(state);
        }
    }
    Compact();
}

}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// Hands control straight to the parent within the same step. A stopped routine, including one
// whose child threw, returns to Resume instead, which frees the chain. Only the outermost
// coroutine, having no continuation, marks the routine done.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& promise = h.promise();
    if (promise.continuation && promise.state && !promise.state->stopped) {
        promise.state->leaf = promise.continuation;
        return promise.continuation;
    }
    if (promise.state && !promise.continuation) promise.state->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
    // Ends the whole chain: the parent isn't resumed, so it can't catch what a child throws.
    if (state) state->stopped = true;
}

namespace {
Routine::promise_type::WaitAwaiter Wait(Routine::promise_type* promise, Phase phase,
                                        std::function<bool()> ready) {
    if (promise->state) {
        promise->state->phase = phase;
        promise->state->ready = std::move(ready);
        promise->state->leaf = Routine::Handle::from_promise(*promise);
    }
    return {promise};
}
}  // namespace

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    // Awaited at frame count 10, it is ready from 11, so a wait begun before this frame's routine
    // pass outlasts that pass.
    auto target = Time::FrameCount() + 1;
    return Wait(this, Phase::Update, [target] { return Time::FrameCount() >= target; });
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(EndOfFrame) {
    return Wait(this, Phase::EndOfFrame, nullptr);
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitSeconds wait) {
    double target = Time::GameTime() + wait.seconds;
    // The frame test makes a wait of zero or negative seconds last until a later frame. At game
    // time 12.0, waiting 0.5 gives the target 12.5.
    auto frame = Time::FrameCount();
    return Wait(this, Phase::Update, [target, frame] {
        return Time::FrameCount() > frame && Time::GameTime() >= target;
    });
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitRealtime wait) {
    double target = Time::RealTime() + wait.seconds;
    auto frame = Time::FrameCount();
    return Wait(this, Phase::Update, [target, frame] {
        return Time::FrameCount() > frame && Time::RealTime() >= target;
    });
}

Routine::promise_type::WaitAwaiter Routine::promise_type::AwaitPredicate(
    std::unique_ptr<std::function<bool()>> owned, bool readyWhen) {
    // std::function needs a copyable callable, so the lambda shares the predicate instead of
    // holding the unique_ptr. An empty predicate counts as ready.
    std::shared_ptr<std::function<bool()>> predicate = std::move(owned);
    return Wait(this, Phase::Update, [predicate, readyWhen] {
        return !predicate || !*predicate || (*predicate)() == readyWhen;
    });
}

// Runs the child at once on the parent's state, so its waits drive the same routine. If the
// routine was stopped earlier in this step, the child never runs.
std::coroutine_handle<> Routine::promise_type::ChildAwaiter::await_suspend(Handle) noexcept {
    auto& childPromise = child.handle_.promise();
    childPromise.state = parent->state;
    childPromise.continuation = Handle::from_promise(*parent);
    if (!parent->state || parent->state->stopped) return std::noop_coroutine();
    parent->state->leaf = child.handle_;
    return child.handle_;
}

bool RoutineHandle::IsRunning() const {
    auto state = state_.lock();
    return state && !state->done && !state->stopped;
}

void RoutineHandle::Stop() {
    auto state = state_.lock();
    if (!state || state->done || state->stopped) return;
    state->stopped = true;
    Release(*state);
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    if (!routine.IsValid() || routine.IsDone()) return {};
    if (owner && (owner->IsDestroyed() || !owner->gameObject().activeInHierarchy())) {
        Log::Warning("Routine couldn't be started because the game object '" + owner->name() +
                     "' is inactive");
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->hasOwner = owner != nullptr;
    state->owner = owner;
    state->ownerRef = Ref<Component>(owner);
    state->leaf = routine.handle_;
    routine.handle_.promise().state = state.get();
    state->top = std::move(routine);
    Running().push_back(state);
    RoutineHandle handle{state};
    // The routine may end in this first step; the handle then already reads as not running.
    Resume(state.get());
    return handle;
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
    for (auto& state : Running()) {
        if (state->hasOwner && state->owner == owner && !state->done && !state->stopped) {
            state->stopped = true;
            Release(*state);
        }
    }
}

void RoutineScheduler::StopAll() {
    // The copy shares ownership, so the states outlive any change to the list while frame
    // destructors run.
    auto all = Running();
    for (auto& state : all) {
        state->stopped = true;
        Release(*state);
    }
    Compact();
}

void RoutineScheduler::RunUpdatePass() {
    RunPass(Phase::Update);
}
void RoutineScheduler::RunEndOfFramePass() {
    RunPass(Phase::EndOfFrame);
}

size_t RoutineScheduler::RunningCount() {
    return std::count_if(Running().begin(), Running().end(),
                         [](const auto& s) { return !s->done && !s->stopped; });
}

}  // namespace engine
