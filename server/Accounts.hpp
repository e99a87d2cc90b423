#pragma once
// Accounts: the account rules of the game server. What a new guest starts
// with, how a session token is made and checked, which play tokens log in,
// which game visits are counted, when a rewarded video pays, and which
// balances an operator may set. Plain records in and out, with no HTTP and no
// SQL: callers load and save accounts through Store, inside one transaction
// per request.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "server/Records.hpp"
#include "server/Rng.hpp"

namespace server {

// One player's stored state: the user record plus what only the server sees.
struct Account {
    int64_t id = 0;        // store key, 0 until stored; lower ids are older accounts
    std::string publicId;  // shown to other players instead of the login id; cannot log in
    int64_t createdAtMs = 0;
    std::optional<int64_t> lastAdRewardAtMs;
    UserInfo info;  // info.username is the login id: a credential
};

// A new session token. Only `hash` is stored; `answer.access_token` goes to the player once.
struct IssuedToken {
    LoginResponse answer;
    std::string hash;
    int64_t expiresAtMs = 0;
};

using PlayTokenVerifier =
    std::function<bool(const std::string& playToken, const std::string& username)>;

struct AccountSettings {
    int startingBalance = 1000;
    std::chrono::seconds tokenLifetime = std::chrono::hours(24 * 30);
    int adReward = 100;
    std::chrono::milliseconds adRewardInterval = std::chrono::minutes(5);
    PlayTokenVerifier playTokenVerifier;  // empty: play-token login is refused
};

class Accounts {
public:
    static constexpr size_t kLoginIdBytes = 18;  // 144 bits
    static constexpr size_t kTokenBytes = 32;    // 256 bits
    static constexpr size_t kMaxTokenLength = 256;

    explicit Accounts(AccountSettings settings);

    // A fresh guest: unguessable login id, "Guest " and six digits from `rng`, starting values.
    Account NewGuest(Rng& rng, int64_t nowMs) const;
    IssuedToken IssueToken(int64_t nowMs) const;
    static std::string TokenHash(std::string_view token);
    // Cheap shape check before any lookup: URL-safe characters, bounded length.
    static bool IsWellFormedToken(std::string_view token);

    bool AcceptsPlayToken(const UserToken& body) const;

    static bool IsGameName(std::string_view name);

    // Pays the rewarded-video reward unless the last one is younger than the interval.
    bool CreditAdReward(Account& account, int64_t nowMs) const;

    // Sets the given balances; false (and nothing changed) when one is negative.
    static bool SetBalances(Account& account, std::optional<int> balance,
                            std::optional<int> caloriesBalance);

    const AccountSettings& Settings() const { return settings_; }

private:
    AccountSettings settings_;
};

}  // namespace server
