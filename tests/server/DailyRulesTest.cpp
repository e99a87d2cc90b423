// The daily reward rules on explicit times: the wheel's draw against its
// weights, its 24-hour clock, and the ladder's streak across UTC days.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>

#include "server/Daily.hpp"

namespace server {
namespace {

// Calls the functions of Daily directly, with the time passed in as milliseconds and with account
// and state as plain locals, so no server or clock is involved. For the wheel, CheckSpin judges
// whether a spin is allowed, DrawSegment picks the segment and SettleSpin pays it and notes the
// time. For the ladder, SignIn moves the streak, and Claim and Info then work from that streak and
// the days already claimed. Steps within a test build on the state left by earlier ones, so their
// order matters.
int64_t At(int day, int hour = 0, int minute = 0, int second = 0) {
    using namespace std::chrono;
    auto date = sys_days{year{2026} / December / day};
    return duration_cast<milliseconds>(date.time_since_epoch() + hours(hour) + minutes(minute) +
                                       seconds(second))
        .count();
}

TEST(DailyWheel, DrawsFollowTheWeights) {
    // A fixed seed makes the million draws the same in every run, so the statistical bounds below
    // do not fail by chance now and then.
    Rng rng(99);
    constexpr int kDraws = 1000000;
    std::array<int, wire::kWheelSegments.size()> counts{};
    int64_t paid = 0;
    for (int i = 0; i < kDraws; ++i) {
        int position = Daily::DrawSegment(rng);
        ASSERT_GE(position, 0);
        ASSERT_LT(position, int(counts.size()));
        ++counts[size_t(position)];
        paid += wire::kWheelSegments[size_t(position)].amount;
    }
    int total = 0;
    double mean = 0;
    for (const auto& s : wire::kWheelSegments) total += s.weight;
    // The average prize by the weights alone. The amount is made a double first, so dividing by
    // total drops no fraction.
    for (const auto& s : wire::kWheelSegments) mean += double(s.amount) * s.weight / total;
    // Two separate checks: the table itself must average about 500 coins a spin, and the draws
    // must come within 5 coins of the table's average.
    EXPECT_NEAR(mean, 500, 50);
    EXPECT_NEAR(double(paid) / kDraws, mean, 5);
    double chi = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
        double expected = double(kDraws) * wire::kWheelSegments[i].weight / total;
        // The chi-squared sum: the squared distance from the expected count, divided by that
        // count. With 100000 expected and 100300 drawn, a segment adds 300 * 300 / 100000 = 0.9.
        // Every weight must be above zero, or this would divide by zero.
        chi += (counts[i] - expected) * (counts[i] - expected) / expected;
    }
    // 11 degrees of freedom: 31.3 is the 0.1 % tail.
    EXPECT_LT(chi, 31.3);
}

TEST(DailyWheel, TurnsOncePer24Hours) {
    DailyState state;
    Account account;
    account.info.balance = 1000;
    // A state without a spin counts as a full day since the last one, so a new account may spin at
    // once.
    EXPECT_EQ(Daily::SecondsSinceSpin(state, At(1)), 86400);
    EXPECT_EQ(Daily::CheckSpin(account, state, At(1)).refusal, DailyRefusal::None);
    // The segment is an argument here, so the outcome is known without a draw.
    auto item = Daily::SettleSpin(account, state, 3, At(1, 10));
    EXPECT_EQ(item.position, 3);
    EXPECT_EQ(item.amount, wire::kWheelSegments[3].amount);
    EXPECT_EQ(account.info.balance, 1000 + item.amount);
    EXPECT_FALSE(account.info.dailySpinAvailable);

    struct Case {
        int64_t now;
        bool allowed;
        int64_t seconds;
    };
    // The seconds stay between 0 and 86400. An hour before the spin gives 0 and not -3600, and
    // three days after it still gives 86400. The limit lies between 86399, which is refused, and
    // 86400, which is allowed.
    const Case cases[] = {
        {At(1, 10), false, 0},
        {At(1, 11), false, 3600},
        {At(2, 9, 59, 59), false, 86399},
        {At(2, 10), true, 86400},
        {At(5, 10), true, 86400},
        {At(1, 9), false, 0},  // a clock that went back
    };
    for (const auto& c : cases) {
        // CheckSpin leaves the time of the last spin alone, so the cases can share one state and
        // stand in any order.
        auto outcome = Daily::CheckSpin(account, state, c.now);
        EXPECT_EQ(outcome.refusal == DailyRefusal::None, c.allowed) << c.now;
        EXPECT_EQ(Daily::SecondsSinceSpin(state, c.now), c.seconds) << c.now;
        EXPECT_EQ(Daily::SpinAvailable(state, c.now), c.allowed) << c.now;
    }
    EXPECT_EQ(Daily::CheckSpin(account, state, At(2, 9, 59, 59)).message,
              "The wheel turns once a day. Next spin in 00:00:01.");
}

TEST(DailyWheel, ABalanceAtItsLimitIsRefusedBeforeTheDraw) {
    DailyState state;
    Account account;
    // Leaves room for 4999 coins, so a prize of 5000 would pass INT_MAX by one. No segment has
    // been drawn yet, so the refusal cannot depend on which prize would have come up.
    account.info.balance = INT_MAX - 4999;
    EXPECT_EQ(Daily::CheckSpin(account, state, At(1)).refusal, DailyRefusal::TooLarge);
}

// Reduces the ladder to its flags, where index 0 is day 1.
std::vector<bool> Available(const GradualAwardInfo& info) {
    std::vector<bool> days;
    for (const auto& entry : info.historyAwards) days.push_back(entry.awardAvailable);
    return days;
}

TEST(DailyLadder, StreakCountsConsecutiveUtcDays) {
    DailyState state;
    struct Step {
        int64_t now;
        int streak;
    };
    // The steps share one state. The step back to the 4th must not replace the 5th as the last
    // sign-in, or the 6th would follow a gap and give 1 in place of 2.
    const Step steps[] = {
        {At(1, 12), 1},   {At(1, 23, 59), 1},  // the same day twice
        {At(2, 0, 1), 2},                      // 23:59 -> 00:01 is the next day
        {At(3, 8), 3},    {At(5, 8), 1},       // a missed day starts again
        {At(4, 8), 1},                         // a clock that went back changes nothing
        {At(6, 0), 2},
    };
    for (const auto& step : steps) {
        Daily::SignIn(state, step.now);
        EXPECT_EQ(state.winStreak, step.streak) << step.now;
    }
}

TEST(DailyLadder, DaysAreClaimedOnceAndLapseWithANewLadder) {
    DailyState state;
    Account account;
    // Three days in a row bring the streak to 3, which opens days 1 to 3.
    Daily::SignIn(state, At(1));
    Daily::SignIn(state, At(2));
    Daily::SignIn(state, At(3));
    auto info = Daily::Info(account, state);
    ASSERT_EQ(info.historyAwards.size(), 30u);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(info.historyAwards[size_t(i)].award.awardDay, i + 1);
        EXPECT_EQ(info.historyAwards[size_t(i)].award.wonBonus, 100 * (i + 1));
    }
    EXPECT_EQ(Available(info)[2], true);
    EXPECT_EQ(Available(info)[3], false);

    EXPECT_EQ(Daily::Claim(account, state, 3, At(3)).refusal, DailyRefusal::None);
    // The account starts at zero, so this is the prize of day 3 alone: 3 times 100.
    EXPECT_EQ(account.info.balance, 300);
    EXPECT_EQ(Daily::Claim(account, state, 3, At(3)).refusal, DailyRefusal::Claimed);
    EXPECT_EQ(Daily::Claim(account, state, 4, At(3)).refusal, DailyRefusal::NotReached);
    EXPECT_EQ(Daily::Claim(account, state, 0, At(3)).refusal, DailyRefusal::BadDay);
    EXPECT_EQ(Daily::Claim(account, state, 31, At(3)).refusal, DailyRefusal::BadDay);
    EXPECT_EQ(account.info.balance, 300);
    info = Daily::Info(account, state);
    // Days 1 and 2 are open, day 3 is shut because it was claimed, and the rest because the streak
    // has not reached them.
    EXPECT_EQ(
        Available(info),
        (std::vector<bool>{true,  true,  false, false, false, false, false, false, false, false,
                           false, false, false, false, false, false, false, false, false, false,
                           false, false, false, false, false, false, false, false, false, false}));
    EXPECT_EQ(info.lastUserAwardDate, "2026-12-03");
    EXPECT_EQ(info.lastSignInDate, "2026-12-03");

    // Days 1 and 2 stay claimable the next day, and lapse after a missed one.
    Daily::SignIn(state, At(4));
    EXPECT_EQ(Daily::Claim(account, state, 1, At(4)).refusal, DailyRefusal::None);
    // Skipping the 5th starts a new ladder: the streak is 1 again and the claimed days are
    // forgotten.
    Daily::SignIn(state, At(6));
    EXPECT_EQ(Daily::Claim(account, state, 2, At(6)).refusal, DailyRefusal::NotReached);
    // Day 1 was already paid on the 4th, but it belongs to the new ladder now and pays again.
    EXPECT_EQ(Daily::Claim(account, state, 1, At(6)).refusal, DailyRefusal::None);
    // 300 for day 3 and 100 for each of the two claims of day 1.
    EXPECT_EQ(account.info.balance, 500);
}

TEST(DailyLadder, TheDayAfterDayThirtyStartsAgain) {
    DailyState state;
    // Adds whole days to the 1st, so the last sign-in falls on the 30th with no gap before it.
    for (int day = 1; day <= 30; ++day) Daily::SignIn(state, At(1) + (day - 1) * Daily::kDayMs);
    EXPECT_EQ(state.winStreak, 30);
    Account account;
    EXPECT_EQ(Daily::Claim(account, state, 30, At(30)).refusal, DailyRefusal::None);
    EXPECT_EQ(account.info.balance, 3000);
    Daily::SignIn(state, At(31));
    EXPECT_EQ(state.winStreak, 1);
    // Day 30 was claimed just before, so an empty list shows that the new ladder cleared it.
    EXPECT_TRUE(state.claimedDays.empty());
}

TEST(DailyLadder, TheClaimBodyIsReadStrictly) {
    struct Case {
        const char* body;
        // Empty means the body is refused as unreadable. Zero means it was read but names no
        // usable day, which Claim turns down as BadDay.
        std::optional<int> day;
    };
    // A missing field and a whole number too large for an int both read as 0, while text, a
    // fraction, null, an array and an empty body are refused.
    const Case cases[] = {
        {R"({"awardDay":3})", 3},
        {"{}", 0},
        {R"({"awardDay":"3"})", {}},
        {R"({"awardDay":3.5})", {}},
        {R"({"awardDay":null})", {}},
        {"[3]", {}},
        {"", {}},
        {R"({"awardDay":99999999999})", 0},
    };
    for (const auto& c : cases) {
        auto claim = Daily::ReadClaim(c.body);
        // Stops on a mismatch, so c.day is known to hold a value wherever it is read below.
        ASSERT_EQ(claim.has_value(), c.day.has_value()) << c.body;
        if (claim) {
            EXPECT_EQ(claim->awardDay, *c.day) << c.body;
        }
    }
}

}  // namespace
}  // namespace server
