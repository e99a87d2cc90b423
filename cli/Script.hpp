#pragma once
// Script: the text of a --script file, parsed in full before anything runs.
//
// One command a line; blank lines and lines starting with '#' are skipped.
// Arguments are separated by spaces; an argument with spaces (or one that
// must not be read as a number) is written in double quotes (inside them,
// backslash escapes a quote or a backslash). Commands:
//   wait SECONDS                 wait-scene NAME [TIMEOUT]
//   wait-text TEXT [TIMEOUT]     click PATH        press PATH     release PATH
//   drag PATH DX DY              key NAME          expect-text PATH TEXT
//   expect-visible PATH          expect-hidden PATH
//   screenshot FILE              dump              app-pause      app-resume
// TEXT may be several unquoted words (joined by one space); in wait-text a
// last unquoted word that is a number is the time-out, so quote a text that
// ends in a number. A line that fits none of these is an error naming the
// file and line; nothing of the script runs then.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

enum class CommandKind {
    Wait,
    WaitScene,
    WaitText,
    Click,
    Press,
    Release,
    Drag,
    Key,
    ExpectText,
    ExpectVisible,
    ExpectHidden,
    Screenshot,
    Dump,
    AppPause,
    AppResume,
};

struct ScriptCommand {
    CommandKind kind{};
    int line = 0;
    std::string source;  // the line as written, for messages
    std::string path;    // object path, scene name or file
    std::string text;    // TEXT, key name
    double seconds = 0;  // wait, or the time-out (0: the default)
    float dx = 0, dy = 0;
};

struct Script {
    std::string fileName;
    std::vector<ScriptCommand> commands;
};

struct ScriptParse {
    std::optional<Script> script;
    std::string error;  // "FILE:LINE: cannot parse '...': why"
};

// keyKnown decides whether a key name exists; empty: any name is taken.
using KeyNameCheck = bool (*)(std::string_view name);
ScriptParse ParseScript(std::string_view text, std::string fileName,
                        KeyNameCheck keyKnown = nullptr);
ScriptParse LoadScript(const std::string& path, KeyNameCheck keyKnown = nullptr);

}  // namespace cli
