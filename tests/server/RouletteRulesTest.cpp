// The roulette rules without HTTP: payouts, the checks of a bet list, the draw and the booking.
#include <gtest/gtest.h>

#include <climits>

#include "server/Roulette.hpp"

namespace server {
namespace {

// Both ends are included: Range(1, 34, 3) gives the 12 numbers 1, 4, 7 up to 34, one column of the
// table.
std::vector<int64_t> Range(int64_t first, int64_t last, int64_t step = 1) {
    std::vector<int64_t> numbers;
    for (int64_t n = first; n <= last; n += step) numbers.push_back(n);
    return numbers;
}

// Eighteen numbers without zero, so a bet on them pays 1 to 1 and loses on zero.
const std::vector<int64_t> kRed = {1,  3,  5,  7,  9,  12, 14, 16, 18,
                                   19, 21, 23, 25, 27, 30, 32, 34, 36};

// Takes a body through the same check that a spin needs and hands on the stake for WonAmount or
// Settle. The large default balance keeps money from being the reason for a refusal. A refused
// body is recorded as a failure, but the stake is still returned and the test goes on.
RouletteStake Accepted(const RequestRouletteBody& body, int balance = 1000000) {
    RouletteCheck check = Roulette::Check(body, balance);
    EXPECT_EQ(check.refusal, RouletteRefusal::None) << check.reason;
    return check.stake;
}

TEST(RouletteRules, MultiplierByCoveredNumbers) {
    // The multiplier is the win per coin without the stake. The values follow 36 divided by the
    // covered numbers, rounded down, less 1: 8 numbers give 4 - 1 = 3. Two rows differ from that:
    // 5 numbers pay 5 and not 6, and 37 numbers pay 0 and not -1.
    const std::pair<size_t, int> table[] = {{1, 35}, {2, 17}, {3, 11}, {4, 8},  {5, 5},  {6, 5},
                                            {7, 4},  {8, 3},  {9, 3},  {10, 2}, {11, 2}, {12, 2},
                                            {13, 1}, {17, 1}, {18, 1}, {19, 0}, {36, 0}, {37, 0}};
    for (auto [covered, multiplier] : table) {
        EXPECT_EQ(Roulette::Multiplier(covered), multiplier) << covered << " numbers";
    }
}

TEST(RouletteRules, PayoutsReturnTheStakeWithTheWin) {
    // Adding 2 to the column makes 13 numbers, one past the last count that pays 2 to 1, so 10
    // coins bring back 20 instead of the column's 30.
    std::vector<int64_t> columnPlusCell = Range(1, 34, 3);
    columnPlusCell.push_back(2);
    struct Case {
        const char* name;
        RequestRouletteBody body;
        int winningNumber;
        int64_t won;
    };
    // A winning bet returns its coins times the multiplier plus 1, and the bets of a list are
    // added up. Repeats inside one bet count once: 17 three times is still a straight bet and pays
    // 360, not the 120 of three numbers. Separate bets on the same number each pay. In the mixed
    // case 1 is red and also in the split, so 20 * 2 and 5 * 18 give 130.
    const Case cases[] = {
        {"straight win", {{{{17}, 10}}}, 17, 360},
        {"straight, numbers repeated", {{{{17, 17, 17}, 10}}}, 17, 360},
        {"split", {{{{2, 1}, 10}}}, 2, 180},
        {"street", {{{{7, 8, 9}, 10}}}, 9, 120},
        {"corner", {{{{1, 2, 4, 5}, 10}}}, 5, 90},
        {"six line", {{{Range(1, 6), 10}}}, 6, 60},
        {"column", {{{Range(1, 34, 3), 10}}}, 34, 30},
        {"dozen", {{{Range(13, 24), 10}}}, 13, 30},
        {"red", {{{kRed, 20}}}, 1, 40},
        {"red loses on zero", {{{kRed, 20}}}, 0, 0},
        {"zero as the zero field sends it", {{{{0, 0, 0}, 5}}}, 0, 180},
        {"column and a cell: 13 numbers", {{{columnPlusCell, 10}}}, 2, 20},
        {"losing bet", {{{{17}, 10}}}, 18, 0},
        {"mixed: two of three win", {{{{17}, 10}, {kRed, 20}, {{1, 2}, 5}}}, 1, 40 + 90},
        {"mixed: all lose", {{{{17}, 10}, {kRed, 20}, {{1, 2}, 5}}}, 0, 0},
        {"mixed: the same number twice", {{{{17}, 10}, {{17}, 1}}}, 17, 360 + 36},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Roulette::WonAmount(Accepted(c.body), c.winningNumber), c.won) << c.name;
    }
}

TEST(RouletteRules, SettleBooksStakeAndWinAndAnswersWithTheAccount) {
    Account account;
    account.info.name = "Ann";
    account.info.familyName = "Lee";
    account.info.balance = 1000;
    account.info.level = 4;
    account.info.progress = 7;
    // The total is 10 + 20 + 5, taken in full on each spin, including for bets that win.
    RouletteStake stake = Accepted({{{{17}, 10}, {kRed, 20}, {{1, 2}, 5}}}, 1000);
    EXPECT_EQ(stake.total, 35);

    // Settle changes the account passed in and copies the new balance into the answer, so both are
    // compared: 1000 - 35 + 130 = 1095.
    RouletteSpinResponse win = Roulette::Settle(account, stake, 1);
    EXPECT_EQ(win.winningNumber, 1);
    EXPECT_EQ(win.wonAmount, 130);
    EXPECT_EQ(account.info.balance, 1000 - 35 + 130);
    EXPECT_EQ(win.userDto.rouletteBalance, 1095);
    EXPECT_EQ(win.userDto.name, "Ann");
    EXPECT_EQ(win.userDto.familyName, "Lee");
    EXPECT_EQ(win.userDto.level, 4);
    EXPECT_EQ(win.userDto.progress, 7);

    // The same stake is settled again on the balance the win left. No bet covers 0, so the 35
    // coins are simply lost.
    RouletteSpinResponse loss = Roulette::Settle(account, stake, 0);
    EXPECT_EQ(loss.wonAmount, 0);
    EXPECT_EQ(account.info.balance, 1095 - 35);
    EXPECT_EQ(loss.userDto.rouletteBalance, 1060);
}

TEST(RouletteRules, ChecksRefuseBadListsWithAReason) {
    // These cost 201 of the 1000 coins, so the length of the list is what gets refused.
    std::vector<RouletteBet> tooMany(201, RouletteBet{{5}, 1});
    struct Case {
        const char* name;
        RequestRouletteBody body;
        const char* reason;
    };
    // Bets are counted from 1 in the reason: the empty one is second in its list and is named "Bet
    // 2".
    const Case cases[] = {
        {"no bets", {}, "no bets"},
        {"201 bets", {tooMany}, "At most 200 bets"},
        {"bet without numbers", {{{{5}, 1}, {{}, 1}}}, "Bet 2 covers no numbers"},
        {"number 37", {{{{36, 37}, 1}}}, "numbers run from 0 to 36"},
        {"number -1", {{{{-1}, 1}}}, "numbers run from 0 to 36"},
        {"number far out of range", {{{{INT64_MAX}, 1}}}, "numbers run from 0 to 36"},
        {"bet 0", {{{{5}, 0}}}, "from 1"},
        {"bet -5", {{{{5}, -5}}}, "from 1"},
        // A list that is both malformed and too expensive is refused for its form.
        {"bad list above the balance", {{{{5}, 5000}, {{40}, 1}}}, "numbers run from 0 to 36"},
    };
    for (const Case& c : cases) {
        RouletteCheck check = Roulette::Check(c.body, 1000);
        EXPECT_EQ(check.refusal, RouletteRefusal::BadBets) << c.name;
        EXPECT_NE(check.reason.find(c.reason), std::string::npos) << c.name << ": " << check.reason;
    }
    // The limit itself is allowed: 200 bets pass.
    std::vector<RouletteBet> mostAllowed(200, RouletteBet{{5}, 1});
    EXPECT_EQ(Roulette::Check({mostAllowed}, 1000).refusal, RouletteRefusal::None);
}

TEST(RouletteRules, StakeAboveTheBalanceIsNotEnoughMoney) {
    struct Case {
        RequestRouletteBody body;
        int balance;
        RouletteRefusal refusal;
    };
    // The sum of the bets is compared with the balance, and a stake equal to it passes: 600 + 400
    // of 1000 is played, 600 + 401 is not.
    const Case cases[] = {
        {{{{{5}, 1000}}}, 1000, RouletteRefusal::None},
        {{{{{5}, 1001}}}, 1000, RouletteRefusal::NotEnoughMoney},
        {{{{{5}, 600}, {{6}, 400}}}, 1000, RouletteRefusal::None},
        {{{{{5}, 600}, {{6}, 401}}}, 1000, RouletteRefusal::NotEnoughMoney},
        {{{{{5}, 1}}}, 0, RouletteRefusal::NotEnoughMoney},
        // Stakes far past the int range neither wrap nor overflow the sum.
        {{{{{5}, INT64_MAX}, {{6}, INT64_MAX}}}, INT_MAX, RouletteRefusal::NotEnoughMoney},
        {{{{{5}, int64_t(INT_MAX) + 1}}}, INT_MAX, RouletteRefusal::NotEnoughMoney},
    };
    for (const Case& c : cases) {
        RouletteCheck check = Roulette::Check(c.body, c.balance);
        EXPECT_EQ(check.refusal, c.refusal) << c.body.bets[0].bet << " of " << c.balance;
        if (c.refusal == RouletteRefusal::NotEnoughMoney) {
            EXPECT_EQ(check.reason, "Not enough money");
        }
    }
}

TEST(RouletteRules, ListWhoseBestWinWouldPassTheIntRangeIsRefusedWhateverTheDraw) {
    // 2^31-1 - 100 - 10 + 360 is past the range, however unlikely the straight win.
    EXPECT_EQ(Roulette::Check({{{{17}, 10}}}, INT_MAX - 100).refusal, RouletteRefusal::TooLarge);
    // Exactly at the limit is still played.
    EXPECT_EQ(Roulette::Check({{{{17}, 10}}}, INT_MAX - 350).refusal, RouletteRefusal::None);
    // A chip on every number only gives the stake back: nothing can grow.
    EXPECT_EQ(Roulette::Check({{{Range(0, 36), 1000}}}, INT_MAX).refusal, RouletteRefusal::None);

    Account rich;
    rich.info.balance = INT_MAX - 350;
    // The check and the booking agree at the edge: INT_MAX - 350 - 10 + 360 is exactly INT_MAX, so
    // the int balance holds the best win that the check lets through.
    RouletteStake stake = Accepted({{{{17}, 10}}}, rich.info.balance);
    Roulette::Settle(rich, stake, 17);
    EXPECT_EQ(rich.info.balance, INT_MAX);
}

TEST(RouletteRules, DrawCoversZeroToThirtySixEvenlyAndFollowsTheSeed) {
    // With a fixed seed the counts are the same on each run, so the bounds below cannot fail by
    // chance now and then.
    Rng rng(7);
    std::vector<int> counts(37, 0);
    constexpr int kDraws = 37 * 2000;
    for (int i = 0; i < kDraws; ++i) {
        int number = Roulette::DrawNumber(rng);
        // The range has to be asserted before the number is used as an index into the 37 counts.
        ASSERT_GE(number, 0);
        ASSERT_LE(number, 36);
        ++counts[number];
    }
    for (int number = 0; number <= 36; ++number) {
        // 2000 expected; five standard deviations (about 220) either side.
        EXPECT_GT(counts[number], 1780) << number;
        EXPECT_LT(counts[number], 2220) << number;
    }
    // Two generators with equal seeds are stepped side by side and must agree on each of 100
    // draws.
    Rng a(99), b(99);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Roulette::DrawNumber(a), Roulette::DrawNumber(b));
}

}  // namespace
}  // namespace server
