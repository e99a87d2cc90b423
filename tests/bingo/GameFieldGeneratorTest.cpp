// Dealing: card ids in order, five distinct ascending numbers per column
// within its range, B first, and the column letters.
#include <gtest/gtest.h>

#include <set>

#include "bingo/GameFieldGenerator.hpp"
#include "bingo/ScreenRandom.hpp"

namespace bingotest {
namespace {

using Bingo::GameFieldGenerator;

// Deals four cards from a fixed seed and checks every number against the layout the rest of the
// game relies on. A card is a flat list of 25 entries, column after column, so the entry for
// column k and row r sits at 5 * k + r. The second test covers the two static lookups, from column
// index to letter and from number to column.
TEST(GameFieldGenerator, EveryColumnHoldsFiveDistinctAscendingNumbersOfItsRange) {
    Bingo::ScreenRandom::Get().Seed(11);
    GameFieldGenerator generator;
    auto field = generator.GenerateGameField(4);
    ASSERT_EQ(field.cards.size(), 4u);
    for (int id = 0; id < 4; ++id) {
        const auto& card = field.cards[id];
        EXPECT_EQ(card.card, id);
        ASSERT_EQ(card.numbers.size(), 25u);
        for (int k = 0; k < 5; ++k) {
            auto column = generator.GetRow(card, k);
            ASSERT_EQ(column.size(), 5u);
            std::set<int> distinct;
            for (int row = 0; row < 5; ++row) {
                const auto& entry = card.numbers[5 * k + row];
                EXPECT_EQ(entry.type, GameFieldGenerator::GetRowType(k));
                EXPECT_EQ(entry.index, row);
                EXPECT_EQ(entry.card, id);
                EXPECT_FALSE(entry.crossOut);
                // For k = 2 the range is 31 to 45, and its five entries are those at 10 to 14.
                EXPECT_GE(entry.number, 15 * k + 1);
                EXPECT_LE(entry.number, 15 * k + 15);
                // The first row has no entry above it in its column; comparing it would read the
                // previous column, or before the list when k is 0.
                if (row > 0) {
                    EXPECT_LT(card.numbers[5 * k + row - 1].number, entry.number);
                }
                distinct.insert(entry.number);
            }
            EXPECT_EQ(distinct.size(), 5u);
        }
    }
}

TEST(GameFieldGenerator, LettersAndColumnsOfNumbers) {
    struct Case {
        int index;
        const char* letter;
    };
    // Indexes outside 0 to 4 fall back to "B", tested on both sides with 5 and -1.
    for (auto [index, letter] : {Case{0, "B"}, Case{1, "I"}, Case{2, "N"}, Case{3, "G"},
                                 Case{4, "O"}, Case{5, "B"}, Case{-1, "B"}})
        EXPECT_EQ(GameFieldGenerator::GetRowType(index), letter) << index;
    struct Column {
        int number, column;
    };
    // The values sit at the edges of the ranges, where an error of one would show: 15 is still
    // column 0 and 16 is column 1, 45 is column 2 and 46 is column 3.
    for (auto [number, column] :
         {Column{1, 0}, Column{15, 0}, Column{16, 1}, Column{30, 1}, Column{45, 2}, Column{46, 3},
          Column{60, 3}, Column{61, 4}, Column{75, 4}})
        EXPECT_EQ(GameFieldGenerator::ColumnOf(number), column) << number;
}

}  // namespace
}  // namespace bingotest
