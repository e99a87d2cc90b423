/*
 * Drives coroutine routines one frame at a time and checks what they have done between the frames.
 * The small routines at the top write into a log, a flag or a counter that the test owns and
 * passes by pointer. A test starts one through a component or through the free
 * engine::StartRoutine, advances frames with Step or RunFor, then compares the log, the flags and
 * the returned handle. A suspended frame keeps those raw pointers, so what they point to must live
 * as long as the frame may still run or be destroyed.
 */
#include <gtest/gtest.h>

#include "CoreFixture.hpp"

using engine::Component;
using engine::GameObject;
using engine::Routine;
using engine::RoutineHandle;
using Log = std::vector<std::string>;

namespace {

// Adds nothing to Component; it gives a routine an owner, whose deactivation or destruction then
// ends the routine.
struct Host : Component {};

// Two waits cut the body into three parts: "begin" is written by the start itself, "frame 1" by
// the first Step and "frame 2" by the second.
Routine Steps(Log* log) {
    log->push_back("begin");
    co_await engine::NextFrame{};
    log->push_back("frame 1");
    co_await engine::NextFrame{};
    log->push_back("frame 2");
}

Routine Child(Log* log) {
    log->push_back("child begin");
    co_await engine::NextFrame{};
    log->push_back("child end");
}

// Awaits the same child twice, so one step has to finish the first child, resume the parent and
// start the second child without losing a frame in between.
Routine Parent(Log* log) {
    log->push_back("parent begin");
    co_await Child(log);
    log->push_back("parent after child");
    co_await Child(log);
    log->push_back("parent end");
}

Routine Instant(Log* log) {
    log->push_back("instant");
    // The co_return is what makes this function a coroutine, as it has no co_await.
    co_return;
}

Routine ParentOfInstant(Log* log) {
    co_await Instant(log);
    log->push_back("parent continued");
}

Routine WaitGame(double seconds, bool* done) {
    co_await engine::WaitSeconds{seconds};
    *done = true;
}

// Differs from WaitGame in its clock alone: this wait goes on while the time scale is zero.
Routine WaitReal(double seconds, bool* done) {
    co_await engine::WaitRealtime{seconds};
    *done = true;
}

// Holds a guard whose destructor proves the frame was destroyed on stop.
struct Guard {
    // Written from the destructor, so the flag must outlive the routine frame that holds the
    // guard.
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};

// Never leaves its loop, so the guard can go only when the suspended frame itself is destroyed.
// The count rises before the wait, so starting the routine already makes it 1.
Routine Forever(bool* destroyed, int* ticks) {
    Guard guard{destroyed};
    while (true) {
        ++*ticks;
        co_await engine::NextFrame{};
    }
}

}  // namespace

TEST_F(CoreTest, RoutineRunsAtOnceUpToItsFirstWaitThenOncePerFrame) {
    Log log;
    auto& host = GameObject::Create("H").AddComponent<Host>();
    host.StartRoutine(Steps(&log));
    EXPECT_EQ(log, (Log{"begin"}));
    Step();
    EXPECT_EQ(log, (Log{"begin", "frame 1"}));
    Step();
    // The routine ended in the step before; this extra one shows that a finished routine adds
    // nothing more.
    Step();
    EXPECT_EQ(log, (Log{"begin", "frame 1", "frame 2"}));
}

TEST_F(CoreTest, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    Log log;
    auto handle = GameObject::Create("H").AddComponent<Host>().StartRoutine(Parent(&log));
    EXPECT_EQ(log, (Log{"parent begin", "child begin"}));
    Step();
    // One Step gave three entries: the first child ended, the parent went on, and the second child
    // ran up to its own wait.
    EXPECT_EQ(log, (Log{"parent begin", "child begin", "child end", "parent after child",
                        "child begin"}));
    Step();
    EXPECT_EQ(log.back(), "parent end");
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(CoreTest, ChildThatNeverWaitsContinuesTheParentInTheSameStep) {
    Log log;
    auto handle = engine::StartRoutine(ParentOfInstant(&log));
    // Checked before any Step: both routines ran to their end inside StartRoutine.
    EXPECT_EQ(log, (Log{"instant", "parent continued"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(CoreTest, GameTimeWaitsStallAtTimeScaleZeroWhileRealTimeWaitsGoOn) {
    bool game = false, real = false;
    auto& host = GameObject::Create("H").AddComponent<Host>();
    host.StartRoutine(WaitGame(1.0, &game));
    host.StartRoutine(WaitReal(1.0, &real));
    // Set after both waits have begun, so it also holds back a wait already under way. The two
    // seconds that follow count in full for the real-time wait and as nothing for the game-time
    // one.
    engine::Time::SetTimeScale(0);
    RunFor(2);
    EXPECT_FALSE(game);
    EXPECT_TRUE(real);
    engine::Time::SetTimeScale(1);
    RunFor(1.1);
    EXPECT_TRUE(game);
}

TEST_F(CoreTest, WaitSecondsResumesOnTheFrameItsTimeIsReached) {
    bool done = false;
    GameObject::Create("H").AddComponent<Host>().StartRoutine(WaitGame(0.5, &done));
    // The checks stand one 0.05 s frame to either side of the 0.5 s wait, at 0.45 and 0.55, so
    // rounding in the summed time cannot tip them.
    RunFor(0.45, 0.05);
    EXPECT_FALSE(done);
    RunFor(0.1, 0.05);
    EXPECT_TRUE(done);
}

TEST_F(CoreTest, WaitUntilEndOfFrameAndWaitWhile) {
    Log log;
    bool flag = false;
    // The pointers are parameters, not captures: a coroutine copies its parameters into its frame,
    // while captures would stay in the lambda object.
    auto routine = [](Log* log, bool* flag) -> Routine {
        co_await engine::WaitUntil{[flag] { return *flag; }};
        log->push_back("until");
        co_await engine::EndOfFrame{};
        log->push_back("end of frame");
        co_await engine::WaitWhile{[flag] { return *flag; }};
        log->push_back("while");
    };
    engine::StartRoutine(routine(&log, &flag));
    Step();
    EXPECT_TRUE(log.empty());
    flag = true;
    Step();
    // Both entries came from one Step: a wait for the end of the frame that begins during a frame
    // is over in that same frame.
    EXPECT_EQ(log, (Log{"until", "end of frame"}));
    Step();
    EXPECT_EQ(log.size(), 2u);
    flag = false;
    Step();
    EXPECT_EQ(log.back(), "while");
}

TEST_F(CoreTest, StoppingByHandleDestroysTheRoutineFrame) {
    bool destroyed = false;
    int ticks = 0;
    auto& host = GameObject::Create("H").AddComponent<Host>();
    RoutineHandle handle = host.StartRoutine(Forever(&destroyed, &ticks));
    Step();
    // One tick from the start and one from the Step.
    EXPECT_EQ(ticks, 2);
    handle.Stop();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(handle.IsRunning());
    Step();
    EXPECT_EQ(ticks, 2);
}

TEST_F(CoreTest, RoutinesStopWhenTheirObjectIsDeactivatedOrDestroyed) {
    bool destroyedA = false, destroyedB = false;
    int ticksA = 0, ticksB = 0;
    auto& a = GameObject::Create("A");
    auto& b = GameObject::Create("B");
    a.AddComponent<Host>().StartRoutine(Forever(&destroyedA, &ticksA));
    b.AddComponent<Host>().StartRoutine(Forever(&destroyedB, &ticksB));
    a.SetActive(false);
    engine::Destroy(b);
    // No Step comes between the two calls and these checks, so both frames must be destroyed
    // within SetActive and Destroy.
    EXPECT_TRUE(destroyedA);
    EXPECT_TRUE(destroyedB);
    a.SetActive(true);
    Step();
    // Activating the object again does not bring its routine back; the count stays at the one tick
    // from the start.
    EXPECT_EQ(ticksA, 1);
}

TEST_F(CoreTest, RoutineOnAnInactiveObjectIsRefused) {
    Log log;
    auto& go = GameObject::Create("A");
    auto& host = go.AddComponent<Host>();
    go.SetActive(false);
    auto handle = host.StartRoutine(Steps(&log));
    EXPECT_FALSE(handle.IsRunning());
    // A refused routine does not even run the part before its first wait.
    EXPECT_TRUE(log.empty());
}

TEST_F(CoreTest, RoutineStartedDuringAFrameWaitsForTheNextFrame) {
    Log log;
    struct Starter : Component {
        Log* log;
        bool started = false;
        void Update() override {
            if (started) return;
            started = true;
            StartRoutine(Steps(log));
        }
    };
    // The pointer has no initial value, so it must be set before the first Step runs Update.
    GameObject::Create("S").AddComponent<Starter>().log = &log;
    Step();
    // The routine began inside Update and is not resumed again later in that same frame.
    EXPECT_EQ(log, (Log{"begin"}));
    Step();
    EXPECT_EQ(log, (Log{"begin", "frame 1"}));
}

TEST_F(CoreTest, RoutineThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
    Log log;
    auto routine = [](GameObject* self, Log* log) -> Routine {
        log->push_back("before");
        self->SetActive(false);
        log->push_back("after");
        co_await engine::NextFrame{};
        log->push_back("never");
    };
    auto& go = GameObject::Create("A");
    go.AddComponent<Host>().StartRoutine(routine(&go, &log));
    Step();
    // Deactivating the owner does not cut off the code that is running: "after" is still written,
    // and the routine ends at the wait that follows.
    EXPECT_EQ(log, (Log{"before", "after"}));
    EXPECT_EQ(engine::RoutineScheduler::RunningCount(), 0u);
}

TEST_F(CoreTest, StoppingAParentAlsoDestroysItsChild) {
    bool destroyed = false;
    int ticks = 0;
    auto parent = [](bool* destroyed, int* ticks) -> Routine {
        co_await Forever(destroyed, ticks);
    };
    auto handle = engine::StartRoutine(parent(&destroyed, &ticks));
    Step();
    handle.Stop();
    // The guard belongs to the child's frame, so stopping the parent must have destroyed the frame
    // it was waiting on.
    EXPECT_TRUE(destroyed);
}

// A routine may end every routine while a pass walks them: the rest of the
// pass skips them, and the list is tidied once the pass is over.
TEST_F(CoreTest, StoppingEveryRoutineFromInsideAPassSkipsTheRest) {
    struct Stopper {
        static Routine Run(Log* log) {
            // This wait moves the rest of the body out of StartRoutine and into the scheduler's
            // pass, where StopAll has to cope with being called from a routine.
            co_await engine::NextFrame{};
            log->push_back("stopper");
            engine::RoutineScheduler::StopAll();
            co_await engine::NextFrame{};
            log->push_back("stopper again");
        }
    };
    bool destroyed = false;
    int ticks = 0;
    auto& host = GameObject::Create("H").AddComponent<Host>();
    host.StartRoutine(Stopper::Run(&log));
    // Started second, so its turn in the pass comes after the stopper's; it is ended before it can
    // tick again.
    RoutineHandle later = host.StartRoutine(Forever(&destroyed, &ticks));
    Step();
    EXPECT_EQ(log, (Log{"stopper"}));
    EXPECT_EQ(ticks, 1);  // its own first step only
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(later.IsRunning());
    EXPECT_EQ(engine::RoutineScheduler::RunningCount(), 0u);
    host.StartRoutine(Steps(&logB));
    Step();
    EXPECT_EQ(logB, (Log{"begin", "frame 1"}));
}
