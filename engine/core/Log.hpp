#pragma once
// Log: the one place every line of the program goes through.
//
// Three levels; each line goes to stderr (at or above the chosen threshold)
// and to every listener (always). Listeners are how the on-screen error view
// and the tests see the lines. Listeners run on the caller's thread; the frame
// loop is the only thread that logs game lines, the transport and the server
// may log from their own threads, so the listener list is guarded.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, Off = 3 };

class Log {
public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    static void SetStderrLevel(LogLevel level);
    static LogLevel StderrLevel();
    static std::optional<LogLevel> ParseLevel(std::string_view name);
};

}  // namespace engine
