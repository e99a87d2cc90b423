// The demo scene, measured two ways in one run: frames per second of the
// program's headless loop (no drawing), and the cost of drawing one frame of
// it with the software renderer onto a 540 x 960 offscreen surface. Each
// iteration is one frame; the "fps" counter is frames per second of wall time.
#include <benchmark/benchmark.h>

#include <string>

#include "cli/DemoScene.hpp"
#include "cli/FrameLoop.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Renderer.hpp"

namespace {

// The demo scene open in a headless loop, the runtime reset afterwards.
class DemoRun {
public:
    DemoRun() {
        cli::RegisterDemoScene();
        engine::SceneManager::LoadSceneAsync(cli::kDemoScene);
        for (int i = 0; i < 10; ++i) loop.Step();
    }
    ~DemoRun() { engine::Runtime::Reset(); }
    bool Loaded() const {
        auto* scene = engine::SceneManager::GetSceneByName(cli::kDemoScene);
        return scene && scene->isLoaded();
    }

    cli::FrameLoop loop{nullptr};
};

void Rate(benchmark::State& state) {
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void HeadlessLoopFrame(benchmark::State& state) {
    DemoRun run;
    if (!run.Loaded()) return state.SkipWithError("the demo scene did not load");
    for (auto _ : state) run.loop.Step();
    Rate(state);
}

void SoftwareDrawFrame(benchmark::State& state) {
    DemoRun run;
    if (!run.Loaded()) return state.SkipWithError("the demo scene did not load");
    engine::RendererConfig config;
    config.window = false;
    std::string error;
    auto renderer = engine::Renderer::Create(config, &error);
    if (!renderer) return state.SkipWithError(error.c_str());
    renderer->DrawFrame();  // the first frame fills the text and picture caches
    for (auto _ : state) renderer->DrawFrame();
    Rate(state);
}

}  // namespace

BENCHMARK(HeadlessLoopFrame);
BENCHMARK(SoftwareDrawFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
