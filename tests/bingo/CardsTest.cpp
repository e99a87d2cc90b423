// The cards on the screen: dealing and layout, taps through the dispatcher,
// the lines a crossed cell completes and how they are reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BingoFixture.hpp"
#include "bingo/BingoCard.hpp"
#include "bingo/CardColumnController.hpp"
#include "bingo/CardHolderController.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/RectTransform.hpp"

namespace bingotest {
namespace {

using Bingo::BingoHooks;
using Bingo::Events;

// Deals cards in the bingo scene and checks how taps turn into crossed cells, line reports and the
// won-card display. Deal installs recording hooks and then closes the bag, so that numbers come
// from the tests alone. Mark announces a cell's number and taps the cell, and each line this
// completes arrives through LineCrossOut as one Report. Reports are compared in order, so the
// tests also fix which line is reported first.
struct Report {
    int card;
    std::string line;
    int index;
    std::string type;
    bool operator==(const Report&) const = default;
    friend void PrintTo(const Report& r, std::ostream* os) {
        *os << "{" << r.card << ", " << r.line << ", " << r.index << ", \"" << r.type << "\"}";
    }
};

class CardsOnScreen : public BingoFixture {
protected:
    // The hooks are set after OpenBingo and before Play, so they are in place from the first card
    // on. Closing the bag keeps a random draw from making another number valid in the middle of a
    // test.
    void Deal(int cards = 1) {
        OpenBingo();
        BingoHooks::LineCrossOut = [this](const Bingo::LineContent& body) {
            reports.push_back({body.card, body.line, body.index, body.type});
        };
        BingoHooks::PlayBingoAudio = [this] { ++claps; };
        Events::AnimateBallToPanEvent.Add([this](int number) { toPan.push_back(number); });
        Play(cards);
        Bag().SetCanGetNumber(false);
        Step(2);
    }
    // The number is drawn, then its cell of `card` is tapped.
    void Mark(int row, int column, int card = 0) {
        // The event takes the place of a real draw. Without it the tap is refused, because a cell
        // crosses out only when its number has been announced.
        Events::AddNumberEvent(NumberAt(row, column, card));
        Tap(row, column, card);
    }
    bool Crossed(int row, int column, int card = 0) {
        return Card(card).Cell(row, column)->CrossOutState;
    }

    std::vector<Report> reports;
    std::vector<int> toPan;
    int claps = 0;
};

TEST_F(CardsOnScreen, ADealtCardShowsItsRecordWithTheCentreCrossedOut) {
    Deal(2);
    ASSERT_EQ(Cards().size(), 2u);
    for (int id = 0; id < 2; ++id) {
        const auto& record = Record(id);
        for (const auto& entry : record.numbers) {
            // Each column spans 15 numbers, so 30 gives 1 + 29 / 15 = 2 and 31 gives 1 + 30 / 15 =
            // 3. The record's index counts rows from 0, while Cell counts from 1.
            int column = 1 + (entry.number - 1) / 15;
            EXPECT_EQ(NumberAt(entry.index + 1, column, id), entry.number);
        }
        EXPECT_TRUE(Crossed(3, 3, id));
        EXPECT_NE(engine::GameObject::Find(std::string(kCanvas) + "Cards/Band0/Card" +
                                           std::to_string(id) + "/Grid/B" +
                                           std::to_string(NumberAt(1, 1, id))),
                  nullptr);
    }
    // The free centre counts as the last crossed number for the cook.
    EXPECT_EQ(Bingo::ManController::CrossOutNumber, NumberAt(3, 3, 1));
}

TEST_F(CardsOnScreen, OnlyADrawnNumberCrossesOutAndOnlyOnTheTappedCard) {
    Deal(2);
    Tap(1, 1);
    EXPECT_FALSE(Crossed(1, 1));
    EXPECT_TRUE(toPan.empty());

    int number = NumberAt(1, 1);
    Events::AddNumberEvent(number);
    Tap(1, 1);
    EXPECT_TRUE(Crossed(1, 1));
    EXPECT_EQ(toPan, std::vector<int>{number});
    EXPECT_TRUE(reports.empty());
    // The button is switched off once its cell is crossed, which is why the repeated tap at the
    // end sends no second ball to the pan.
    EXPECT_FALSE(Card(0).Cell(1, 1)->button->interactable);
    // A number both cards hold stays open on the other one.
    for (int row = 1; row <= 5; ++row)
        if (NumberAt(row, 1, 1) == number) {
            // Column 1 is enough to search, as a number's column follows from its range. If the
            // second card does not hold the number, this check does not run.
            EXPECT_FALSE(Crossed(row, 1, 1));
        }
    Tap(1, 1);
    EXPECT_EQ(toPan.size(), 1u);
}

TEST_F(CardsOnScreen, ColumnNNeedsFourTapsAndReportsItsLetter) {
    Deal();
    // Row 3 is left out because the centre is crossed from the deal.
    for (int row : {1, 2, 4}) Mark(row, 3);
    EXPECT_TRUE(reports.empty());
    Mark(5, 3);
    // The index is 0 for a column whichever column it is. The letter is what tells N from B.
    EXPECT_EQ(reports, (std::vector<Report>{{0, "VERTICAL", 0, "N"}}));
}

TEST_F(CardsOnScreen, ACellOnAColumnAndARowReportsVerticalThenHorizontalWithTheLetter) {
    Deal();
    // Four cells of column B and four of row 5 leave both lines one cell short, and cell (5, 1)
    // belongs to both.
    for (int row = 1; row <= 4; ++row) Mark(row, 1);
    for (int column = 2; column <= 5; ++column) Mark(5, column);
    EXPECT_TRUE(reports.empty());
    Mark(5, 1);
    // The row's index counts from 0, so row 5 is 4. The letter is that of the tapped cell's
    // column, here B.
    EXPECT_EQ(reports, (std::vector<Report>{{0, "VERTICAL", 0, "B"}, {0, "HORIZONTAL", 4, "B"}}));
}

TEST_F(CardsOnScreen, TheFirstLineCoversTheCardAndClapsOnceLaterLinesOnlyReport) {
    Deal();
    auto* marker = engine::FindObjectOfType<Bingo::BingoCard>();
    ASSERT_NE(marker, nullptr);
    // Three taps and the free centre make four cells of the diagonal, so nothing is won until (5,
    // 5).
    for (int cell : {1, 2, 4}) Mark(cell, cell);
    EXPECT_FALSE(marker->hasBingo);
    Mark(5, 5);
    EXPECT_EQ(reports, (std::vector<Report>{{0, "DIAGONAL", -1, ""}}));
    EXPECT_TRUE(marker->hasBingo);
    ASSERT_NE(marker->currentFogging, nullptr);
    EXPECT_TRUE(marker->currentFogging->activeInHierarchy());
    // Full size for a single card; with two cards the same template is set to 0.5.
    EXPECT_EQ(marker->bingoAnimationObjectTemplate->transform().localScale().x, 1.f);
    EXPECT_EQ(claps, 1);

    // A second line on the same card is still reported, but the clap count must stay at 1.
    for (int row : {1, 2, 4, 5}) Mark(row, 3);
    EXPECT_EQ(reports.back(), (Report{0, "VERTICAL", 0, "N"}));
    EXPECT_EQ(claps, 1);
}

TEST_F(CardsOnScreen, TheOtherDiagonalRunsFromRowFiveOfBToRowOneOfO) {
    Deal();
    // The column is 6 minus the row: (5, 1), (4, 2) and (2, 4), with (1, 5) as the last cell and
    // the centre already free.
    for (int row : {5, 4, 2}) Mark(row, 6 - row);
    Mark(1, 5);
    EXPECT_EQ(reports, (std::vector<Report>{{0, "INVERSE_DIAGONAL", -1, ""}}));
}

TEST_F(CardsOnScreen, AFullCardReportsBingoOnceAndNothingAfter) {
    Deal();
    for (int row = 1; row <= 5; ++row)
        for (int column = 1; column <= 5; ++column)
            if (!Crossed(row, column)) Mark(row, column);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), (Report{0, "BINGO", 0, ""}));
    EXPECT_EQ(std::count(reports.begin(), reports.end(), Report{0, "BINGO", 0, ""}), 1);
    auto count = reports.size();
    // Both calls go straight to the card, past the disabled buttons, to show that a finished card
    // stays silent even when it is checked again.
    Card().CheckCombinations({3, 3});
    Card().SuccessCrossout(1, NumberAt(1, 1));
    EXPECT_EQ(reports.size(), count);
}

TEST_F(CardsOnScreen, TwoOrMoreCardsShowTheWonCardAnimationAtHalfSize) {
    Deal(2);
    // Only the second card is marked, so the marker of the first must stay untouched.
    for (int cell : {1, 2, 4, 5}) Mark(cell, cell, 1);
    auto& marker = *Card(1)._bingoCard;
    EXPECT_TRUE(marker.hasBingo);
    EXPECT_EQ(marker.bingoAnimationObjectTemplate->transform().localScale().x, 0.5f);
    EXPECT_FALSE(Card(0)._bingoCard->hasBingo);
}

TEST_F(CardsOnScreen, ThreeCardsMakeTwoBandsAndOneCardFillsTheHolder) {
    Deal(3);
    auto& holder = *engine::FindObjectOfType<Bingo::CardHolderController>();
    // A band holds two cards, so three cards split into 2 and 1.
    ASSERT_EQ(holder.cardColumnControllers.size(), 2u);
    EXPECT_EQ(holder.cardColumnControllers[0]->CardNumber, 2);
    EXPECT_EQ(holder.cardColumnControllers[1]->CardNumber, 1);
    EXPECT_EQ(holder.bingoCards.size(), 3u);
    // Kept before the round is cleared, because the same grid is laid out again for the single
    // card below.
    float threeSide = holder._grid->cellSize.y;

    Round().ClearGameDataAndEndGameGoToSelection();
    Step(2);
    EXPECT_TRUE(Cards().empty());
    Play(1);
    float oneSide = holder._grid->cellSize.y;
    auto area = holder._rect->size();
    // One card must be almost twice as large as one of three, and take between 0.9 and 1.0 of the
    // shorter side. For an area of 800 by 600 that is a side above 540 and at most 600.
    EXPECT_GT(oneSide, 1.9f * threeSide);
    EXPECT_LE(oneSide, std::min(area.x, area.y));
    EXPECT_GT(oneSide, 0.9f * std::min(area.x, area.y));
}

}  // namespace
}  // namespace bingotest
