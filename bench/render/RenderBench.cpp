// Drawing cost, measured in one run and printed side by side:
// - the demo scene: frames per second of the headless loop (no drawing), and
//   one full software draw of it onto a 540 x 960 offscreen surface;
// - "MainScreen" and "RouletteScreen" of the real game (a guest signed in
//   against the reference server, in process): a frame that is walked and
//   compared but not painted because nothing changed, beside a full software
//   draw of the same frame, as a ratio; and on "MainScreen" a frame in which
//   its animations moved, repainting only the changed rectangles;
// - a spinning roulette wheel: frames painted per second of game time, which
//   must stay at the frame rate (60).
// Each iteration is one frame. The summary names every missed target.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "cli/DemoScene.hpp"
#include "cli/FrameLoop.hpp"
#include "cli/GameScenes.hpp"
#include "cli/LaunchSettings.hpp"
#include "cli/Script.hpp"
#include "cli/ScriptRunner.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Renderer.hpp"

#if __has_include("server/GameServer.hpp") && defined(BENCH_HAS_SERVER)
#include "server/GameServer.hpp"
#define BENCH_GAME 1
#endif
#if __has_include("engine/net/WebRequest.hpp")
#include "engine/net/WebRequest.hpp"
#endif

namespace {

constexpr double kFullDrawTargetMs = 3.0;
constexpr double kSpinTargetFps = 60.0;

// Mean milliseconds per frame of each measured row, for the summary.
std::map<std::string, double>& Results() {
    static std::map<std::string, double> results;
    return results;
}

std::unique_ptr<engine::Renderer> Offscreen(bool drawAlways, std::string& error) {
    engine::RendererConfig config;
    config.window = false;
    config.drawAlways = drawAlways;
    return engine::Renderer::Create(config, &error);
}

// Times DrawFrame per iteration and records the mean under name.
void TimeFrames(benchmark::State& state, engine::Renderer& renderer, const std::string& name) {
    renderer.DrawFrame();  // the first frame fills the text and picture caches
    double total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        renderer.DrawFrame();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
    }
    if (state.iterations() > 0) Results()[name] = total / state.iterations();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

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

void HeadlessLoopFrame(benchmark::State& state) {
    DemoRun run;
    if (!run.Loaded()) return state.SkipWithError("the demo scene did not load");
    for (auto _ : state) run.loop.Step();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void SoftwareDrawFrame(benchmark::State& state) {
    DemoRun run;
    if (!run.Loaded()) return state.SkipWithError("the demo scene did not load");
    std::string error;
    auto renderer = Offscreen(true, error);
    if (!renderer) return state.SkipWithError(error.c_str());
    TimeFrames(state, *renderer, "Demo full draw");
}

#ifdef BENCH_GAME

const char* kSignIn = R"(wait-scene SplashScreen 10
click SplashScreen/SplashCanvas/LogIn/LoginButton
wait-scene MainScreen 20
wait-text "Guest " 10
)";
// The daily bonus panel may open over the hub on a first sign-in.
const char* kAwardPanel = "MainCanvas/GradualAwardPanel";
const char* kCloseAwards = R"(click MainScreen/MainCanvas/GradualAwardPanel/Box/CloseButton
wait 1
)";
const char* kToRoulette = R"(click MainScreen/MainCanvas/Games/RouletteBttn
wait-scene RouletteScreen 20
wait 1
)";
const char* kSpin = R"(click RouletteScreen/RouletteCanvas/Chips/Chip10
press RouletteScreen/RouletteCanvas/Table/Cells/Item7
wait 0.1
release RouletteScreen/RouletteCanvas/Table/Cells/Item7
wait 0.3
click RouletteScreen/RouletteCanvas/SpinButton
)";

// The game with its reference server in process, headless: a guest signs in,
// the hub's panels are closed, then the given steps run (script commands).
class GameRun {
public:
    GameRun() {
        data_ = std::filesystem::temp_directory_path() /
                ("bench_render_" + std::to_string(::getpid()) + "_" + std::to_string(++runs_));
        std::filesystem::create_directories(data_);
        server::ServerConfig config;
        config.dbPath = ":memory:";
        config.logRequests = false;
        server_ = std::make_unique<server::GameServer>(std::move(config));
        if (!server_->Start(&error)) return;
        LaunchSettings settings;
        settings.serverUrl = server_->BaseUrl();
        settings.embeddedServer = true;
        settings.headless = true;
        settings.dataDir = data_.string();
        cli::RegisterGameScenes(settings);
        loop = std::make_unique<cli::FrameLoop>(nullptr);
        engine::net::Install();
        auto& entry = engine::SceneManager::GetEntry();
        if (entry.startScene.empty()) {
            error = "no game scenes in this build";
            return;
        }
        if (entry.buildPersistentRoot) entry.buildPersistentRoot();
        engine::SceneManager::LoadSceneAsync(entry.startScene);
        ok = Run(kSignIn) && ClosePanels();
    }
    ~GameRun() {
        engine::Runtime::SendApplicationQuit();
        engine::Runtime::Reset();
        loop.reset();
        server_.reset();
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
    }
    // It opens when the server's award answer arrives: look for it a while.
    bool ClosePanels() {
        for (int second = 0; second < 8; ++second) {
            auto* hub = engine::SceneManager::GetSceneByName("MainScreen");
            auto* panel = hub ? hub->Find(kAwardPanel) : nullptr;
            if (panel && panel->activeInHierarchy()) return Run(kCloseAwards);
            if (!Run("wait 1\n")) return false;
        }
        return true;
    }
    bool Run(const std::string& steps) {
        auto parse = cli::ParseScript(steps, "bench");
        if (!parse.script) {
            error = parse.error;
            return false;
        }
        std::ostringstream out, err;
        if (cli::ScriptRunner(*loop, out, err).Run(*parse.script) != 0) {
            error = "the script failed: " + err.str();
            return false;
        }
        return true;
    }

    // Goes on to the roulette table once; the hub's rows come first.
    bool At(const std::string& screen) {
        if (!ok) return false;
        if (screen == "RouletteScreen" && !atRoulette_) ok = atRoulette_ = Run(kToRoulette);
        return ok && (screen == "RouletteScreen") == atRoulette_;
    }

    bool ok = false;
    std::string error;
    std::unique_ptr<cli::FrameLoop> loop;

private:
    static inline int runs_ = 0;
    bool atRoulette_ = false;
    std::filesystem::path data_;
    std::unique_ptr<server::GameServer> server_;
};

// One signed-in game for every row: signing in again would meet the daily
// panels at unforeseeable times.
std::unique_ptr<GameRun>& Game() {
    static std::unique_ptr<GameRun> game;
    if (!game) game = std::make_unique<GameRun>();
    return game;
}

void ScreenFrame(benchmark::State& state, const std::string& screen, bool drawAlways) {
    GameRun& run = *Game();
    if (!run.At(screen)) return state.SkipWithError(run.error.c_str());
    std::string error;
    auto renderer = Offscreen(drawAlways, error);
    if (!renderer) return state.SkipWithError(error.c_str());
    TimeFrames(state, *renderer, screen + (drawAlways ? " full draw" : " unchanged frame"));
    if (!drawAlways && renderer->drawnFrames() > 1)
        state.SkipWithError("the still screen was painted again");
}

// A frame in which the hub's animations moved (the loop steps 1/60 s between
// frames, untimed): walked, compared, and only the changed rectangles painted.
void MainScreenChangedFrame(benchmark::State& state) {
    GameRun& run = *Game();
    if (!run.At("MainScreen")) return state.SkipWithError(run.error.c_str());
    std::string error;
    auto renderer = Offscreen(false, error);
    if (!renderer) return state.SkipWithError(error.c_str());
    renderer->DrawFrame();
    double total = 0;
    uint64_t drawn = renderer->drawnFrames(), partial = renderer->partialFrames();
    for (auto _ : state) {
        state.PauseTiming();
        run.loop->Step();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        renderer->DrawFrame();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
    }
    if (state.iterations() == 0) return;
    Results()["MainScreen changed frame"] = total / state.iterations();
    state.counters["painted"] = static_cast<double>(renderer->drawnFrames() - drawn) /
                                static_cast<double>(state.iterations());
    state.counters["partial"] = static_cast<double>(renderer->partialFrames() - partial) /
                                static_cast<double>(state.iterations());
}

void MainScreenFullDraw(benchmark::State& state) {
    ScreenFrame(state, "MainScreen", true);
}
void MainScreenUnchangedFrame(benchmark::State& state) {
    ScreenFrame(state, "MainScreen", false);
}
void RouletteScreenFullDraw(benchmark::State& state) {
    ScreenFrame(state, "RouletteScreen", true);
}
void RouletteScreenUnchangedFrame(benchmark::State& state) {
    ScreenFrame(state, "RouletteScreen", false);
}

// The spinning wheel, the renderer on the frame hook: of the frames in
// which the wheel or its ball turned, how many were painted, as painted frames per second
// of game time while it turned (the frame rate, 60, when none is skipped).
void RouletteSpinPaintedFrames(benchmark::State& state) {
    GameRun& run = *Game();
    if (!run.At("RouletteScreen")) return state.SkipWithError(run.error.c_str());
    auto* table = engine::SceneManager::GetSceneByName("RouletteScreen");
    auto* wheel = table ? table->Find("RouletteScreen/RouletteCanvas/WheelHolder/Wheel") : nullptr;
    if (!wheel)
        return state.SkipWithError("no wheel at RouletteScreen/RouletteCanvas/WheelHolder/Wheel");
    std::string error;
    auto renderer = Offscreen(false, error);
    if (!renderer) return state.SkipWithError(error.c_str());
    auto key = engine::Runtime::frameRendering.Add([&] { renderer->DrawFrame(); });
    int turned = 0, paintedWhileTurning = 0;
    for (auto _ : state) {
        if (!run.Run(kSpin)) break;
        double start = run.loop->Now();
        // The wheel and everything on it (the circling ball's holder included).
        auto pose = [&] {
            std::vector<float> angles;
            std::function<void(engine::Transform&)> visit = [&](engine::Transform& t) {
                angles.push_back(t.rotation());
                for (int i = 0; i < t.childCount(); ++i) visit(*t.GetChild(i));
            };
            visit(wheel->transform());
            return angles;
        };
        auto angle = pose();
        while (run.loop->Now() - start < 8.0) {
            uint64_t painted = renderer->drawnFrames();
            run.loop->Step();
            auto now = pose();
            if (now == angle) continue;
            angle = now;
            ++turned;
            if (renderer->drawnFrames() > painted) ++paintedWhileTurning;
        }
        run.Run("wait 4\nclick RouletteScreen/RouletteCanvas/RebetScreen/RebetAgainButton\n");
    }
    engine::Runtime::frameRendering.Remove(key);
    if (!run.error.empty()) return state.SkipWithError(run.error.c_str());
    if (turned == 0) return state.SkipWithError("the wheel did not turn");
    double fps = paintedWhileTurning / (turned * cli::FrameLoop::kHeadlessFrame);
    state.counters["turning_frames"] = turned;
    state.counters["painted_fps"] = fps;
    Results()["Roulette spin painted fps"] = fps;
}

#endif

void Summary() {
    auto& r = Results();
    auto row = [&](const std::string& name) { return r.count(name) ? r[name] : -1.0; };
    std::printf("\nsummary (ms per frame)\n");
    bool missed = false;
    for (const char* screen : {"MainScreen", "RouletteScreen"}) {
        double still = row(std::string(screen) + " unchanged frame");
        double full = row(std::string(screen) + " full draw");
        if (still < 0 || full < 0) {
            std::printf("  %-15s not measured (no game scenes or a failed sign-in)\n", screen);
            continue;
        }
        std::printf("  %-15s unchanged %.3f  full draw %.3f  ratio %.3f\n", screen, still, full,
                    still / full);
        if (double changed = row(std::string(screen) + " changed frame"); changed >= 0)
            std::printf("  %-15s changed (its animations moved) %.3f  full draw %.3f  ratio %.3f\n",
                        screen, changed, full, changed / full);
        if (std::string(screen) == "MainScreen" && full > kFullDrawTargetMs) {
            std::printf("  MISSED: full software draw of MainScreen %.2f ms > %.1f ms\n", full,
                        kFullDrawTargetMs);
            missed = true;
        }
    }
    if (double demo = row("Demo full draw"); demo >= 0)
        std::printf("  %-15s full draw %.3f\n", "Demo", demo);
    if (double fps = row("Roulette spin painted fps"); fps >= 0) {
        std::printf(
            "  roulette spin: %.1f painted frames per second of game time (target %.0f, "
            "ratio %.3f)\n",
            fps, kSpinTargetFps, fps / kSpinTargetFps);
        if (fps < kSpinTargetFps - 0.5) {
            std::printf("  MISSED: the spinning wheel is painted below the frame rate\n");
            missed = true;
        }
    }
    if (!missed) std::printf("  every target met\n");
}

}  // namespace

BENCHMARK(HeadlessLoopFrame);
BENCHMARK(SoftwareDrawFrame)->Unit(benchmark::kMicrosecond);
#ifdef BENCH_GAME
BENCHMARK(MainScreenUnchangedFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(MainScreenFullDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(MainScreenChangedFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(RouletteScreenUnchangedFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(RouletteScreenFullDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(RouletteSpinPaintedFrames)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

int main(int argc, char** argv) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
#ifdef BENCH_GAME
    Game().reset();
#endif
    Summary();
    return 0;
}
