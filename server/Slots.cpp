/*
 * Holds the reel strips and pay tables and carries a spin from the request body to the booked
 * answer. ReadBet parses the bet, Check decides on it without changing anything, Draw and WindowAt
 * produce the visible field, and Settle books the result. Settle relies on an accepted Check of
 * the same account and state: Check tests the sums in 64 bits, and Settle then narrows them to
 * int. Both get their level results from LevelsFor, so what was checked is what gets booked.
 * Nothing here saves the account or the state; that is left to the caller.
 */
#include "server/Slots.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Json.hpp"

namespace server {
namespace {

using S = SlotSymbol;
constexpr S C1 = S::Common1, C2 = S::Common2, C3 = S::Common3, C4 = S::Common4, C5 = S::Common5,
            U = S::Uncommon, R = S::Rare, R1 = S::Rare1, E = S::Epic, E1 = S::Epic1,
            L = S::Legendary, L1 = S::Legendary1;

// Per reel 34 commons, 2 uncommon, 3 rare, 3 or 4 epic and 2 legendary symbols,
// mixed. With the pay table below they return about 95 % of the stake in kcal
// (free spins included), win on about 28 % of spins and give free spins on
// about 1 spin in 120.
const std::array<std::vector<SlotSymbol>, SlotMachine::kReels> kStrips{{
    {C1, U,  C2, C1, E, C3, C2, C1, L,  E1, C5, C3, C2, C1, C1, C4, C3, C2, E1, C5, C2, R, C4,
     U,  C3, C5, R1, R, C1, L1, C1, C3, C2, E,  C2, C4, C5, C3, C4, C5, C5, C3, C1, C4, C4},
    {C5, C1, C2, C5, E1, L, C1, C2, C3, C5, C4, C3, E,  C3, C3, C4, C2, C1, C3, E,  L1, C2,
     C4, C1, C4, U,  C3, U, C2, C4, R,  C1, R1, C1, C2, C4, C5, C5, C5, C1, C3, C1, R,  C2},
    {R1, C2, C4, C5, C1, C3, C1, C5, C4, C3, C3, C3, U, C4, L1, C1, C5, E1, C5, R, C2, U,
     C5, C2, C1, C1, C2, R,  C2, C5, C3, E,  C4, C4, E, C1, C2, C3, C3, C2, C4, L, C1, C1},
    {C2, C5, C1, C1, C1, C1, E1, C3, C2, C2, C3, C3, C2, C4, C4, C1, U,  C4, C5, E1, E, C1, R,
     C3, C5, C5, C5, C4, C3, L1, C4, C2, C2, C3, E,  C1, C1, L,  C5, R1, C4, C2, U,  R, C3},
    {R,  L1, C5, C1, C1, C2, C5, C4, C4, L,  C2, U,  C3, C2, R,  C2, C3, E,  C5, C5, C3, U, C3,
     C1, E1, E,  C5, C4, R1, C4, C2, C4, C2, C1, C3, E1, C1, C1, C1, C2, C5, C4, C1, C3, C3},
}};

// Tenths of the bet for three, four and five alike.
constexpr std::array<int, 3> kCommonPays{14, 45, 160};
// At a bet of 25, three rare symbols pay 60 × 25 / 10 = 150.
constexpr std::array<int, 3> kRarePays{60, 150, 400};
constexpr std::array<int, 3> kEpicPays{50, 120, 300};
constexpr std::array<int, 3> kLegendaryPays{120, 400, 1500};
// These are numbers of spins, not tenths, and they don't depend on the bet.
constexpr std::array<int, 3> kEpicFreeSpins{3, 5, 10};

SlotCheck Refuse(SlotRefusal refusal, std::string reason) {
    SlotCheck check;
    check.refusal = refusal;
    check.reason = std::move(reason);
    return check;
}

// What a stake does to level and progress, kept in 64 bits so that Check can compare it with the
// int range before AddStake narrows it.
struct StakeOutcome {
    int64_t coinsPaid = 0;
    int64_t level = 1;
    int64_t progress = 0;
    int remainder = 0;
};

// Level progress counts down: at level L it starts at L × step, and reaching 0
// makes level L + 1. A stored 0 is a fresh level (new accounts start there).
StakeOutcome LevelsFor(const UserInfo& info, int remainder, int64_t bet,
                       const SlotSettings& settings) {
    // With the default settings, a fresh level 1, a remainder of 2 and a bet of 1300 give 1302
    // coins, so 325 points and 2 coins carried on. The first 300 points reach level 2 and pay 600
    // coins; the other 25 bring its progress from 600 down to 575.
    StakeOutcome out;
    out.level = std::max(info.level, 1);
    out.progress = info.progress > 0 ? info.progress : out.level * settings.levelStep;
    int64_t coins = bet + std::max(remainder, 0);
    int64_t points = coins / settings.coinsPerLevelPoint;
    out.remainder = int(coins % settings.coinsPerLevelPoint);
    // Points that exactly use up the progress also complete the level. Progress therefore ends at
    // 1 or more, and never at the 0 that would be read as a fresh level.
    while (points >= out.progress) {
        points -= out.progress;
        ++out.level;
        out.coinsPaid += out.level * settings.levelStep;
        out.progress = out.level * settings.levelStep;
    }
    out.progress -= points;
    return out;
}

SlotMachine::Item ItemOf(SlotSymbol symbol) {
    return {Slots::TypeName(Slots::RarityOf(symbol)), Slots::ItemName(symbol)};
}

// Null means that the rarity has no prizes; MultiplierTenths turns it into 0.
const std::array<int, 3>* PaysOf(SlotRarity rarity) {
    switch (rarity) {
        case SlotRarity::Common:
            return &kCommonPays;
        case SlotRarity::Rare:
            return &kRarePays;
        case SlotRarity::Epic:
            return &kEpicPays;
        case SlotRarity::Legendary:
            return &kLegendaryPays;
        case SlotRarity::Uncommon:
            return nullptr;
    }
    return nullptr;
}

}  // namespace

const std::array<std::vector<SlotSymbol>, SlotMachine::kReels>& Slots::Strips() {
    return kStrips;
}

SlotRarity Slots::RarityOf(SlotSymbol symbol) {
    switch (symbol) {
        case S::Uncommon:
            return SlotRarity::Uncommon;
        case S::Rare:
        case S::Rare1:
            return SlotRarity::Rare;
        case S::Epic:
        case S::Epic1:
            return SlotRarity::Epic;
        case S::Legendary:
        case S::Legendary1:
            return SlotRarity::Legendary;
        // The five common symbols end up here, so a new symbol of another rarity needs a case of
        // its own above.
        default:
            return SlotRarity::Common;
    }
}

const char* Slots::TypeName(SlotRarity rarity) {
    switch (rarity) {
        case SlotRarity::Common:
            return "COMMON";
        case SlotRarity::Uncommon:
            return "UNCOMMON";
        case SlotRarity::Rare:
            return "RARE";
        case SlotRarity::Epic:
            return "EPIC";
        case SlotRarity::Legendary:
            return "LEGENDARY";
    }
    return "COMMON";
}

const char* Slots::ItemName(SlotSymbol symbol) {
    // The symbol's enum value is the index, so this list must keep the order of SlotSymbol.
    static constexpr std::array<const char*, kSlotSymbolCount> names{
        "ITEM_COMMON_1", "ITEM_COMMON_2", "ITEM_COMMON_3",  "ITEM_COMMON_4",
        "ITEM_COMMON_5", "ITEM_UNCOMMON", "ITEM_RARE",      "ITEM_RARE_1",
        "ITEM_EPIC",     "ITEM_EPIC_1",   "ITEM_LEGENDARY", "ITEM_LEGENDARY_1"};
    return names[size_t(symbol)];
}

// Commons are compared by symbol before the rarity test, which would otherwise let Common1
// continue with Common2. Rare followed by Rare1 does count as a match.
bool Slots::Matches(SlotSymbol first, SlotSymbol other) {
    SlotRarity rarity = RarityOf(first);
    if (rarity == SlotRarity::Uncommon) return false;
    if (rarity == SlotRarity::Common) return first == other;
    return RarityOf(other) == rarity;
}

int Slots::MultiplierTenths(SlotRarity rarity, int count) {
    const auto* pays = PaysOf(rarity);
    if (!pays || count < 3 || count > 5) return 0;
    return (*pays)[size_t(count - 3)];
}

int Slots::FreeSpins(SlotRarity rarity, int count) {
    if (rarity != SlotRarity::Epic || count < 3 || count > 5) return 0;
    return kEpicFreeSpins[size_t(count - 3)];
}

int64_t Slots::Prize(SlotRarity rarity, int count, int64_t bet) {
    // The bet is multiplied before the division, in 64 bits, so only the final result is rounded:
    // three commons at a bet of 7 pay 98 / 10 = 9.
    return int64_t(MultiplierTenths(rarity, count)) * bet / 10;
}

// An upper bound for Check, whether or not the strips can produce such a field. The best
// multiplier is 1500 tenths, so it comes to 150 times the bet per pay line.
int64_t Slots::MaxPrize(int64_t bet) {
    int best = 0;
    for (auto rarity :
         {SlotRarity::Common, SlotRarity::Rare, SlotRarity::Epic, SlotRarity::Legendary})
        best = std::max(best, MultiplierTenths(rarity, 5));
    return int64_t(SlotMachine::kPayLineCount) * best * bet / 10;
}

// Reels draw in order from the first, one number each; another order would change the games a seed
// replays.
SlotStops Slots::Draw(Rng& rng) {
    SlotStops stops{};
    for (int reel = 0; reel < SlotMachine::kReels; ++reel)
        stops[size_t(reel)] = rng.Int(0, int(kStrips[size_t(reel)].size()));
    return stops;
}

SlotWindow Slots::WindowAt(const SlotStops& stops) {
    SlotWindow window{};
    // Stops must not be negative, as the remainder would keep the sign and index outside the
    // strip. The first strip has 45 symbols, so stop 44 shows Common4, then wraps to Common1 and
    // Uncommon.
    for (int reel = 0; reel < SlotMachine::kReels; ++reel) {
        const auto& strip = kStrips[size_t(reel)];
        for (int row = 0; row < SlotMachine::kRows; ++row)
            window[size_t(row)][size_t(reel)] =
                strip[size_t((stops[size_t(reel)] + row) % int(strip.size()))];
    }
    return window;
}

// Pay lines are judged independently, so one cell can count in several of them.
std::vector<SlotLine> Slots::WinningLines(const SlotWindow& window) {
    std::vector<SlotLine> lines;
    for (int index = 0; index < SlotMachine::kPayLineCount; ++index) {
        const auto& rows = SlotMachine::kPayLines[size_t(index)];
        SlotSymbol first = window[size_t(rows[0])][0];
        int count = 1;
        // Here count is both the length of the run and the next reel to look at. The first
        // mismatch ends it: Common1 three times, then Common2, then Common1 gives 3. An uncommon
        // start stays at 1, because it doesn't even match itself.
        while (count < SlotMachine::kReels &&
               Matches(first, window[size_t(rows[size_t(count)])][size_t(count)]))
            ++count;
        if (count >= 3 && MultiplierTenths(RarityOf(first), count) > 0)
            lines.push_back({index, first, count});
    }
    return lines;
}

std::optional<int64_t> Slots::ReadBet(std::string_view body, std::string* problem) {
    auto fail = [&](const char* text) -> std::optional<int64_t> {
        if (problem) *problem = text;
        return std::nullopt;
    };
    // The last argument turns parse exceptions off, so bad JSON comes back as a discarded value.
    auto j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("The body is not a JSON object.");
    auto bet = j.find("bet");
    // A number written with a fraction, such as 5.0, is parsed as floating point and refused here.
    if (bet == j.end() || !bet->is_number_integer())
        return fail("bet must be a whole number of coins.");
    // A value above the int64 range, such as 10000000000000000000, would turn negative in the
    // conversion below and look like a bet under the minimum. Capped, it stays a huge bet.
    if (bet->is_number_unsigned() &&
        bet->get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
        return std::numeric_limits<int64_t>::max();
    return bet->get<int64_t>();
}

// Settle calls this after it took the bet off the balance. That doesn't disturb the result, since
// LevelsFor reads only level and progress from the account.
void Slots::AddStake(UserInfo& info, SlotState& state, int bet, const SlotSettings& settings) {
    StakeOutcome out = LevelsFor(info, state.coinRemainder, bet, settings);
    info.level = int(out.level);
    info.progress = int(out.progress);
    info.balance = int(std::clamp<int64_t>(info.balance + out.coinsPaid, 0, INT_MAX));
    state.coinRemainder = out.remainder;
    if (settings.bonusProgress) {
        info.bonusGameProgress += settings.bonusStep;
        if (info.bonusGameProgress >= settings.bonusTarget) {
            // The overshoot is kept for the next round: 98 plus a step of 4 against a target of
            // 100 leaves 2.
            info.bonusGameProgress -= settings.bonusTarget;
            info.bonusGameAvailable = true;
        }
    }
}

// The order of the tests decides which refusal a player sees when several apply: first a bad bet,
// then the calorie maximum, then missing money, then the int limits. Neither the account nor the
// state is changed.
SlotCheck Slots::Check(std::optional<int64_t> bet, const UserInfo& info, const SlotState& state,
                       const SlotSettings& settings) {
    std::string wrongBet =
        fmt::format("A bet is a whole number of coins from {}.", settings.minimumBet);
    if (!bet || *bet < settings.minimumBet) return Refuse(SlotRefusal::BadBet, wrongBet);
    if (info.caloriesBalance >= settings.caloriesMaximum)
        return Refuse(SlotRefusal::MaxCalories,
                      "You reached max of kcalories! Go to gym or try again later!");
    SlotCheck check;
    // A free spin still needs a valid bet in the request, but its amount is then ignored: bet
    // stays 0, and the prizes use the last paid bet, raised to the minimum if it is lower.
    check.freeSpin = info.freeSpins > 0;
    if (check.freeSpin) {
        check.payBet = std::max(info.lastBet, settings.minimumBet);
    } else {
        // Passing this test also proves that the bet fits an int, because the balance is one; the
        // cast below depends on it.
        if (*bet > info.balance) return Refuse(SlotRefusal::NotEnoughMoney, "Not enough money");
        check.bet = int(*bet);
        check.payBet = check.bet;
        StakeOutcome levels = LevelsFor(info, state.coinRemainder, *bet, settings);
        // Dividing the limit by the step avoids an overflow in the test itself. It ensures that
        // level × levelStep, the most progress can be, fits an int.
        if (int64_t(info.balance) - *bet + levels.coinsPaid > INT_MAX ||
            levels.level > INT_MAX / settings.levelStep)
            return Refuse(SlotRefusal::TooLarge, "Bet too large");
    }
    // The symbols aren't drawn yet, so the best possible result must fit: the top prize and 10
    // free spins on each pay line. A refusal therefore can't depend on the outcome of the draw.
    if (int64_t(info.caloriesBalance) + MaxPrize(check.payBet) > INT_MAX ||
        int64_t(info.freeSpins) + int64_t(SlotMachine::kPayLineCount) * kEpicFreeSpins[2] > INT_MAX)
        return Refuse(SlotRefusal::TooLarge, "Bet too large");
    return check;
}

// Call it once per accepted check, as each call charges the stake or uses up a free spin again.
SlotMachine::GameData Slots::Settle(Account& account, SlotState& state, const SlotCheck& check,
                                    const SlotWindow& window, const SlotSettings& settings) {
    UserInfo& info = account.info;
    // A free spin leaves lastBet, level and bonus progress alone, so a series of free spins keeps
    // paying at the same bet.
    if (check.freeSpin) {
        --info.freeSpins;
    } else {
        info.balance -= check.bet;
        info.lastBet = check.bet;
        AddStake(info, state, check.bet, settings);
    }

    SlotMachine::GameData answer;
    for (int row = 0; row < SlotMachine::kRows; ++row)
        for (int reel = 0; reel < SlotMachine::kReels; ++reel)
            SlotMachine::Cell(SlotMachine::RowOf(answer.gameField, row), reel) =
                ItemOf(window[size_t(row)][size_t(reel)]);

    int64_t won = 0;
    for (const SlotLine& line : WinningLines(window)) {
        SlotRarity rarity = RarityOf(line.symbol);
        SlotMachine::CombinationsInfo combination;
        combination.combinationName = SlotMachine::PayLineName(line.index);
        combination.count = SlotMachine::kCountNames[size_t(line.count - 3)];
        combination.type = TypeName(rarity);
        combination.wonAmount = int(Prize(rarity, line.count, check.payBet));
        combination.freeSpins = FreeSpins(rarity, line.count);
        for (int reel = 0; reel < line.count; ++reel) {
            int row = SlotMachine::kPayLines[size_t(line.index)][size_t(reel)];
            SlotMachine::ItemWithPosition item;
            // Only the type and name are assigned through the base class; the position is filled
            // in by the next two lines.
            static_cast<SlotMachine::Item&>(item) = ItemOf(window[size_t(row)][size_t(reel)]);
            item.row = SlotMachine::kRowNames[size_t(row)];
            item.column = SlotMachine::kColumnNames[size_t(reel)];
            combination.items.push_back(std::move(item));
        }
        won += combination.wonAmount;
        // Won spins are added after the used one was taken: the last free spin with one line of
        // three epics leaves 1 - 1 + 3 = 3.
        info.freeSpins += combination.freeSpins;
        answer.combinations.push_back(std::move(combination));
    }
    // The cap is the int range, not caloriesMaximum. By default a player at 1990 may spin and win
    // 400, ending at 2390; Check then refuses further spins while the balance stays that high.
    info.caloriesBalance = int(std::min<int64_t>(info.caloriesBalance + won, INT_MAX));
    // Copied last, so that the answer shows the balances after the stake, the prizes and the free
    // spins.
    answer.userInfo = info;
    return answer;
}

// No Check has run for this bet, so prizes are capped at the int range here. A lastBet of 0 is
// shown at the default minimum of 5, where three commons pay 70 / 10 = 7.
SlotMachine::Amounts Slots::AmountsAt(int lastBet, const SlotSettings& settings) {
    int bet = std::max(lastBet, settings.minimumBet);
    auto list = [bet](SlotRarity rarity) {
        std::vector<SlotMachine::ItemAmount> entries;
        for (int count = 3; count <= 5; ++count)
            entries.push_back({SlotMachine::kCountNames[size_t(count - 3)],
                               int(std::min<int64_t>(Prize(rarity, count, bet), INT_MAX)),
                               FreeSpins(rarity, count)});
        return entries;
    };
    // The lists are matched to the fields of Amounts by position, so their order matters. Uncommon
    // has no list because it pays nothing.
    return {list(SlotRarity::Common), list(SlotRarity::Rare), list(SlotRarity::Epic),
            list(SlotRarity::Legendary)};
}

std::string Slots::ToJson(const SlotMachine::GameData& answer) {
    return engine::json::Write(answer);
}

std::string Slots::ToJson(const SlotMachine::Amounts& amounts) {
    return engine::json::Write(amounts);
}

}  // namespace server
