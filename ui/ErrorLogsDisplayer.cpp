/*
 * Shows the latest log line that passes the filter in a label, whichever thread logged it.
 * OnEnable registers a listener that shares a Pending block with this object. On the frame thread
 * the listener goes straight to HandleLog; on another thread it queues the raw line in Pending,
 * and Update drains that queue through HandleLog. OnDisable removes the listener and then closes
 * Pending, so a call still under way drops its line.
 */
#include "ui/ErrorLogsDisplayer.hpp"

#include <mutex>
#include <utility>
#include <vector>

#include "engine/ui/Text.hpp"

namespace Project::Utilities {

// Shared with the log listener, which another thread may still be running
// for a moment after it was removed.
struct ErrorLogsDisplayer::Pending {
    std::mutex mutex;
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    // Guarded by the mutex like the lines. Once false, a late listener call neither queues a line
    // nor touches the displayer.
    bool open = true;
};

int ErrorLogsDisplayer::KindOf(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Error:
            return LogKinds::Error;
        case engine::LogLevel::Warning:
            return LogKinds::Warning;
        default:
            return LogKinds::Info;
    }
}

const char* ErrorLogsDisplayer::KindName(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Error:
            return "Error";
        case engine::LogLevel::Warning:
            return "Warning";
        default:
            return "Log";
    }
}

bool ErrorLogsDisplayer::Passes(engine::LogLevel level, const std::string& text,
                                const std::string& stackTrace) const {
    const int kind = KindOf(level);
    // Every bit of the kind must be in the filter. With filter 3, Warning gives 2 & 3 = 2 and
    // passes, while Info gives 4 & 3 = 0 and is dropped.
    if ((kind & logsFilter) != kind) return false;
    for (const auto& word : excludeWithWords) {
        // An empty word is found in every string, so without this skip one blank entry would hide
        // all lines.
        if (word.empty()) continue;
        if (text.find(word) != std::string::npos || stackTrace.find(word) != std::string::npos)
            return false;
    }
    return true;
}

void ErrorLogsDisplayer::HandleLog(engine::LogLevel level, const std::string& text,
                                   const std::string& stackTrace) {
    if (!Passes(level, text, stackTrace)) return;
    std::string shown =
        "-----\n" + std::string(KindName(level)) + ": " + text + " in " + stackTrace + "-----\n";
    if (label) label->text = std::move(shown);
}

void ErrorLogsDisplayer::OnEnable() {
    frameThread_ = std::this_thread::get_id();
    pending_ = std::make_shared<Pending>();
    // The lambda holds its own shared_ptr, so the mutex outlives pending_.reset() in OnDisable for
    // as long as a call may still use it.
    auto pending = pending_;
    auto* self = this;
    const auto frameThread = frameThread_;
    listener_ = engine::Log::AddListener(
        [pending, self, frameThread](engine::LogLevel level, const std::string& text) {
            if (std::this_thread::get_id() == frameThread) {
                bool open;
                {
                    // The lock covers just the read of the flag. HandleLog runs after it is
                    // released, because a line logged from within it on this thread would lock the
                    // same non-recursive mutex again.
                    std::lock_guard lock(pending->mutex);
                    open = pending->open;
                }
                if (open) self->HandleLog(level, text, {});
                return;
            }
            // The filter is read on the frame thread only: keep the raw line.
            std::lock_guard lock(pending->mutex);
            if (pending->open) pending->lines.emplace_back(level, text);
        });
}

void ErrorLogsDisplayer::OnDisable() {
    if (listener_) engine::Log::RemoveListener(listener_);
    listener_ = 0;
    if (pending_) {
        // This inner scope ends before pending_.reset(), so the mutex is unlocked before its last
        // owner may destroy it.
        std::lock_guard lock(pending_->mutex);
        pending_->open = false;
    }
    pending_.reset();
}

void ErrorLogsDisplayer::Update() {
    if (!pending_) return;
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    {
        std::lock_guard lock(pending_->mutex);
        // Swapping empties the shared queue in one short step, so logging threads do not wait
        // while text is built. The lines are then handled in order of arrival, which leaves the
        // last one that passes in the label.
        lines.swap(pending_->lines);
    }
    for (const auto& [level, text] : lines) HandleLog(level, text, {});
}

}  // namespace Project::Utilities
