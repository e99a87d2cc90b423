/*
 * Decides and books the daily wheel spin and the sign-in ladder by editing the Account and
 * DailyState passed in, with no clock or storage of its own. A spin goes through CheckSpin,
 * DrawSegment and SettleSpin in that order, since only the first tests the time and the balance.
 * On the ladder, SignIn brings winStreak and claimedDays up to today, and Claim and Info then take
 * both as they stand.
 */
#include "server/Daily.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <nlohmann/json.hpp>

namespace server {
namespace {

DailyOutcome Refuse(DailyRefusal refusal, std::string message) {
    return {refusal, std::move(message)};
}

bool Fits(int balance, int64_t prize) {
    return int64_t(balance) + prize <= INT_MAX;
}

// Plain division truncates toward zero, which would put the last moments of 1969 into day 0.
// Rounding down gives -1 / 86400000 = -1, the day before.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

int64_t Daily::UtcDay(int64_t ms) {
    return FloorDiv(ms, kDayMs);
}

std::string Daily::IsoDate(int64_t utcDay) {
    using namespace std::chrono;
    year_month_day date{sys_days{days{utcDay}}};
    return fmt::format("{:04}-{:02}-{:02}", int(date.year()), unsigned(date.month()),
                       unsigned(date.day()));
}

std::string Daily::IsoDateTime(int64_t ms) {
    int64_t day = UtcDay(ms);
    // The day is rounded down, so this remainder is never negative, even for times before 1970.
    int64_t second = (ms - day * kDayMs) / 1000;
    return fmt::format("{}T{:02}:{:02}:{:02}Z", IsoDate(day), second / 3600, second / 60 % 60,
                       second % 60);
}

int64_t Daily::SecondsSinceSpin(const DailyState& state, int64_t nowMs) {
    if (!state.lastSpinAtMs) return wire::kDailySpinSeconds;
    int64_t seconds = (nowMs - *state.lastSpinAtMs) / 1000;
    // A clock set back gives a negative difference, reported as 0. Whole seconds are cut off, so
    // the upper limit is reached at the same millisecond as SpinAvailable turns true.
    return std::clamp<int64_t>(seconds, 0, wire::kDailySpinSeconds);
}

bool Daily::SpinAvailable(const DailyState& state, int64_t nowMs) {
    return !state.lastSpinAtMs || nowMs - *state.lastSpinAtMs >= kSpinIntervalMs;
}

bool Daily::DeriveSpinFlag(Account& account, const DailyState& state, int64_t nowMs) {
    bool available = SpinAvailable(state, nowMs);
    if (account.info.dailySpinAvailable == available) return false;
    account.info.dailySpinAvailable = available;
    return true;
}

int Daily::DrawSegment(Rng& rng) {
    int total = 0;
    for (const auto& segment : wire::kWheelSegments) total += segment.weight;
    int r = rng.Int(0, total);
    // Each segment takes a stretch of the range as long as its weight. With weights 5, 3 and 2, a
    // draw of 6 goes to 1, then to -2, and picks index 1. A draw that no weight brings below zero
    // falls to the last segment.
    for (size_t i = 0; i < wire::kWheelSegments.size(); ++i) {
        r -= wire::kWheelSegments[i].weight;
        if (r < 0) return int(i);
    }
    return int(wire::kWheelSegments.size()) - 1;
}

DailyOutcome Daily::CheckSpin(const Account& account, const DailyState& state, int64_t nowMs) {
    if (!SpinAvailable(state, nowMs)) {
        // lastSpinAtMs is set here, because SpinAvailable is true without it. Adding 999 rounds
        // up, so with 1 ms left the message shows 00:00:01 and not zero.
        int64_t left = (*state.lastSpinAtMs + kSpinIntervalMs - nowMs + 999) / 1000;
        return Refuse(DailyRefusal::TooSoon,
                      fmt::format("The wheel turns once a day. Next spin in {:02}:{:02}:{:02}.",
                                  left / 3600, left / 60 % 60, left % 60));
    }
    int biggest = 0;
    for (const auto& segment : wire::kWheelSegments) biggest = std::max(biggest, segment.amount);
    if (!Fits(account.info.balance, biggest))
        return Refuse(DailyRefusal::TooLarge, "Your balance can't take more coins.");
    return {};
}

// Adds the prize without a range check, so CheckSpin must have accepted the same account and time
// first. A position off the wheel throws from at() before anything is changed.
RewardItem Daily::SettleSpin(Account& account, DailyState& state, int position, int64_t nowMs) {
    const auto& segment = wire::kWheelSegments.at(size_t(position));
    account.info.balance += segment.amount;
    account.info.dailySpinAvailable = false;
    state.lastSpinAtMs = nowMs;
    return {position, segment.amount, fmt::format("{} coins", segment.amount)};
}

void Daily::SignIn(DailyState& state, int64_t nowMs) {
    int64_t today = UtcDay(nowMs);
    if (state.lastSignInDay && today <= *state.lastSignInDay) return;
    // With a last sign-in on day 100 and a streak of 4, day 101 makes it 5, while day 102 starts
    // again at 1. Clearing claimedDays on a restart lets the new ladder pay the same day numbers
    // again.
    bool next = state.lastSignInDay && today == *state.lastSignInDay + 1 && state.winStreak >= 1 &&
                state.winStreak < wire::kLadderDays;
    if (next) {
        state.winStreak += 1;
    } else {
        state.winStreak = 1;
        state.claimedDays.clear();
    }
    state.lastSignInDay = today;
}

GradualAwardInfo Daily::Info(const Account& account, const DailyState& state) {
    GradualAwardInfo info;
    info.user = account.info;
    if (state.lastAwardAtMs) {
        info.lastUserAwardDate = IsoDate(UtcDay(*state.lastAwardAtMs));
        info.lastAward = IsoDateTime(*state.lastAwardAtMs);
    }
    if (state.lastSignInDay) info.lastSignInDate = IsoDate(*state.lastSignInDay);
    info.winStreak = state.winStreak;
    for (int day = 1; day <= wire::kLadderDays; ++day) {
        bool claimed = std::find(state.claimedDays.begin(), state.claimedDays.end(), day) !=
                       state.claimedDays.end();
        // The flag marks a day that can be collected now: with a streak of 3 and day 1 claimed, it
        // is true for days 2 and 3 only.
        info.historyAwards.push_back({day <= state.winStreak && !claimed, {day, BonusOf(day)}});
    }
    return info;
}

DailyOutcome Daily::Claim(Account& account, DailyState& state, int day, int64_t nowMs) {
    // Every refusal returns before the first change, so a refused claim leaves the balance and the
    // claimed days as they were.
    if (day < 1 || day > wire::kLadderDays)
        return Refuse(DailyRefusal::BadDay, fmt::format("There is no day {} on the ladder.", day));
    if (day > state.winStreak)
        return Refuse(DailyRefusal::NotReached, fmt::format("Day {} is not reached yet.", day));
    if (std::find(state.claimedDays.begin(), state.claimedDays.end(), day) !=
        state.claimedDays.end())
        return Refuse(DailyRefusal::Claimed,
                      fmt::format("The bonus of day {} is already collected.", day));
    // A day refused here is not marked as claimed, so it can still be collected once the balance
    // has room, as long as this ladder runs.
    if (!Fits(account.info.balance, BonusOf(day)))
        return Refuse(DailyRefusal::TooLarge, "Your balance can't take more coins.");
    account.info.balance += BonusOf(day);
    state.claimedDays.push_back(day);
    state.lastAwardAtMs = nowMs;
    return {};
}

std::optional<AwardForRequest> Daily::ReadClaim(std::string_view body, std::string* problem) {
    auto fail = [&](const char* reason) -> std::optional<AwardForRequest> {
        if (problem) *problem = reason;
        return std::nullopt;
    };
    auto j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("The body is not a JSON object.");
    AwardForRequest claim;
    auto day = j.find("awardDay");
    if (day == j.end()) return claim;
    if (!day->is_number_integer()) return fail("awardDay must be a whole number.");
    // The range is tested before narrowing, since 4294967297 cut to an int would become 1, a real
    // day. Unsigned values are compared as unsigned, because a huge one read as int64_t could come
    // out negative and pass.
    if (day->is_number_unsigned()
            ? day->get<uint64_t>() <= uint64_t(INT_MAX)
            : day->get<int64_t>() >= INT_MIN && day->get<int64_t>() <= INT_MAX)
        claim.awardDay = int(day->get<int64_t>());
    return claim;
}

}  // namespace server
