/*
 * Builds new guest accounts and session tokens, and applies the rules for play tokens, rewards and
 * balances to records the caller passes in. Nothing is stored here: after a true result from
 * CreditAdReward or SetBalances the caller must save the account itself. The current time is a
 * parameter too, in milliseconds.
 */
#include "server/Accounts.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "server/SecureRandom.hpp"
#include "server/Sha256.hpp"

namespace server {

Accounts::Accounts(AccountSettings settings) : settings_(std::move(settings)) {}

Account Accounts::NewGuest(Rng& rng, int64_t nowMs) const {
    Account account;
    // The '.' keeps public ids outside the alphabet of login ids.
    account.publicId = "p." + SecureRandom::UrlSafeId(16);
    account.createdAtMs = nowMs;
    UserInfo& info = account.info;
    info.username = SecureRandom::UrlSafeId(kLoginIdBytes);
    info.name = fmt::format("Guest {:06}", rng.Int(0, 1000000));
    info.balance = settings_.startingBalance;
    info.level = 1;
    info.slotAvailable = true;
    info.dailySpinAvailable = true;
    return account;
}

IssuedToken Accounts::IssueToken(int64_t nowMs) const {
    IssuedToken token;
    token.answer.access_token = SecureRandom::UrlSafeId(kTokenBytes);
    token.answer.token_type = "bearer";
    // expires_in is an int, so a longer configured lifetime is cut to INT_MAX seconds.
    token.answer.expires_in = int(std::min<int64_t>(settings_.tokenLifetime.count(), INT_MAX));
    token.answer.scope = "game";
    token.answer.jti = SecureRandom::UrlSafeId(16);
    token.hash = TokenHash(token.answer.access_token);
    // Uses the capped value, so the stored expiry matches what the player is told. The widening
    // matters: 30 days are 2,592,000 seconds, and times 1000 that no longer fits a 32-bit int.
    token.expiresAtMs = nowMs + int64_t(token.answer.expires_in) * 1000;
    return token;
}

std::string Accounts::TokenHash(std::string_view token) {
    return Sha256::HexHash(token);
}

bool Accounts::IsWellFormedToken(std::string_view token) {
    return !token.empty() && token.size() <= kMaxTokenLength &&
           std::all_of(token.begin(), token.end(), SecureRandom::IsUrlSafe);
}

bool Accounts::AcceptsPlayToken(const UserToken& body) const {
    // Calling an empty std::function would throw, so a missing verifier is refused first.
    if (!settings_.playTokenVerifier || body.playToken.empty() || body.username.empty()) {
        return false;
    }
    return settings_.playTokenVerifier(body.playToken, body.username);
}

bool Accounts::IsGameName(std::string_view name) {
    return name == "slots" || name == "roulette" || name == "bingo";
}

bool Accounts::CreditAdReward(Account& account, int64_t nowMs) const {
    // An account with no earlier reward is paid at once, and a gap exactly equal to the interval
    // also pays.
    if (account.lastAdRewardAtMs &&
        nowMs - *account.lastAdRewardAtMs < settings_.adRewardInterval.count()) {
        return false;
    }
    int64_t balance = int64_t(account.info.balance) + settings_.adReward;
    // Summed in 64 bits and capped: INT_MAX - 50 plus 100 ends at INT_MAX, and the reward still
    // counts as paid.
    account.info.balance = int(std::clamp<int64_t>(balance, 0, INT_MAX));
    account.lastAdRewardAtMs = nowMs;
    return true;
}

bool Accounts::SetBalances(Account& account, std::optional<int> balance,
                           std::optional<int> caloriesBalance) {
    // Both values are checked before either is written; an absent one leaves its balance as it
    // was.
    if ((balance && *balance < 0) || (caloriesBalance && *caloriesBalance < 0)) return false;
    if (balance) account.info.balance = *balance;
    if (caloriesBalance) account.info.caloriesBalance = *caloriesBalance;
    return true;
}

}  // namespace server
