/*
 * Drives one frame at a time through fixed steps, component passes, routines, delayed calls and
 * deferred destruction. The component passes share one walk that takes a fresh snapshot and checks
 * each component again just before its visit. Unspent fixed-step time carries over between frames,
 * and a reset clears it along with scenes, routines and the clock.
 */
#include "engine/core/Runtime.hpp"

#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectRegistry.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Statics.hpp"
#include "engine/core/Time.hpp"

namespace engine {
namespace {

double fixedAccumulator = 0;
constexpr int kMaxFixedStepsPerFrame = 8;

}  // namespace

// Each pass walks a snapshot; a component freed meanwhile (a scene replaced
// by a synchronous LoadScene from a click, say) reads as empty and is skipped.
class RuntimePasses {
public:
    template <class Visit>
    static void ForEach(Visit visit) {
        auto active = ObjectRegistry::ActiveComponents();
        std::vector<Ref<Component>> snapshot(active.begin(), active.end());
        // An earlier visit may have freed, disabled or deactivated this component, so its state is
        // read now rather than when the snapshot was taken.
        for (auto& ref : snapshot)
            if (auto* c = ref.Get(); c && c->enabled_ && !c->destroyed_ && c->gameObject_ &&
                                     c->gameObject_->activeInHierarchy())
                visit(*c);
    }
    static void FixedUpdate() {
        ForEach([](Component& c) {
            if (c.started_) c.FixedUpdate();
        });
    }
    static void Start() {
        ForEach([](Component& c) {
            if (c.started_) return;
            // Set before the call, so a nested pass can't start the component twice. A component
            // first activated during this pass stays unstarted, and the Update pass skips it until
            // next frame.
            c.started_ = true;
            c.Start();
        });
    }
    static void Update() {
        ForEach([](Component& c) {
            if (c.started_) c.Update();
        });
    }
    static void LateUpdate() {
        ForEach([](Component& c) {
            if (c.started_) c.LateUpdate();
        });
    }
};

void Runtime::Frame() {
    Time::BeginFrame();
    frameStarted.Invoke();
    SceneManager::ProcessPending();

    fixedAccumulator += Time::DeltaTime();
    int steps = 0;
    while (fixedAccumulator >= Time::FixedDeltaTime() && steps < kMaxFixedStepsPerFrame) {
        RuntimePasses::FixedUpdate();
        fixedStepped.Invoke();
        fixedAccumulator -= Time::FixedDeltaTime();
        ++steps;
    }
    // Drops the backlog after a slow frame. With a frame time of 0.333 and a step of 0.02, eight
    // steps use 0.16 and the remaining 0.173 is discarded instead of slowing later frames.
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator = 0;

    RuntimePasses::Start();
    RuntimePasses::Update();
    RoutineScheduler::RunUpdatePass();
    ObjectRegistry::RunDelayedCalls();
    updated.Invoke();
    RuntimePasses::LateUpdate();
    frameRendering.Invoke();
    RoutineScheduler::RunEndOfFramePass();
    ObjectRegistry::FlushDestroyed();
}

void Runtime::Reset() {
    RoutineScheduler::StopAll();
    SceneManager::DestroyAll();
    // Catches routines started while the scenes were being destroyed.
    RoutineScheduler::StopAll();
    ObjectRegistry::ClearDelayedCalls();
    Statics::ResetAll();
    Time::Reset();
    fixedAccumulator = 0;
    quitRequested_ = false;
}

// Doesn't test started_, so a component can be notified before its Start.
void Runtime::SendApplicationPause(bool paused) {
    RuntimePasses::ForEach([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Runtime::SendApplicationFocus(bool focused) {
    RuntimePasses::ForEach([focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Runtime::SendApplicationQuit() {
    RuntimePasses::ForEach([](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace engine
