#pragma once
// LogCapture: records every log line written while it lives (any thread), so
// a test can assert on the texts the program logs.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.hpp"

namespace engine::testing {

class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines containing `text` (at `level` when given).
    bool Contains(std::string_view text, std::optional<LogLevel> level = std::nullopt) const;
    int Count(std::string_view text, std::optional<LogLevel> level = std::nullopt) const;
    int Count(LogLevel level) const;
    std::vector<Line> Lines() const;
    void Clear();

private:
    // Shared with the listener: another thread may still be inside it for a
    // moment after the capture is removed.
    struct Shared {
        std::mutex mutex;
        std::vector<Line> lines;
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    int listener_ = 0;
};

}  // namespace engine::testing
