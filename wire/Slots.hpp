#pragma once
// The slot machine's records: the body posted to wire::kSlotSpin (the bet),
// its answer (the 3 × 5 field, the winning lines, the player after the spin),
// and the pay table read from wire::kItemsInfo. Also the twenty pay lines,
// by name and by the row they take on each reel, which the server pays by
// and the slot screen draws.
//
// The bet is 64-bit on the wire so that the server sees a value out of range
// as itself and refuses it, rather than one wrapped into a valid bet. The
// client reads answers leniently, error-first (slots/SlotMachineAPI.hpp); the
// server reads the body strictly (server/Slots.hpp).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Record.hpp"
#include "wire/Session.hpp"

namespace SlotMachine {

struct Bet {
    int64_t bet = 0;
};
ENGINE_RECORD(Bet, bet)

// One symbol: its rarity ("COMMON", "UNCOMMON", "RARE", "EPIC", "LEGENDARY")
// and its name ("ITEM_COMMON_3", "ITEM_RARE_1", ...).
struct Item {
    std::string type;
    std::string name;
};
ENGINE_RECORD(Item, type, name)

// The visible row of the five reels, ONE the leftmost.
struct Row {
    Item ONE;
    Item FIVE;
    Item THREE;
    Item TWO;
    Item FOUR;
};
ENGINE_RECORD(Row, ONE, FIVE, THREE, TWO, FOUR)

struct GameField {
    Row TOP;
    Row MIDDLE;
    Row BOTTOM;
};
ENGINE_RECORD(GameField, TOP, MIDDLE, BOTTOM)

// A symbol of a winning line and its cell: row "TOP"/"MIDDLE"/"BOTTOM",
// column "ONE".."FIVE".
struct ItemWithPosition : Item {
    std::string row;
    std::string column;
};
ENGINE_RECORD(ItemWithPosition, type, name, row, column)

struct CombinationsInfo {
    std::string combinationName;  // "Line_1".."Line_20"
    std::string count;            // "THREE", "FOUR", "FIVE"
    std::string type;
    int wonAmount = 0;  // kcal
    int freeSpins = 0;
    std::vector<ItemWithPosition> items;
};
ENGINE_RECORD(CombinationsInfo, combinationName, count, type, wonAmount, freeSpins, items)

struct GameData {
    GameField gameField;
    std::vector<CombinationsInfo> combinations;
    app::UserInfo userInfo;
};
ENGINE_RECORD(GameData, gameField, combinations, userInfo)

struct ItemAmount {
    std::string count;
    int wonAmount = 0;
    int freeSpins = 0;
};
ENGINE_RECORD(ItemAmount, count, wonAmount, freeSpins)

struct Amounts {
    std::vector<ItemAmount> COMMON;
    std::vector<ItemAmount> RARE;
    std::vector<ItemAmount> EPIC;
    std::vector<ItemAmount> LEGENDARY;
};
ENGINE_RECORD(Amounts, COMMON, RARE, EPIC, LEGENDARY)

inline constexpr int kReels = 5;
inline constexpr int kRows = 3;
inline constexpr std::array<const char*, kRows> kRowNames{"TOP", "MIDDLE", "BOTTOM"};
inline constexpr std::array<const char*, kReels> kColumnNames{"ONE", "TWO", "THREE", "FOUR",
                                                              "FIVE"};
inline constexpr std::array<const char*, 3> kCountNames{"THREE", "FOUR", "FIVE"};

// Pay line i is named "Line_<i+1>" and takes row kPayLines[i][reel] (0 top, 2 bottom).
inline constexpr int kPayLineCount = 20;
inline constexpr std::array<std::array<int, kReels>, kPayLineCount> kPayLines{{
    {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {2, 2, 2, 2, 2}, {0, 1, 2, 1, 0}, {2, 1, 0, 1, 2},
    {0, 0, 1, 2, 2}, {2, 2, 1, 0, 0}, {1, 0, 0, 0, 1}, {1, 2, 2, 2, 1}, {0, 1, 1, 1, 0},
    {2, 1, 1, 1, 2}, {1, 0, 1, 2, 1}, {1, 2, 1, 0, 1}, {0, 1, 0, 1, 0}, {2, 1, 2, 1, 2},
    {1, 1, 0, 1, 1}, {1, 1, 2, 1, 1}, {0, 0, 2, 0, 0}, {2, 2, 0, 2, 2}, {0, 2, 0, 2, 0},
}};

inline std::string PayLineName(int index) {
    return "Line_" + std::to_string(index + 1);
}

// The cells of one row, by reel (0 = ONE).
inline Item& Cell(Row& row, int reel) {
    switch (reel) {
        case 0:
            return row.ONE;
        case 1:
            return row.TWO;
        case 2:
            return row.THREE;
        case 3:
            return row.FOUR;
        default:
            return row.FIVE;
    }
}
inline const Item& Cell(const Row& row, int reel) {
    return Cell(const_cast<Row&>(row), reel);
}
inline Row& RowOf(GameField& field, int row) {
    return row == 0 ? field.TOP : row == 1 ? field.MIDDLE : field.BOTTOM;
}
inline const Row& RowOf(const GameField& field, int row) {
    return RowOf(const_cast<GameField&>(field), row);
}

}  // namespace SlotMachine

namespace wire {

inline constexpr const char* kSlotSpin = "/api/slot/spin";
inline constexpr const char* kItemsInfo = "/api/items/info";

}  // namespace wire
