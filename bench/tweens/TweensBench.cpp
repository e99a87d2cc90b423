// Per-frame cost of running tweens: an empty frame, a frame with the 500
// objects alone, and frames with 500 tweens running on them (moves, scales,
// rotations and fades, looping so none ends; and the same 500 inside 100
// sequences). The time per iteration is the time per frame; after the table
// the run prints each frame next to the empty one and the cost per tween
// over the objects alone.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <map>
#include <string>

#include "engine/anim/Tweens.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace {

using engine::Ease;
using engine::LoopType;
namespace Tweens = engine::Tweens;

void RunFrames(benchmark::State& state) {
    engine::ManualClock clock;
    engine::Time::SetClock(&clock);
    for (auto _ : state) {
        clock.Advance(1.0 / 60);
        engine::Runtime::Frame();
    }
    state.counters["tweens"] = Tweens::ActiveCount();
    engine::Runtime::Reset();
}

engine::Tween Make(engine::GameObject& go, int i) {
    auto& t = go.transform();
    switch (i % 4) {
        case 0:
            return Tweens::LocalMove(t, {100, 50, 0}, 1.f).SetEase(Ease::OutBack);
        case 1:
            return Tweens::Scale(t, 2.f, 0.8f).SetEase(Ease::InOutSine);
        case 2:
            return Tweens::LocalRotate(t, 360, 1.2f).SetEase(Ease::Linear);
        default:
            return Tweens::Fade(*go.GetComponent<engine::Image>(), 0, 0.6f);
    }
}

void EmptyFrame(benchmark::State& state) {
    RunFrames(state);
}

engine::GameObject& MakeObject() {
    auto& go = engine::GameObject::CreateWith<engine::RectTransform>("Tweened");
    go.AddComponent<engine::Image>();
    return go;
}

void Objects500(benchmark::State& state) {
    for (int i = 0; i < state.range(0); ++i) MakeObject();
    RunFrames(state);
}

void Tweens500(benchmark::State& state) {
    for (int i = 0; i < state.range(0); ++i) Make(MakeObject(), i).SetLoops(-1, LoopType::Yoyo);
    RunFrames(state);
}

void Tweens500InSequences(benchmark::State& state) {
    for (int s = 0; s < state.range(0) / 5; ++s) {
        auto seq = Tweens::Sequence();
        for (int i = 0; i < 5; ++i) seq.Join(Make(MakeObject(), i));
        seq.AppendCallback([] {}).SetLoops(-1, LoopType::Yoyo);
    }
    RunFrames(state);
}

// Keeps each case's time per frame for the summary after the table.
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (auto& run : runs)
            if (!run.error_occurred)
                microseconds[run.benchmark_name()] =
                    run.GetAdjustedRealTime() *
                    benchmark::GetTimeUnitMultiplier(benchmark::kMicrosecond) /
                    benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    std::map<std::string, double> microseconds;
};

}  // namespace

BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(Objects500)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(Tweens500)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(Tweens500InSequences)->Arg(500)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto& us = reporter.microseconds;
    if (!us.count("EmptyFrame") || !us.count("Objects500/500")) return 0;
    const double empty = us["EmptyFrame"], objects = us["Objects500/500"];
    fmt::print("\nper frame: empty {:.2f} us, 500 objects without tweens {:.2f} us\n", empty,
               objects);
    for (const char* name : {"Tweens500/500", "Tweens500InSequences/500"})
        if (us.count(name))
            fmt::print("per frame: {} {:.2f} us ({:+.2f} us over empty, {:.1f} ns per tween)\n",
                       name, us[name], us[name] - empty, (us[name] - objects) * 1000 / 500);
    return 0;
}
