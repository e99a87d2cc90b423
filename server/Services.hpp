#pragma once
// Services: what every endpoint of the server works with. The settings, the
// store, the rules (accounts, scoreboard, and those later games add), the game
// generator and the guest-name generator behind their locks, and the clock.
// One per running server; handlers on httplib's worker threads share it, so
// everything here is thread-safe.
#include <httplib.h>

#include <mutex>

#include "server/Accounts.hpp"
#include "server/GameServer.hpp"
#include "server/Rng.hpp"
#include "server/Scoreboard.hpp"
#include "server/SignUpLimit.hpp"
#include "server/store/Store.hpp"

namespace server {

class Services {
public:
    Services(const ServerConfig& config, Store& store);

    const ServerConfig& config;
    Store& store;
    const Accounts accounts;
    const Scoreboard scoreboard;
    const SignUpLimit guestSignUps;

    int64_t NowMs() const;

    // Runs `draw(rng)` under the generator's lock, so a seed replays the same games.
    template <class Draw>
    auto WithRng(Draw&& draw) {
        std::lock_guard lock(rngMutex_);
        return draw(rng_);
    }

    // The same for the visible guest names, on a generator of their own.
    template <class Draw>
    auto WithNameRng(Draw&& draw) {
        std::lock_guard lock(nameRngMutex_);
        return draw(nameRng_);
    }

    // The caller's account, from the request's bearer token; nothing when the token is
    // missing, malformed, unknown or expired.
    std::optional<Account> Caller(Store::Tx& tx, const httplib::Request& req) const;

private:
    Rng rng_;
    std::mutex rngMutex_;
    Rng nameRng_;
    std::mutex nameRngMutex_;
};

void SendUnauthorized(httplib::Response& res);

}  // namespace server
