// Cost of one frame of the engine loop: empty, with 1,000 active objects whose
// component updates, and with 1,000 routines waiting on the next frame. The
// time per iteration is the time per frame.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"

namespace {

struct Spinner : engine::Component {
    float angle = 0;
    void Update() override { angle += engine::Time::DeltaTime(); }
};

engine::Routine WaitForever() {
    while (true) co_await engine::NextFrame{};
}

void RunFrames(benchmark::State& state) {
    engine::ManualClock clock;
    engine::Time::SetClock(&clock);
    for (auto _ : state) {
        clock.Advance(1.0 / 60);
        engine::Runtime::Frame();
    }
    engine::Runtime::Reset();
}

void EmptyFrame(benchmark::State& state) {
    RunFrames(state);
}

void ObjectsFrame(benchmark::State& state) {
    for (int i = 0; i < state.range(0); ++i)
        engine::GameObject::Create("Spinner").AddComponent<Spinner>();
    RunFrames(state);
}

void RoutinesFrame(benchmark::State& state) {
    auto& host = engine::GameObject::Create("Host").AddComponent<Spinner>();
    for (int i = 0; i < state.range(0); ++i) host.StartRoutine(WaitForever());
    RunFrames(state);
}

}  // namespace

BENCHMARK(EmptyFrame);
BENCHMARK(ObjectsFrame)->Arg(1000);
BENCHMARK(RoutinesFrame)->Arg(1000);
BENCHMARK_MAIN();
