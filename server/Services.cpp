/*
 * Ties the server's settings, store, rules and generators together and identifies who sends a
 * request. Caller takes the token from the request, hashes it and looks the hash up inside the
 * caller's own transaction, so the account it returns belongs to the same view as the work that
 * follows.
 */
#include "server/Services.hpp"

#include "server/Http.hpp"

namespace server {
namespace {

AccountSettings AccountSettingsOf(const ServerConfig& config) {
    AccountSettings settings;
    settings.startingBalance = config.startingBalance;
    settings.tokenLifetime = config.tokenLifetime;
    settings.adReward = config.adReward;
    settings.adRewardInterval = config.adRewardInterval;
    settings.playTokenVerifier = config.playTokenVerifier;
    return settings;
}

}  // namespace

// Config and store are held by reference and must outlive this object. Both generators share one
// seed under different names.
Services::Services(const ServerConfig& config, Store& store)
    : config(config),
      store(store),
      accounts(AccountSettingsOf(config)),
      scoreboard(config.boardTopSize, config.boardCallerCap),
      guestSignUps(config.guestSignUpsPerAddress, config.guestSignUpWindow),
      rng_(config.seed, "games"),
      nameRng_(config.seed, "names") {}

// A clock set in the config replaces the system clock, for token expiry in Caller too.
int64_t Services::NowMs() const {
    auto now = config.clock ? config.clock() : std::chrono::system_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
}

std::optional<Account> Services::Caller(Store::Tx& tx, const httplib::Request& req) const {
    auto token = http::BearerToken(req);
    // A malformed token is turned away before it costs a hash and a lookup.
    if (!token || !Accounts::IsWellFormedToken(*token)) return std::nullopt;
    return tx.AccountByToken(Accounts::TokenHash(*token), NowMs());
}

void SendUnauthorized(httplib::Response& res) {
    http::SendError(res, 401, "unauthorized", "The bearer token is missing, invalid or expired.",
                    "Please log in again.");
}

}  // namespace server
