/*
 * Sends each line to stderr and to the registered listeners. One mutex guards the listeners, the
 * id counter and the threshold; the level shortcuts all end in Write, which prints under the lock
 * and calls listeners after releasing it.
 */
#include "engine/core/Log.hpp"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Listener> listeners;
    int nextId = 1;
    LogLevel stderrLevel = LogLevel::Info;
};

LogState& State() {
    // Built on first use, so other static objects can log from their constructors.
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        default:
            return "";
    }
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& state = State();
    std::string line(text);
    std::map<int, Listener> listeners;
    {
        std::lock_guard lock(state.mutex);
        // Off is tested separately, because a line written at level Off would otherwise pass as 3
        // >= 3.
        if (level >= state.stderrLevel && state.stderrLevel != LogLevel::Off) {
            std::fprintf(stderr, "%s%s\n", Prefix(level), line.c_str());
        }
        // Calling a copy outside the lock lets a listener log or change the listeners without
        // deadlock; one removed meanwhile may still get this line.
        listeners = state.listeners;
    }
    for (auto& [id, listener] : listeners) listener(level, line);
}

int Log::AddListener(Listener listener) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Ids count up and are not reused, so an old id cannot remove a newer listener.
    int id = state.nextId++;
    state.listeners.emplace(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.listeners.erase(id);
}

void Log::SetStderrLevel(LogLevel level) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.stderrLevel = level;
}

LogLevel Log::StderrLevel() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.stderrLevel;
}

std::optional<LogLevel> Log::ParseLevel(std::string_view name) {
    if (name == "info") return LogLevel::Info;
    if (name == "warning") return LogLevel::Warning;
    if (name == "error") return LogLevel::Error;
    if (name == "off") return LogLevel::Off;
    return std::nullopt;
}

}  // namespace engine
