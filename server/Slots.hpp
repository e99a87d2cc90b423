#pragma once
// Slots: the rules of a slot spin. The five weighted strips and the draw of
// their stops, the lines a field pays, the prizes in kcal, free spins, the
// level and bonus progress a paid stake earns, and the booking of a spin on an
// account. Plain records in and out, with no HTTP and no SQL: the caller
// checks the bet against the account it read, draws and settles inside one
// store transaction, so a spin books against exactly the account it was
// checked on.
//
// A line pays 3 to 5 alike symbols counted from reel ONE, its longest run
// only. Symbols of one rarity are alike except the commons, each of which
// matches only itself; the uncommon symbol matches nothing. A prize is
// multiplier(rarity, count) × bet, rounded down; epic lines also give free
// spins. A spin with free spins left takes one, charges nothing and pays at the
// last paid bet.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Record.hpp"
#include "server/Accounts.hpp"
#include "server/Rng.hpp"
#include "wire/Slots.hpp"

namespace server {

struct SlotSettings {
    int minimumBet = 5;
    int caloriesMaximum = 2000;
    int coinsPerLevelPoint = 4;
    int levelStep = 300;  // level L needs L × levelStep points and pays (L + 1) × levelStep
    // Bonus progress per paid spin, and the mark that opens the bonus game.
    bool bonusProgress = true;
    int bonusStep = 4;
    int bonusTarget = 100;
};

// The per-player state of the slot machine: stake coins not yet worth a level point.
struct SlotState {
    int coinRemainder = 0;
};
ENGINE_RECORD(SlotState, coinRemainder)

enum class SlotSymbol : uint8_t {
    Common1,
    Common2,
    Common3,
    Common4,
    Common5,
    Uncommon,
    Rare,
    Rare1,
    Epic,
    Epic1,
    Legendary,
    Legendary1,
};
inline constexpr int kSlotSymbolCount = 12;

enum class SlotRarity { Common, Uncommon, Rare, Epic, Legendary };

using SlotStops = std::array<int, SlotMachine::kReels>;
// [row][reel], row 0 the top.
using SlotWindow = std::array<std::array<SlotSymbol, SlotMachine::kReels>, SlotMachine::kRows>;

struct SlotLine {
    int index = 0;  // pay line, 0-based
    SlotSymbol symbol = SlotSymbol::Common1;
    int count = 0;  // 3..5
};

enum class SlotRefusal {
    None,
    BadBet,          // not a whole number of coins from the minimum
    NotEnoughMoney,  // a paid spin above the balance
    TooLarge,        // a result would not fit its int range
    MaxCalories,     // the calorie balance is at the maximum
};

// Either an accepted spin (`refusal` None) or why it is refused, with a text for the player.
struct SlotCheck {
    SlotRefusal refusal = SlotRefusal::None;
    std::string reason;
    bool freeSpin = false;
    int bet = 0;     // what a paid spin charges
    int payBet = 0;  // what the prizes are paid at
};

class Slots {
public:
    static const std::array<std::vector<SlotSymbol>, SlotMachine::kReels>& Strips();

    static SlotRarity RarityOf(SlotSymbol symbol);
    static const char* TypeName(SlotRarity rarity);
    static const char* ItemName(SlotSymbol symbol);
    // Whether `other` continues a line that `first` opened.
    static bool Matches(SlotSymbol first, SlotSymbol other);

    // Tenths of the bet that a line pays; 0 for the uncommon symbol or a count outside 3..5.
    static int MultiplierTenths(SlotRarity rarity, int count);
    static int FreeSpins(SlotRarity rarity, int count);
    static int64_t Prize(SlotRarity rarity, int count, int64_t bet);
    // The most one spin can pay at `bet`: every line at the best five.
    static int64_t MaxPrize(int64_t bet);

    // Uniform stops on the five strips.
    static SlotStops Draw(Rng& rng);
    // The three visible symbols of each reel, from its stop down (wrapping).
    static SlotWindow WindowAt(const SlotStops& stops);
    static std::vector<SlotLine> WinningLines(const SlotWindow& window);

    // The bet of a spin body: nothing, with the reason, unless it is a JSON object
    // whose "bet" is a whole number.
    static std::optional<int64_t> ReadBet(std::string_view body, std::string* problem = nullptr);

    // Level points and bonus progress of a paid stake: a point per coinsPerLevelPoint coins
    // (the rest carried in `state`); each level reached pays its level × levelStep coins.
    static void AddStake(UserInfo& info, SlotState& state, int bet, const SlotSettings& settings);

    static SlotCheck Check(std::optional<int64_t> bet, const UserInfo& info, const SlotState& state,
                           const SlotSettings& settings);

    // Books an accepted spin on `account` and `state` and returns the answer.
    static SlotMachine::GameData Settle(Account& account, SlotState& state, const SlotCheck& check,
                                        const SlotWindow& window, const SlotSettings& settings);

    // The pay table at the caller's last bet (the minimum before the first).
    static SlotMachine::Amounts AmountsAt(int lastBet, const SlotSettings& settings);

    static std::string ToJson(const SlotMachine::GameData& answer);
    static std::string ToJson(const SlotMachine::Amounts& amounts);
};

}  // namespace server
