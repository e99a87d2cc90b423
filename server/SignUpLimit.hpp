#pragma once
// SignUpLimit: how many guest accounts one network address may make in a
// window of time. Each address gets a fixed window that starts with its first
// sign-up; once `perWindow` accounts were made in it, Allow says no until the
// window ends. Shared by the server's worker threads, so it is thread-safe;
// it keeps only addresses whose window is still open, pruned as it grows.
// A limit of 0 lets everyone through (tests that need many guests).
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class SignUpLimit {
public:
    SignUpLimit(int perWindow, std::chrono::milliseconds window);

    // True, and counts the sign-up, when `address` may make one more account now.
    bool Allow(const std::string& address, int64_t nowMs);
    // Milliseconds until `address` may sign up again; 0 when it may now.
    int64_t WaitMs(const std::string& address, int64_t nowMs) const;

private:
    struct Window {
        int64_t startMs = 0;
        int count = 0;
    };
    void PruneExpired(int64_t nowMs);

    const int perWindow_;
    const int64_t windowMs_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Window> windows_;
};

}  // namespace server
