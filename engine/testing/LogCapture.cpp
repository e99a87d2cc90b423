/*
 * Appends log lines to a mutex-guarded store through a listener that lives as long as the capture,
 * while the queries scan or copy that store under the same mutex.
 */
#include "engine/testing/LogCapture.hpp"

#include <algorithm>

namespace engine::testing {

LogCapture::LogCapture() {
    // Captures the shared pointer, not `this`, so a late call never touches a destroyed capture.
    listener_ = Log::AddListener([shared = shared_](LogLevel level, const std::string& text) {
        std::lock_guard lock(shared->mutex);
        shared->lines.push_back({level, text});
    });
}

LogCapture::~LogCapture() {
    Log::RemoveListener(listener_);
}

bool LogCapture::Contains(std::string_view text, std::optional<LogLevel> level) const {
    return Count(text, level) > 0;
}

int LogCapture::Count(std::string_view text, std::optional<LogLevel> level) const {
    std::lock_guard lock(shared_->mutex);
    return static_cast<int>(
        std::count_if(shared_->lines.begin(), shared_->lines.end(), [&](const Line& line) {
            // Case-sensitive substring match; an empty text matches every line, and without a
            // level all levels count.
            return (!level || line.level == *level) && line.text.find(text) != std::string::npos;
        }));
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(shared_->mutex);
    return static_cast<int>(std::count_if(shared_->lines.begin(), shared_->lines.end(),
                                          [&](const Line& line) { return line.level == level; }));
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    // Returns a copy, which later logging does not change.
    std::lock_guard lock(shared_->mutex);
    return shared_->lines;
}

void LogCapture::Clear() {
    std::lock_guard lock(shared_->mutex);
    shared_->lines.clear();
}

}  // namespace engine::testing
