#pragma once
// The daily rewards' records and paths: the prize wheel's answer, the bonus
// ladder's answer and its claim body, and the wheel's twelve segments (prize,
// weight and picture), which both sides read from here so the segment the
// server names is the one the wheel shows.
//
// The wheel: POST kDailySpin answers a RewardItem (or a refusal with a
// message, HTTP 200), GET kDailyTime the seconds since the last spin as a
// bare integer (86400 when a spin is due). The ladder: GET kDailyBonus
// answers GradualAwardInfo, PUT kDailyBonus with an AwardForRequest claims a
// day (a refusal is HTTP 409 with an Error whose status is 503).
#include <array>
#include <string>
#include <vector>

#include "engine/core/Record.hpp"
#include "wire/Session.hpp"

struct RewardItem {
    int position = 0;
    int amount = 0;
    std::string name;
};
ENGINE_RECORD(RewardItem, position, amount, name)

struct Award {
    int awardDay = 0;
    int wonBonus = 0;
};
ENGINE_RECORD(Award, awardDay, wonBonus)

struct HistoryAward {
    bool awardAvailable = false;
    Award award;
};
ENGINE_RECORD(HistoryAward, awardAvailable, award)

// Dates are ISO 8601 ("2026-12-24"), empty before the first sign-in or claim.
struct GradualAwardInfo {
    app::UserInfo user;
    std::string lastUserAwardDate;
    std::string lastSignInDate;
    int winStreak = 0;
    std::string lastAward;
    std::vector<HistoryAward> historyAwards;
};
ENGINE_RECORD(GradualAwardInfo, user, lastUserAwardDate, lastSignInDate, winStreak, lastAward,
              historyAwards)

struct AwardForRequest {
    int awardDay = 0;
};
ENGINE_RECORD(AwardForRequest, awardDay)

namespace wire {

inline constexpr const char* kDailySpin = "/api/daily/spin";
inline constexpr const char* kDailyTime = "/api/daily/time";
inline constexpr const char* kDailyBonus = "/api/daily/bonus";

// One segment of the prize wheel: its prize in coins, its chance relative to
// the others' and the sprite that shows it.
struct WheelSegment {
    int amount;
    int weight;
    const char* picture;
};

inline constexpr const char* kWheelCoins = "wheel_coins";
inline constexpr const char* kWheelBag = "wheel_bag";
inline constexpr const char* kWheelGem = "wheel_gem";

// In wheel order (segment i is `position` i). The weights make small prizes
// common and the big ones rare, for a mean prize near 500 coins.
inline constexpr std::array<WheelSegment, 12> kWheelSegments{{
    {100, 12, kWheelCoins},
    {500, 10, kWheelCoins},
    {200, 10, kWheelCoins},
    {1000, 8, kWheelBag},
    {100, 12, kWheelCoins},
    {300, 10, kWheelCoins},
    {200, 10, kWheelCoins},
    {2000, 4, kWheelBag},
    {100, 12, kWheelCoins},
    {400, 8, kWheelCoins},
    {300, 10, kWheelCoins},
    {5000, 3, kWheelGem},
}};

// The ladder: a day's bonus is kBonusPerDay times its number, up to kLadderDays.
inline constexpr int kLadderDays = 30;
inline constexpr int kBonusPerDay = 100;

// The wheel turns once per this many seconds.
inline constexpr int kDailySpinSeconds = 24 * 60 * 60;

}  // namespace wire
