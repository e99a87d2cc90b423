/*
 * Runs benchmark rows on a test loop and turns their frame times into a summary. RunRows registers
 * and runs the rows; during a row, FrameTimes passes each frame's seconds to the library and keeps
 * them, and Record files them as milliseconds in a map shared by the whole process. SummaryTable
 * reads that map, so the rows must have run before a table prints, and both sides must name a row
 * the same way, through Row.
 */
#include "bench/common/FrameBench.hpp"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <map>

#include "app/AppScenes.hpp"
#include "app/JSonWorker.hpp"
#include "app/ScenesController.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/store/PlayerPrefs.hpp"
#include "engine/ui/Input.hpp"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

// Per-frame milliseconds of each row, for the summary.
std::map<std::string, std::vector<double>>& Results() {
    static std::map<std::string, std::vector<double>> results;
    return results;
}

double MeanOf(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / double(v.size());
}

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // With q 0.5 and four values the index is 2, the third smallest; the clamp keeps q = 1 on the
    // last value.
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

}  // namespace

std::string Row(Variant variant, const char* row) {
    return std::string(variant.name) + ": " + row;
}

BenchApp::BenchApp() {
    engine::PlayerPrefs::SetLocation(dir_ / "preferences.json");
    // The loop is made after preferences point into dir_, so nothing it runs touches another
    // location.
    loop_ = std::make_unique<engine::testing::Loop>();
}

BenchApp::~BenchApp() {
    // The loop goes first, while the scene registrations and the preferences location it may use
    // still stand.
    loop_.reset();
    engine::SceneManager::ForgetRegistrations();
    engine::PlayerPrefs::SetLocation({});
}

void BenchApp::BuildRoot(const std::string& serverUrl) {
    app::AppSettings settings;
    settings.serverURL = settings.serverURLwithPort = serverUrl;
    settings.dataDir = dir_.Path().string();
    app::RegisterAppScenes(settings);
    engine::SceneManager::GetEntry().buildPersistentRoot();
}

void BenchApp::SignIn() {
    app::LoginResponse login;
    login.access_token = "bench";
    app::JSonWorker::instance->SetLogin_data(login);
}

bool BenchApp::Opened(const char* scene) {
    auto* scenes = app::ScenesController::instance;
    // Being loaded is not enough: the scene must be the only one left and the controller must have
    // finished loading.
    return engine::SceneManager::sceneCount() == 1 && engine::SceneManager::GetSceneByName(scene) &&
           scenes && !scenes->isLoadingScene;
}

bool BenchApp::RestPointerOn(engine::GameObject& object) {
    auto point = engine::SimulatedInput::ClickPoint(object);
    if (!point) return false;
    engine::Input::SetPointer(*point, false);
    return true;
}

void FrameTimes::Step(benchmark::State& state, engine::testing::Loop& loop) {
    auto start = Clock::now();
    loop.Step();
    Add(state, std::chrono::duration<double>(Clock::now() - start).count());
}

void FrameTimes::Add(benchmark::State& state, double seconds) {
    // Rows use manual time, so the library counts these seconds alone and leaves out untimed work
    // in the loop body.
    state.SetIterationTime(seconds);
    seconds_.push_back(seconds);
}

void FrameTimes::Record(benchmark::State& state, const std::string& row) const {
    auto& frames = Results()[row];
    // The library may call a row several times while it settles the iteration count; the last
    // recorded call replaces earlier ones.
    frames.clear();
    for (double s : seconds_) frames.push_back(s * 1e3);
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

SummaryTable::SummaryTable(const std::string& title, int width) : width_(width) {
    std::printf("\n%s\n", title.c_str());
    std::printf("  %-*s %8s %8s %8s %8s %9s\n", width_, "", "mean", "p50", "p99", "frames",
                "/ empty");
}

std::optional<double> SummaryTable::Mean(const std::string& row) {
    auto found = Results().find(row);
    if (found == Results().end()) return std::nullopt;
    return MeanOf(found->second);
}

std::optional<double> SummaryTable::Print(const std::string& row, double reference) {
    auto found = Results().find(row);
    if (found == Results().end()) {
        std::printf("  %-*s not measured\n", width_, row.c_str());
        // A row that was filtered out or skipped counts as a miss, so a partial run does not pass
        // as meeting its targets.
        missed_ = true;
        return std::nullopt;
    }
    const auto& v = found->second;
    double mean = MeanOf(v);
    // The last column is the ratio to the reference: a mean of 0.2 against 0.05 prints 4.00, and
    // without a reference it prints 0.
    std::printf("  %-*s %8.4f %8.4f %8.4f %8zu %9.2f\n", width_, row.c_str(), mean,
                Quantile(v, 0.5), Quantile(v, 0.99), v.size(),
                reference > 0 ? mean / reference : 0);
    return mean;
}

// The arguments must match `format` as for printf.
void SummaryTable::Miss(const std::string& row, const char* format, ...) {
    std::printf("MISSED %s: ", row.c_str());
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::printf("\n");
    missed_ = true;
}

bool RunRows(int argc, char** argv, const std::vector<NamedRow>& rows) {
    // The variant is the outer loop, so all touch rows run, in list order, before the first mouse
    // row; rows of a variant can then share one screen and build on its state.
    for (Variant variant : {kTouch, kMouse})
        for (const NamedRow& row : rows)
            benchmark::RegisterBenchmark((std::string(row.name) + "/" + variant.name).c_str(),
                                         row.run, variant)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    // Initialize takes the flags it knows out of argv; one left over stops the run before any row.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return true;
}

}  // namespace bench
