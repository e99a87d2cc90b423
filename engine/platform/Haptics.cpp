/*
 * Keeps one process-wide list of haptic requests: Vibrate and PerformFeedback append to it, Calls
 * exposes it live, and ClearCalls or the registered reset empties it.
 */
#include "engine/platform/Haptics.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Statics.hpp"

namespace engine {
namespace {

// Built on first use, so it is ready even when other static objects ask for it during start-up.
std::vector<HapticCall>& Journal() {
    static std::vector<HapticCall> calls;
    return calls;
}

StaticReset hapticsReset{[] { Journal().clear(); }};

}  // namespace

void Haptics::Vibrate(int milliseconds) {
    if (milliseconds < 0) {
        Log::Warning("Vibrate: a duration cannot be negative (" + std::to_string(milliseconds) +
                     " ms)");
        return;
    }
    Journal().push_back({HapticCall::Kind::Vibrate, milliseconds, 0});
}

bool Haptics::PerformFeedback(int feedbackConstant) {
    Journal().push_back({HapticCall::Kind::Feedback, 0, feedbackConstant});
    return true;
}

const std::vector<HapticCall>& Haptics::Calls() {
    return Journal();
}

void Haptics::ClearCalls() {
    Journal().clear();
}

}  // namespace engine
