// The --script parser (cli/Script.cpp, compiled in on its own): any text parses
// to a script or to one error line naming the file and line, never a crash.
#include <cstdint>
#include <cstdlib>
#include <string_view>

// The program's own script parser, built into this target alone (see CMakeLists.txt).
#include "Script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    cli::ScriptParse parse = cli::ParseScript(text, "fuzz.script");
    if (parse.script.has_value() == !parse.error.empty()) std::abort();
    if (!parse.script && parse.error.rfind("fuzz.script:", 0) != 0) std::abort();
    return 0;
}
