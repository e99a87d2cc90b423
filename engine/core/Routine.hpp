#pragma once
// Routine: a frame-stepped C++20 coroutine, and the awaitables it may wait on.
//
// StartRoutine runs the routine at once, inside the call, up to its first
// wait; later steps resume in the frame's routine pass (EndOfFrame waits in the
// end-of-frame pass). `co_await child` runs the child at once and resumes the
// parent in the same step the child ends. A routine started for a component
// stops when that component's object is deactivated or destroyed, or when its
// handle is stopped; stopping destroys the coroutine frame (locals included),
// never while it is executing. Take coroutine parameters by value and never
// capture in a coroutine lambda: the frame outlives the caller's scope.
//
// Awaitables: NextFrame, EndOfFrame, WaitSeconds (game time, scaled by
// timeScale), WaitRealtime (real time), WaitUntil (checked in each routine
// pass), and a nested Routine. Anything else waits by returning a WaitUntil.
//
// g++ 12 may destroy a class temporary made inside a co_await expression
// twice. So a lambda written in the expression captures only pointers,
// references and plain values (`[this]`, `[&flag]`, `[raw]`); anything that
// owns memory (shared_ptr, string, vector) goes into a named local first:
//   auto ready = [op] { return op->isDone; };  co_await WaitUntil{ready};
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;

struct NextFrame {};
struct EndOfFrame {};
struct WaitSeconds {
    double seconds;
};
struct WaitRealtime {
    double seconds;
};
// A heap value whose ownership passes to the first Take(). Trivially
// destructible on purpose: g++ 12 may destroy a co_await operand twice, so
// an awaitable made in the co_await expression must own nothing itself; the
// routine that awaits it takes the value. Never taken, it leaks.
template <class T>
class Handover {
public:
    explicit Handover(T* value) : value_(value) {}
    std::unique_ptr<T> Take() const { return std::unique_ptr<T>(std::exchange(value_, nullptr)); }

private:
    mutable T* value_;
};

// Waits, checked in each routine pass, until the predicate reads `ReadyWhen`.
template <bool ReadyWhen>
class WaitCondition {
public:
    static constexpr bool kReadyWhen = ReadyWhen;
    template <class F>
    WaitCondition(F&& predicate)
        : predicate_(new std::function<bool()>(std::forward<F>(predicate))) {}
    std::unique_ptr<std::function<bool()>> Take() const { return predicate_.Take(); }

private:
    Handover<std::function<bool()>> predicate_;
};
using WaitUntil = WaitCondition<true>;
using WaitWhile = WaitCondition<false>;

namespace detail {
struct RoutineState;
}

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool IsValid() const { return static_cast<bool>(handle_); }
    bool IsDone() const { return !handle_ || handle_.done(); }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

struct Routine::promise_type {
    detail::RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct WaitAwaiter {
        promise_type* promise;
        bool await_ready() noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) noexcept {}
        void await_resume() noexcept {}
    };
    struct ChildAwaiter {
        Routine child;
        promise_type* parent;
        bool await_ready() noexcept { return child.IsDone(); }
        std::coroutine_handle<> await_suspend(Handle) noexcept;
        void await_resume() noexcept {}
    };

    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(EndOfFrame);
    WaitAwaiter await_transform(WaitSeconds wait);
    WaitAwaiter await_transform(WaitRealtime wait);
    template <bool ReadyWhen>
    WaitAwaiter await_transform(const WaitCondition<ReadyWhen>& wait) {
        return AwaitPredicate(wait.Take(), ReadyWhen);
    }
    ChildAwaiter await_transform(Routine child) { return ChildAwaiter{std::move(child), this}; }

private:
    WaitAwaiter AwaitPredicate(std::unique_ptr<std::function<bool()>> predicate, bool readyWhen);
};

// Stops a running routine; reads as not running once it ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    void Stop();
    explicit operator bool() const { return IsRunning(); }

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
    std::weak_ptr<detail::RoutineState> state_;
};

// The frame's routine passes. Component::StartRoutine goes through here; a
// routine with no owner runs until it ends or is stopped.
class RoutineScheduler {
public:
    static RoutineHandle Start(Routine routine, Component* owner = nullptr);
    static void StopOwnedBy(const Component* owner);
    static void StopAll();
    static void RunUpdatePass();
    static void RunEndOfFramePass();
    static size_t RunningCount();
};

inline RoutineHandle StartRoutine(Routine routine) {
    return RoutineScheduler::Start(std::move(routine));
}

}  // namespace engine
