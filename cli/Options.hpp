#pragma once
// Options: the command line of `casino`, parsed with CLI11 (kept out of this
// header). ParseOptions never exits the process: it returns the options, or
// the exit code and what to print (help text on stdout with 0, a one-line
// error on stderr with 2).
#include <cstdint>
#include <optional>
#include <string>

namespace cli {

struct Options {
    std::string server;  // empty: start the embedded server
    bool headless = false;
    std::string scene;
    std::string dataDir;  // empty: the user data folder
    std::string screenshot;
    double after = 0;  // seconds of play before the screenshot
    std::string script;
    std::optional<uint64_t> seed;
    std::string logLevel = "info";
    std::string ads = "available";
    bool drawAlways = false;  // paint every frame, even an unchanged one (a reference for benches)
                              // // the simulated advert network's fill: available or none
};

struct ParsedOptions {
    std::optional<Options> options;  // empty: exit with exitCode after printing
    int exitCode = 0;
    std::string out;  // for stdout (help)
    std::string err;  // for stderr (one line)
};

ParsedOptions ParseOptions(int argc, const char* const* argv);

// $XDG_DATA_HOME/casino, else ~/.local/share/casino, else ./casino-data.
std::string DefaultDataDir();

}  // namespace cli
