#pragma once
// RunCasino: the whole `casino` program behind main(), callable in-process by
// tests. Order: options; the script parsed in full; the window (or, with no
// display, one line suggesting --headless); the data folder; the game server
// (--server, else the embedded reference server when this build has one);
// scene registration; the persistent root and the start scene; then the
// script, the screenshot, or play until quit. Exit codes: 0 done, 1 a
// failure at run time (display, server, script expectation, screenshot),
// 2 bad command line or script text.
#include <iosfwd>

namespace cli {

int RunCasino(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace cli
