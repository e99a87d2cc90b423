#pragma once
// GameFieldGenerator: deals the cards of a game on the device. Card ids run
// 0, 1, 2 … in dealing order; each column k (B … O) holds five distinct
// numbers of 15·k + 1 … 15·k + 15, ascending from the top row, the centre
// included (the card build crosses it out as the free cell). Draws come from
// the screen's own generator (ScreenRandom).
#include <string>
#include <vector>

#include "wire/Bingo.hpp"

namespace Bingo {

class GameFieldGenerator {
public:
    static constexpr int kColumns = 5;
    static constexpr int kRows = 5;
    static constexpr int kColumnSpan = 15;

    GameField GenerateGameField(int cardsCount);
    Card GenerateCard(int cardIndex);
    // The five entries of one column (`row` is the column index, as callers name it).
    std::vector<NumberWithPositionAndState> GetRow(const Card& card, int row);
    // The column letter of a column index; any other index gives "B".
    static std::string GetRowType(int index);
    // The column index (0 … 4) of a number's column.
    static int ColumnOf(int number);
};

}  // namespace Bingo
