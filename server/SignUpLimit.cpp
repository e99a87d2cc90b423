/*
 * Counts guest sign-ups per address in windows kept in the store, with the caller passing in the
 * time. Allow both decides and records, so it needs a write transaction, while WaitMs only reads
 * and tells how long a full window has left.
 */
#include "server/SignUpLimit.hpp"

#include <algorithm>

namespace server {

SignUpLimit::SignUpLimit(int perWindow, std::chrono::milliseconds window)
    : perWindow_(std::max(perWindow, 0)), windowMs_(std::max<int64_t>(window.count(), 0)) {}

bool SignUpLimit::Allow(Store::Tx& tx, const std::string& address, int64_t nowMs) const {
    if (perWindow_ == 0) return true;
    tx.DropSignUpWindowsBefore(nowMs - windowMs_);
    SignUpWindow window = tx.SignUpWindowOf(address).value_or(SignUpWindow{});
    if (window.count == 0 || nowMs - window.startMs >= windowMs_) window = {nowMs, 0};
    // A refusal returns before the address's window is written, so repeated tries neither raise
    // the count nor push the window's end back.
    if (window.count >= perWindow_) return false;
    ++window.count;
    tx.SetSignUpWindow(address, window);
    return true;
}

int64_t SignUpLimit::WaitMs(Store::Tx& tx, const std::string& address, int64_t nowMs) const {
    if (perWindow_ == 0) return 0;
    auto window = tx.SignUpWindowOf(address);
    if (!window || window->count < perWindow_) return 0;
    return std::max<int64_t>(window->startMs + windowMs_ - nowMs, 0);
}

}  // namespace server
