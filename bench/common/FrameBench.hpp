#pragma once
// FrameBench: what the screen frame benches share. A bench opens one screen
// of the app on the test loop, times single frames of it in a few rows, each
// row once per Variant, and prints a summary table after the run.
// - Variant: "touch", no pointer ever; "mouse", a pointer resting over the
//   screen from the first row on (the input dispatcher hovers the screen
//   every frame once a pointer is known).
// - BenchApp: the app's persistent root on a fresh test loop, its
//   preferences and data in a private folder; all undone on destruction.
// - HeldScreen: the one screen the engine holds, opened afresh for each
//   variant (a Screen is built from a Variant and keeps it as `variant`).
// - FrameTimes: the timed frames of one row, kept for the summary under
//   "<variant>: <row>"; the last run of a row is the one reported.
// - SummaryTable: a line a row (mean, p50, p99 in ms, frames, and the ratio
//   to its variant's empty frame). The targets are each bench's own; it
//   reports a miss through the table, which makes the run exit 1.
// - RunRows: registers the rows, touch first, and runs them.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/testing/Loop.hpp"
#include "engine/testing/TempDir.hpp"

namespace engine {
class GameObject;
}

namespace bench {

struct Variant {
    const char* name;
    bool mouse;
};
inline constexpr Variant kTouch{"touch", false};
inline constexpr Variant kMouse{"mouse", true};

// The row's name in the summary: "<variant>: <row>".
std::string Row(Variant variant, const char* row);

class BenchApp {
public:
    BenchApp();
    ~BenchApp();
    BenchApp(const BenchApp&) = delete;
    BenchApp& operator=(const BenchApp&) = delete;

    // Registers the app's scenes against `serverUrl` and builds the persistent root.
    void BuildRoot(const std::string& serverUrl);
    engine::testing::Loop& loop() { return *loop_; }

    // The player's access token, as a login leaves it.
    static void SignIn();
    // Only `scene` is open and the scene loader has finished.
    static bool Opened(const char* scene);
    // The pointer at rest over `object`, fed to the dispatcher from the next
    // frame on; false when the object has no place on the screen.
    static bool RestPointerOn(engine::GameObject& object);

private:
    engine::testing::TempDir dir_;
    std::unique_ptr<engine::testing::Loop> loop_;
};

template <class Screen>
class HeldScreen {
public:
    Screen& For(Variant variant) {
        if (screen_ && std::string_view(screen_->variant.name) != variant.name) screen_.reset();
        if (!screen_) screen_ = std::make_unique<Screen>(variant);
        return *screen_;
    }
    Screen* Get() const { return screen_.get(); }
    void Close() { screen_.reset(); }

private:
    std::unique_ptr<Screen> screen_;
};

class FrameTimes {
public:
    // One frame of `loop`, timed as the iteration's time.
    void Step(benchmark::State& state, engine::testing::Loop& loop);
    // A frame the caller timed.
    void Add(benchmark::State& state, double seconds);
    // Keeps the frames for the summary under `row` and counts the frames a second.
    void Record(benchmark::State& state, const std::string& row) const;

private:
    std::vector<double> seconds_;
};

class SummaryTable {
public:
    // Prints the title and the column heads; row names are padded to `width`.
    SummaryTable(const std::string& title, int width);

    // The mean ms a frame of a recorded row; none when it was not measured.
    static std::optional<double> Mean(const std::string& row);
    // Prints the row beside `reference`, its variant's empty frame (0: none),
    // and returns its mean; a row not measured is printed so and is a miss.
    std::optional<double> Print(const std::string& row, double reference);
    // Prints "MISSED <row>: " and the rest, printf-style.
    [[gnu::format(printf, 3, 4)]] void Miss(const std::string& row, const char* format, ...);
    bool Missed() const { return missed_; }
    int ExitCode() const { return missed_ ? 1 : 0; }

private:
    int width_;
    bool missed_ = false;
};

struct NamedRow {
    const char* name;
    void (*run)(benchmark::State&, Variant);
};

// Registers every row for touch, then every row again for mouse ("<name>/<variant>",
// timed by hand, in µs), and runs those the command line names, logging errors
// only. False when the command line has a flag the library does not know.
bool RunRows(int argc, char** argv, const std::vector<NamedRow>& rows);

}  // namespace bench
