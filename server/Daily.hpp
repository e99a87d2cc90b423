#pragma once
// Daily: the rules of the daily rewards, on the server's clock. The prize
// wheel turns once per 24 hours and its segment is drawn here by weight; the
// bonus ladder counts consecutive UTC days of sign-in (a day is the UTC
// calendar day of the request), up to 30, and pays each day reached once.
//
// Plain records in and out, with no HTTP and no SQL. The caller loads the
// player's DailyState and account, applies one rule and saves both inside
// one store transaction, so two requests of one player at once see each
// other's result (a day is paid once, a spin books once). Every rule takes
// the time as `nowMs`, so tests set it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Record.hpp"
#include "server/Accounts.hpp"
#include "server/Rng.hpp"
#include "wire/Rewards.hpp"

namespace server {

// Saved per player under kGame. Days are UTC days since 1970-01-01.
struct DailyState {
    std::optional<int64_t> lastSpinAtMs;
    std::optional<int64_t> lastSignInDay;
    int winStreak = 0;
    std::vector<int> claimedDays;  // of the ladder now running
    std::optional<int64_t> lastAwardAtMs;
};
ENGINE_RECORD(DailyState, lastSpinAtMs, lastSignInDay, winStreak, claimedDays, lastAwardAtMs)

enum class DailyRefusal {
    None,
    TooSoon,     // the wheel turned less than 24 hours ago
    BadDay,      // a claimed day outside 1..30
    NotReached,  // a day beyond the streak
    Claimed,     // a day already paid
    TooLarge,    // the prize would take the balance past its int range
};

struct DailyOutcome {
    DailyRefusal refusal = DailyRefusal::None;
    std::string message;  // for the player, when refused
};

class Daily {
public:
    static constexpr const char* kGame = "daily";
    static constexpr int64_t kSpinIntervalMs = int64_t(wire::kDailySpinSeconds) * 1000;
    static constexpr int64_t kDayMs = 24 * 60 * 60 * 1000;

    static int64_t UtcDay(int64_t ms);
    static std::string IsoDate(int64_t utcDay);  // "2026-12-24"
    static std::string IsoDateTime(int64_t ms);  // "2026-12-24T10:00:00Z"

    // The wheel. Seconds since the last spin, from 0 to 86400; 86400 when a
    // spin is due (also before the first).
    static int64_t SecondsSinceSpin(const DailyState& state, int64_t nowMs);
    static bool SpinAvailable(const DailyState& state, int64_t nowMs);
    // Sets the account's dailySpinAvailable from the last spin; true when it changed.
    static bool DeriveSpinFlag(Account& account, const DailyState& state, int64_t nowMs);
    // A segment index by the segments' weights.
    static int DrawSegment(Rng& rng);
    // Refuses a spin within 24 hours of the last one, or one whose biggest prize
    // would not fit the balance (so the refusal never depends on the draw).
    static DailyOutcome CheckSpin(const Account& account, const DailyState& state, int64_t nowMs);
    // Books an accepted spin: the segment's prize, the spin's time, the flag cleared.
    static RewardItem SettleSpin(Account& account, DailyState& state, int position, int64_t nowMs);

    // The ladder. Counts today as a sign-in: the next day raises the streak, a
    // missed day or the day after day 30 starts a new ladder at day 1 (unclaimed
    // days lapse). A clock that went back changes nothing.
    static void SignIn(DailyState& state, int64_t nowMs);
    static GradualAwardInfo Info(const Account& account, const DailyState& state);
    // Pays day `day`'s bonus once; call SignIn first so a lapsed day is not paid.
    static DailyOutcome Claim(Account& account, DailyState& state, int day, int64_t nowMs);
    static int BonusOf(int day) { return wire::kBonusPerDay * day; }

    // The claim body, read strictly: a JSON object whose awardDay, when present,
    // is a whole number (one beyond the int range reads as 0, a day that is not
    // on the ladder). Nothing, with the reason in `problem`, otherwise.
    static std::optional<AwardForRequest> ReadClaim(std::string_view body,
                                                    std::string* problem = nullptr);
};

}  // namespace server
