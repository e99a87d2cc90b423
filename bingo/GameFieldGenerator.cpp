/*
 * Builds the numbers of bingo cards and maps between numbers, column indexes and column letters.
 * GenerateGameField calls GenerateCard once per card; no state is kept between cards, so two cards
 * may share numbers.
 */
#include "bingo/GameFieldGenerator.hpp"

#include <algorithm>
#include <numeric>

#include "bingo/ScreenRandom.hpp"

namespace Bingo {

GameField GameFieldGenerator::GenerateGameField(int cardsCount) {
    GameField field;
    for (int id = 0; id < cardsCount; ++id) field.cards.push_back(GenerateCard(id));
    return field;
}

// Entries are appended column by column, so column 2, row 3 ends up at position 2 * 5 + 3 = 13 of
// card.numbers.
Card GameFieldGenerator::GenerateCard(int cardIndex) {
    Card card;
    card.card = cardIndex;
    for (int k = 0; k < kColumns; ++k) {
        std::vector<int> remaining(kColumnSpan);
        std::iota(remaining.begin(), remaining.end(), kColumnSpan * k + 1);
        std::vector<int> picked;
        for (int i = 0; i < kRows; ++i) {
            int at = ScreenRandom::Range(0, static_cast<int>(remaining.size()));
            picked.push_back(remaining[at]);
            // Removing the drawn number keeps a column free of duplicates; the next draw uses the
            // shrunken size as its bound.
            remaining.erase(remaining.begin() + at);
        }
        std::sort(picked.begin(), picked.end());
        for (int row = 0; row < kRows; ++row) {
            NumberWithPositionAndState entry;
            entry.type = GetRowType(k);
            entry.number = picked[row];
            entry.index = row;
            entry.card = cardIndex;
            card.numbers.push_back(entry);
        }
    }
    return card;
}

// Filters by letter and keeps the stored top-to-bottom order. An index outside 0 to 4 returns the
// B column, because GetRowType falls back to it.
std::vector<NumberWithPositionAndState> GameFieldGenerator::GetRow(const Card& card, int row) {
    std::vector<NumberWithPositionAndState> column;
    const std::string letter = GetRowType(row);
    for (const auto& entry : card.numbers)
        if (entry.type == letter) column.push_back(entry);
    return column;
}

std::string GameFieldGenerator::GetRowType(int index) {
    static const char* const letters[] = {"B", "I", "N", "G", "O"};
    return index >= 0 && index < kColumns ? letters[index] : "B";
}

// The limits follow kColumnSpan and must change with it: 15 gives 0, 16 gives 1. Numbers below 1
// land in column 0, those above 75 in column 4.
int GameFieldGenerator::ColumnOf(int number) {
    if (number <= 15) return 0;
    if (number <= 30) return 1;
    if (number <= 45) return 2;
    if (number <= 60) return 3;
    return 4;
}

}  // namespace Bingo
