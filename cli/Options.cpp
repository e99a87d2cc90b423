/*
 * Turns the command line into an Options value, or into an exit code and a message for the caller
 * to print. CLI11 writes the arguments straight into a local Options while it parses, and that
 * value is handed over only when parsing succeeds. DefaultDataDir works separately, from
 * environment variables alone.
 */
#include "cli/Options.hpp"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.hpp"

namespace cli {

ParsedOptions ParseOptions(int argc, const char* const* argv) {
    Options o;
    CLI::App app{"casino: the casino game client (a window, or --headless for automation)",
                 "casino"};
    app.add_option("--server", o.server,
                   "game server base URL (default: start the reference server in this process "
                   "on 127.0.0.1, database in the data folder)");
    app.add_flag("--headless", o.headless,
                 "run the frame loop with no window, on simulated time, as fast as possible");
    app.add_option("--scene", o.scene, "open this scene directly after the persistent root");
    app.add_option("--data-dir", o.dataDir,
                   "folder for preferences and the embedded database "
                   "(default: $XDG_DATA_HOME/casino or ~/.local/share/casino)");
    auto* shot = app.add_option("--screenshot", o.screenshot,
                                "write a PNG of the screen after --after seconds, then exit 0");
    auto* after = app.add_option("--after", o.after, "seconds of play before --screenshot")
                      ->check(CLI::NonNegativeNumber);
    // --after alone is a parse error. As --script excludes --screenshot, --script cannot be
    // combined with --after either.
    after->needs(shot);
    auto* script =
        app.add_option("--script", o.script, "run the commands of FILE, then exit (0 = all passed)")
            ->check(CLI::ExistingFile);
    script->excludes(shot);
    app.add_option("--seed", o.seed, "seed of the client's random generator");
    app.add_flag("--draw-always", o.drawAlways, "paint every frame, even when nothing changed");
    app.add_option("--ads", o.ads, "simulated adverts: available (a video loads) or none")
        ->check(CLI::IsMember({"available", "none"}));
    app.add_option("--log-level", o.logLevel, "stderr threshold: info, warning, error or off")
        ->check(CLI::IsMember({"info", "warning", "error", "off"}));

    ParsedOptions result;
    try {
        // CLI11 reports a help request by throwing. CallForHelp derives from ParseError, so it has
        // to be caught first, or --help would end as an error with code 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.out = app.help();
        result.exitCode = 0;
        return result;
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        // Keeps only the first line of the message, so err stays one line.
        if (auto nl = what.find('\n'); nl != std::string::npos) what.resize(nl);
        result.err = "casino: " + what + " (see casino --help)\n";
        result.exitCode = 2;
        return result;
    }
    // The parser holds references to the fields of o, so the move waits until parsing is over.
    result.options = std::move(o);
    return result;
}

std::string DefaultDataDir() {
    namespace fs = std::filesystem;
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "casino").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "casino").string();
    return "casino-data";
}

}  // namespace cli
