#pragma once
// SignUpLimit: how many guest accounts one network address may make in a
// window of time. Each address gets a fixed window that starts with its first
// sign-up; once `perWindow` accounts were made in it, Allow says no until the
// window ends. The windows live in the store (Tx's sign-up windows), so every
// server instance over one database counts the same sign-ups: Allow runs
// inside the sign-up's write transaction, which holds the address's window
// until it commits. Windows that ended are dropped as new sign-ups come.
// A limit of 0 lets everyone through (tests that need many guests).
#include <chrono>
#include <cstdint>
#include <string>

#include "server/store/Store.hpp"

namespace server {

class SignUpLimit {
public:
    SignUpLimit(int perWindow, std::chrono::milliseconds window);

    // True, and counts the sign-up, when `address` may make one more account now.
    bool Allow(Store::Tx& tx, const std::string& address, int64_t nowMs) const;
    // Milliseconds until `address` may sign up again; 0 when it may now.
    int64_t WaitMs(Store::Tx& tx, const std::string& address, int64_t nowMs) const;

private:
    const int perWindow_;
    const int64_t windowMs_;
};

}  // namespace server
