/*
 * Counts sign-ups per address in fixed windows under one mutex; Allow books a sign-up, while
 * WaitMs only reads.
 */
#include "server/SignUpLimit.hpp"

#include <algorithm>

namespace server {
namespace {
constexpr size_t kPruneAbove = 4096;
}

SignUpLimit::SignUpLimit(int perWindow, std::chrono::milliseconds window)
    : perWindow_(std::max(perWindow, 0)), windowMs_(std::max<int64_t>(window.count(), 0)) {}

bool SignUpLimit::Allow(const std::string& address, int64_t nowMs) {
    if (perWindow_ == 0) return true;
    std::lock_guard lock(mutex_);
    // Pruning comes before the lookup, since erasing an entry would leave a reference to it
    // dangling.
    if (windows_.size() > kPruneAbove) PruneExpired(nowMs);
    Window& window = windows_[address];
    // A count of 0 marks an entry just created by the lookup.
    if (window.count == 0 || nowMs - window.startMs >= windowMs_) window = {nowMs, 0};
    // A refused try changes nothing, so repeated tries don't lengthen the wait.
    if (window.count >= perWindow_) return false;
    ++window.count;
    return true;
}

int64_t SignUpLimit::WaitMs(const std::string& address, int64_t nowMs) const {
    if (perWindow_ == 0) return 0;
    std::lock_guard lock(mutex_);
    auto it = windows_.find(address);
    if (it == windows_.end() || it->second.count < perWindow_) return 0;
    return std::max<int64_t>(it->second.startMs + windowMs_ - nowMs, 0);
}

void SignUpLimit::PruneExpired(int64_t nowMs) {
    std::erase_if(windows_,
                  [&](const auto& entry) { return nowMs - entry.second.startMs >= windowMs_; });
}

}  // namespace server
