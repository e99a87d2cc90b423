#include "engine/core/Runtime.hpp"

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

class RuntimePasses {
public:
    static void FixedUpdate() {
        for (auto* c : ObjectRegistry::ActiveComponents())
            if (c->isActiveAndEnabled() && c->started_) c->FixedUpdate();
    }
    static void Start() {
        for (auto* c : ObjectRegistry::ActiveComponents())
            if (c->isActiveAndEnabled() && !c->started_) {
                c->started_ = true;
                c->Start();
            }
    }
    static void Update() {
        for (auto* c : ObjectRegistry::ActiveComponents())
            if (c->isActiveAndEnabled() && c->started_) c->Update();
    }
    static void LateUpdate() {
        for (auto* c : ObjectRegistry::ActiveComponents())
            if (c->isActiveAndEnabled() && c->started_) c->LateUpdate();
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
    RoutineScheduler::StopAll();
    ObjectRegistry::ClearDelayedCalls();
    Statics::ResetAll();
    Time::Reset();
    fixedAccumulator = 0;
    quitRequested_ = false;
}

void Runtime::SendApplicationPause(bool paused) {
    for (auto* c : ObjectRegistry::ActiveComponents())
        if (c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

void Runtime::SendApplicationFocus(bool focused) {
    for (auto* c : ObjectRegistry::ActiveComponents())
        if (c->isActiveAndEnabled()) c->OnApplicationFocus(focused);
}

void Runtime::SendApplicationQuit() {
    for (auto* c : ObjectRegistry::ActiveComponents())
        if (c->isActiveAndEnabled()) c->OnApplicationQuit();
}

}  // namespace engine
