// The slot rules on fixed fields: which lines pay and how much, free spins,
// the stake's level and bonus progress, the refusals, and the strips' return.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "server/Slots.hpp"

namespace server {
namespace {

using S = SlotSymbol;

// Reels ONE and TWO hold the uncommon blocker and the rest a common that no
// override uses, so only the cells a case sets can start a line.
SlotWindow Blank() {
    // Lines are read from reel ONE, so Uncommon there stops each row from paying, even though the
    // last three reels hold the same common.
    SlotWindow window{};
    for (auto& row : window) row = {S::Uncommon, S::Uncommon, S::Common4, S::Common4, S::Common4};
    return window;
}

// Rows count from 0 at the top and reels from 0 for ONE. The middle row is Line_1, the top row
// Line_2 and the bottom row Line_3.
struct Cell {
    int row;
    int reel;
    SlotSymbol symbol;
};

SlotWindow Field(const std::vector<Cell>& cells) {
    SlotWindow window = Blank();
    // Cells are written in order, so a later one replaces an earlier one at the same place. Row
    // and reel are used as indices without a check.
    for (const Cell& c : cells) window[size_t(c.row)][size_t(c.reel)] = c.symbol;
    return window;
}

// Fills a row from reel ONE on. A list shorter than five leaves the other reels as Blank made
// them: three symbols keep Common4 on FOUR and FIVE.
std::vector<Cell> RowOf(int row, std::vector<SlotSymbol> symbols) {
    std::vector<Cell> cells;
    for (size_t reel = 0; reel < symbols.size(); ++reel)
        cells.push_back({row, int(reel), symbols[reel]});
    return cells;
}

std::vector<Cell> Join(std::vector<Cell> a, const std::vector<Cell>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The progress stays at its default of 0, which the level rules read as a whole level still to go.
// The calories and free spins start at 0 too, so tests can compare them directly with what one
// spin won.
Account Player(int balance = 1000) {
    Account account;
    account.info.balance = balance;
    account.info.level = 1;
    return account;
}

// Builds by hand the result that Slots::Check would give for an accepted paid spin, so that tests
// of Settle do not depend on the checks. The bet charged and the bet that prizes are reckoned from
// are equal here; in a free spin the latter is the last bet.
SlotCheck Paid(int bet) {
    SlotCheck check;
    check.bet = bet;
    check.payBet = bet;
    return check;
}

TEST(SlotRules, LinesPayTheirLongestRunFromReelOne) {
    struct Case {
        const char* what;
        std::vector<Cell> cells;
        std::map<std::string, std::string> lines;  // name -> count
        int won;                                   // at bet 10
        int freeSpins;
    };
    // Prizes scale with the bet: three commons pay 1.4 times, so 14 at bet 10, and five pay 16
    // times, so 160. The case with several lines adds the two up to 174. Most cases put another
    // common after the run, so that its length is fixed by the row itself.
    const std::vector<Case> cases{
        {"three alike",
         RowOf(1, {S::Common3, S::Common3, S::Common3, S::Common5}),
         {{"Line_1", "THREE"}},
         14,
         0},
        {"four alike",
         RowOf(1, {S::Common3, S::Common3, S::Common3, S::Common3, S::Common5}),
         {{"Line_1", "FOUR"}},
         45,
         0},
        {"five alike",
         RowOf(1, {S::Common3, S::Common3, S::Common3, S::Common3, S::Common3}),
         {{"Line_1", "FIVE"}},
         160,
         0},
        {"two alike pay nothing", RowOf(1, {S::Common3, S::Common3, S::Common5}), {}, 0, 0},
        {"commons match only themselves", RowOf(1, {S::Common3, S::Common2, S::Common3}), {}, 0, 0},
        {"the uncommon symbol blocks", RowOf(1, {S::Uncommon, S::Uncommon, S::Uncommon}), {}, 0, 0},
        {"rare with rare_1",
         RowOf(1, {S::Rare, S::Rare1, S::Rare, S::Common5}),
         {{"Line_1", "THREE"}},
         60,
         0},
        {"legendary with legendary_1",
         RowOf(1, {S::Legendary1, S::Legendary, S::Legendary, S::Legendary1, S::Common5}),
         {{"Line_1", "FOUR"}},
         400,
         0},
        {"several lines",
         Join(RowOf(0, {S::Common2, S::Common2, S::Common2, S::Common2, S::Common2}),
              RowOf(1, {S::Common3, S::Common3, S::Common3, S::Common5})),
         {{"Line_1", "THREE"}, {"Line_2", "FIVE"}},
         174,
         0},
        {"epic gives free spins",
         RowOf(1, {S::Epic, S::Epic1, S::Epic, S::Epic, S::Common5}),
         {{"Line_1", "FOUR"}},
         120,
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new account and state for each case, so that the calories and free spins compared
        // below come from this one spin.
        Account account = Player();
        SlotState state;
        auto answer = Slots::Settle(account, state, Paid(10), Field(c.cells), {});
        std::map<std::string, std::string> lines;
        int won = 0;
        for (const auto& line : answer.combinations) {
            lines[line.combinationName] = line.count;
            won += line.wonAmount;
            // A line lists one cell for each reel of its run, so the number of items must agree
            // with the word in count.
            EXPECT_EQ(line.items.size(), line.count == "THREE"  ? 3u
                                         : line.count == "FOUR" ? 4u
                                                                : 5u);
        }
        // The whole maps are compared, so a line that pays without being expected fails the case
        // as well as a missing one.
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(won, c.won);
        EXPECT_EQ(account.info.caloriesBalance, c.won);
        EXPECT_EQ(account.info.freeSpins, c.freeSpins);
    }
}

TEST(SlotRules, ALineNamesItsCellsAndTheFieldTheAnswer) {
    Account account = Player();
    SlotState state;
    // Rare and Rare1 continue each other's line, yet each cell keeps its own name. The line's type
    // is the rarity they share.
    auto window = Field(RowOf(2, {S::Rare1, S::Rare, S::Rare1}));
    auto answer = Slots::Settle(account, state, Paid(10), window, {});
    // The test has to stop here if no line was paid, because the next statement takes a reference
    // to the first one.
    ASSERT_EQ(answer.combinations.size(), 1u);
    const auto& line = answer.combinations[0];
    EXPECT_EQ(line.combinationName, "Line_3");
    EXPECT_EQ(line.type, "RARE");
    ASSERT_EQ(line.items.size(), 3u);
    const char* names[] = {"ITEM_RARE_1", "ITEM_RARE", "ITEM_RARE_1"};
    const char* columns[] = {"ONE", "TWO", "THREE"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(line.items[i].name, names[i]);
        EXPECT_EQ(line.items[i].type, "RARE");
        EXPECT_EQ(line.items[i].row, "BOTTOM");
        EXPECT_EQ(line.items[i].column, columns[i]);
    }
    // The field also holds cells outside the line: TOP ONE and MIDDLE FIVE are still the symbols
    // Blank put there.
    EXPECT_EQ(answer.gameField.BOTTOM.TWO.name, "ITEM_RARE");
    EXPECT_EQ(answer.gameField.TOP.ONE.name, "ITEM_UNCOMMON");
    EXPECT_EQ(answer.gameField.TOP.ONE.type, "UNCOMMON");
    EXPECT_EQ(answer.gameField.MIDDLE.FIVE.name, "ITEM_COMMON_4");
    EXPECT_EQ(answer.gameField.MIDDLE.FIVE.type, "COMMON");
}

TEST(SlotRules, APaidSpinChargesTheBetAndKeepsIt) {
    Account account = Player(100);
    account.info.caloriesBalance = 1990;
    SlotState state;
    auto answer = Slots::Settle(account, state, Paid(40),
                                Field(RowOf(1, {S::Common1, S::Common1, S::Common1})), {});
    // 100 - 40 = 60. The stake is worth 10 points, far from the end of level 1, so no level coins
    // blur the sum.
    EXPECT_EQ(account.info.balance, 60);
    EXPECT_EQ(account.info.lastBet, 40);
    // The prize may take the calories past the maximum.
    EXPECT_EQ(account.info.caloriesBalance, 1990 + 56);
    EXPECT_EQ(answer.userInfo.balance, 60);
    EXPECT_EQ(answer.userInfo.caloriesBalance, 2046);
}

TEST(SlotRules, AFreeSpinChargesNothingAndPaysAtTheLastBet) {
    Account account = Player(100);
    account.info.freeSpins = 2;
    account.info.lastBet = 10;
    // A bet of 500 is more than the 100 coins held, but with free spins left the check accepts it
    // and the number sent has no effect on charge or prize.
    auto check = Slots::Check(500, account.info, {}, {});
    ASSERT_EQ(check.refusal, SlotRefusal::None) << check.reason;
    EXPECT_TRUE(check.freeSpin);
    SlotState state;
    auto answer = Slots::Settle(account, state, check,
                                Field(RowOf(1, {S::Common2, S::Common2, S::Common2})), {});
    // Reckoned from the last bet: 1.4 x 10 = 14, not 1.4 x 500.
    EXPECT_EQ(answer.combinations.at(0).wonAmount, 14);
    EXPECT_EQ(account.info.balance, 100);
    EXPECT_EQ(account.info.freeSpins, 1);
    EXPECT_EQ(account.info.lastBet, 10);
    EXPECT_EQ(account.info.progress, 0) << "a free spin earns no level points";
}

TEST(SlotRules, AStakeEarnsLevelsAndTheirCoins) {
    UserInfo info;
    info.level = 1;
    info.progress = 0;  // a fresh account: the whole of level 1 to go
    info.balance = 0;
    SlotState state;
    // 1400 coins are 350 points. Level 1 takes 300 of them and the other 50 come off level 2's
    // 600, leaving 550. Reaching level 2 pays 600 coins. AddStake itself does not take the stake
    // from the balance; that is why it can start at 0 here.
    Slots::AddStake(info, state, 1400, {});
    EXPECT_EQ(info.level, 2);
    EXPECT_EQ(info.progress, 550);
    EXPECT_EQ(info.balance, 600);

    // Coins short of a point are carried to the next stake.
    Slots::AddStake(info, state, 7, {});
    EXPECT_EQ(info.progress, 549);
    // 7 coins are one point and 3 coins over. With the next 5 they make 8, so two points and no
    // remainder.
    EXPECT_EQ(state.coinRemainder, 3);
    Slots::AddStake(info, state, 5, {});
    EXPECT_EQ(info.progress, 547);
    EXPECT_EQ(state.coinRemainder, 0);

    // One stake may cross several levels: 2 (547 left) and 3 (900) take 1447 points.
    Slots::AddStake(info, state, 4 * 547 + 4 * 900 + 4, {});
    EXPECT_EQ(info.level, 4);
    // The stake is worth 1448 points, one more than the two levels need, so level 4 starts with
    // 1200 - 1 = 1199 to go. Its coins add up: 900 for reaching level 3 and 1200 for level 4.
    EXPECT_EQ(info.progress, 1199);
    EXPECT_EQ(info.balance, 600 + 900 + 1200);
}

TEST(SlotRules, BonusProgressMovesAStepAPaidSpinUnlessTurnedOff) {
    UserInfo info;
    info.level = 1;
    SlotState state;
    SlotSettings off;
    off.bonusProgress = false;
    Slots::AddStake(info, state, 5, off);
    EXPECT_EQ(info.bonusGameProgress, 0);

    // One step is 4, so 96 is the last value before the game opens: the next paid stake reaches
    // 100, sets the flag and returns the progress to 0.
    info.bonusGameProgress = 96;
    Slots::AddStake(info, state, 5, {});
    EXPECT_EQ(info.bonusGameProgress, 0);
    EXPECT_TRUE(info.bonusGameAvailable);
}

TEST(SlotRules, RefusalsByBetBalanceCaloriesAndRange) {
    struct Case {
        const char* body;
        int balance;
        int calories;
        SlotRefusal refusal;
        // Progress 0 means the whole of level 1 is still to go, so cases that leave it out cannot
        // reach the next level with a small bet.
        int progress = 0;
    };
    // The cases sit on the borders: 5 coins just cover a bet of 5, and 1999 calories still play
    // while 2000 do not. In the last two a bet of 5 is worth one point. With 2 to go the level
    // stays; with 1 to go it ends, and the 600 coins it pays would carry a balance near INT_MAX
    // past the range of int, so the spin is refused beforehand.
    const std::vector<Case> cases{
        {R"({"bet":5})", 5, 0, SlotRefusal::None},
        {R"({"bet":5})", 5, 1999, SlotRefusal::None},
        {R"({"bet":5})", 5, 2000, SlotRefusal::MaxCalories},
        {R"({"bet":4})", 100, 0, SlotRefusal::BadBet},
        {R"({"bet":-5})", 100, 0, SlotRefusal::BadBet},
        {R"({"bet":5.5})", 100, 0, SlotRefusal::BadBet},
        {R"({"bet":"5"})", 100, 0, SlotRefusal::BadBet},
        {R"({"bet":null})", 100, 0, SlotRefusal::BadBet},
        {R"({})", 100, 0, SlotRefusal::BadBet},
        {R"([5])", 100, 0, SlotRefusal::BadBet},
        {R"(bet=5)", 100, 0, SlotRefusal::BadBet},
        {R"({"bet":6})", 5, 0, SlotRefusal::NotEnoughMoney},
        {R"({"bet":99999999999})", INT_MAX, 0, SlotRefusal::NotEnoughMoney},
        {R"({"bet":1000000})", INT_MAX, 0, SlotRefusal::TooLarge},
        {R"({"bet":5})", INT_MAX, 0, SlotRefusal::None, 2},
        {R"({"bet":5})", INT_MAX, 0, SlotRefusal::TooLarge, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        UserInfo info;
        info.level = 1;
        info.balance = c.balance;
        info.caloriesBalance = c.calories;
        info.progress = c.progress;
        // ReadBet does not report errors by itself here: a body it cannot use has to come out of
        // Check as BadBet, with a reason.
        auto check = Slots::Check(Slots::ReadBet(c.body), info, {}, {});
        EXPECT_EQ(check.refusal, c.refusal) << check.reason;
        if (c.refusal != SlotRefusal::None) {
            EXPECT_FALSE(check.reason.empty());
        }
    }
}

TEST(SlotRules, ThePayTableIsWhatALinePaysAtTheLastBet) {
    // A last bet of 0 stands for an account that has not played yet, and the table then shows the
    // prizes of the smallest bet, 1.4 x 5 = 7.
    auto amounts = Slots::AmountsAt(0, {});
    ASSERT_EQ(amounts.COMMON.size(), 3u);
    EXPECT_EQ(amounts.COMMON[0].count, "THREE");
    EXPECT_EQ(amounts.COMMON[0].wonAmount, 7) << "5 coins before the first bet";
    amounts = Slots::AmountsAt(25, {});
    EXPECT_EQ(amounts.EPIC[2].count, "FIVE");
    EXPECT_EQ(amounts.EPIC[2].freeSpins, 10);
    EXPECT_EQ(amounts.RARE[1].freeSpins, 0);
    EXPECT_EQ(amounts.COMMON[0].wonAmount, 35) << "1.4 x 25 = 35";
    // The table and the prize of a line must come to the same amount, so this compares with Prize
    // itself instead of a number.
    EXPECT_EQ(amounts.LEGENDARY[2].wonAmount, Slots::Prize(SlotRarity::Legendary, 5, 25));
}

// The exact return of the strips: stops are uniform and independent, so every
// line sees each reel's symbol frequencies, and free spins (which pay alike)
// stretch a paid spin by 1 / (1 - free spins per spin).
TEST(SlotRules, TheStripsReturnAboutNinetyFivePercent) {
    const auto& strips = Slots::Strips();
    // The part of a reel's stops whose symbol continues a line opened by first. Through Matches,
    // both symbols of a rarity such as rare count.
    auto share = [&](int reel, SlotSymbol first) {
        int n = 0;
        for (SlotSymbol s : strips[size_t(reel)]) n += Slots::Matches(first, s) ? 1 : 0;
        return double(n) / double(strips[size_t(reel)].size());
    };
    double tenths = 0;
    double freeSpins = 0;
    for (int f = 0; f < kSlotSymbolCount; ++f) {
        SlotSymbol first = SlotSymbol(f);
        if (Slots::RarityOf(first) == SlotRarity::Uncommon) continue;
        // Each symbol opens lines by itself; its rarity's others continue them.
        double own = 0;
        for (SlotSymbol s : strips[0]) own += s == first ? 1 : 0;
        // The chance that reel ONE shows exactly this symbol and reel TWO continues it. Taking
        // only the symbol itself on reel ONE keeps lines of one rarity from being counted twice.
        double p = own / double(strips[0].size()) * share(1, first);
        for (int count = 3; count <= 5; ++count) {
            p *= share(count - 1, first);
            // A run of three or four pays as such only if the next reel breaks it; five has no
            // next reel. If each share were 0.2, a run of at least three would have 0.008 and one
            // of exactly three 0.008 x 0.8 = 0.0064.
            double exact = count < 5 ? p * (1 - share(count, first)) : p;
            tenths += exact * Slots::MultiplierTenths(Slots::RarityOf(first), count);
            freeSpins += exact * Slots::FreeSpins(Slots::RarityOf(first), count);
        }
    }
    // Expected prizes add up even though the lines share the reels' stops, so one line's return
    // times the number of lines is the spin's. The division by 10 turns tenths of the bet into
    // bets.
    double perSpin = SlotMachine::kPayLineCount * tenths / 10;
    // Free spins can award free spins again, which gives the sum 1 + f + f x f and so on. At f =
    // 0.1 a paid spin stands for about 1.11 spins. The formula holds only while f is below 1.
    double perPaidSpin = perSpin / (1 - SlotMachine::kPayLineCount * freeSpins);
    EXPECT_NEAR(perPaidSpin, 0.95, 0.01);
}

TEST(SlotRules, TheWindowIsThreeStripSymbolsFromTheStop) {
    const auto& strips = Slots::Strips();
    // The last reel stops on its strip's final symbol, so its window has to wrap and show the
    // strip's first two symbols below it.
    SlotStops stops{0, 1, 2, 3, int(strips[4].size()) - 1};
    auto window = Slots::WindowAt(stops);
    for (int reel = 0; reel < 5; ++reel)
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(window[size_t(row)][size_t(reel)],
                      strips[size_t(reel)]
                            [(size_t(stops[size_t(reel)] + row)) % strips[size_t(reel)].size()]);
    Rng rng(11);
    for (int i = 0; i < 200; ++i)
        for (int reel = 0; reel < 5; ++reel) {
            // A stop equal to the strip's length would be one too many, hence the strict upper
            // bound. Each draw gives all five stops and only the current reel's is looked at,
            // which makes 200 for each reel.
            int stop = Slots::Draw(rng)[size_t(reel)];
            EXPECT_GE(stop, 0);
            EXPECT_LT(stop, int(strips[size_t(reel)].size()));
        }
}

}  // namespace
}  // namespace server
