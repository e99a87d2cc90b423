/*
 * Builds a five-by-five card from its record, crosses out its cells and detects finished lines.
 * InitCard wires each cell's callbacks back to this controller, so a cell's position comes in
 * through CheckCombinations and its number through SendCrossOutNumber. CheckExistCombinations then
 * looks only at the lines through that position, shows each win and reports it to the API. The
 * Vertical, Horizontal and Diagonal flags persist between calls and together open the way to the
 * full-card win, after which checking stops.
 */
#include "bingo/CardController.hpp"

#include <algorithm>

#include "bingo/BingoApi.hpp"
#include "bingo/BingoCard.hpp"
#include "bingo/CardNumber.hpp"
#include "bingo/Controller.hpp"
#include "bingo/Events.hpp"
#include "bingo/GameFieldGenerator.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/LayoutGroup.hpp"

using engine::Log;
using engine::Vec2;

namespace Bingo {

namespace {
constexpr int kSize = 5;
constexpr int kCentre = 3;
}  // namespace

void CardController::Awake() {
    for (int column = 1; column <= kSize; ++column) GameField[column] = {};
    SuccessCrossoutAction.Add(this, &CardController::SuccessCrossout);
}

// Pairs with Awake; without it the event would keep a handler bound to a destroyed controller.
void CardController::OnDestroy() {
    SuccessCrossoutAction.Remove(this, &CardController::SuccessCrossout);
}

// Multiplies the current values, so a second call compounds the first. Padding is cut to whole
// units: 15 at 0.5 becomes 7.
void CardController::SetGridSize(float coef) {
    if (!Grid) return;
    Grid->cellSize = Grid->cellSize * coef;
    Grid->spacing = Grid->spacing * coef;
    Grid->padding.top = static_cast<int>(static_cast<float>(Grid->padding.top) * coef);
    Grid->padding.right = static_cast<int>(static_cast<float>(Grid->padding.right) * coef);
}

void CardController::InitCard(const Card& card) {
    std::vector<Vec2> crossed;
    engine::Transform* parent = Grid ? &Grid->transform() : &transform();
    for (int row = 1; row <= kSize; ++row) {
        for (int column = 1; column <= kSize; ++column) {
            auto& object = engine::Instantiate(cellTemplate, parent);
            auto* cell = object.GetComponent<CardNumber>();
            if (!cell) continue;
            // Positions are 1-based with x as the row and y as the column; the line checks rely on
            // this.
            cell->Position = {static_cast<float>(row), static_cast<float>(column)};
            cardNumbers.push_back(cell);
            // Stored before the number lookup, so a cell with no entry keeps its slot and the rows
            // below it keep their index in the column.
            GameField[column].push_back(cell);
            cell->CheckCombinationAction = [this](Vec2 p) { CheckCombinations(p); };
            cell->SendCrossOutNumberAction = [this](int n) { SendCrossOutNumber(n); };
            const std::string letter = GameFieldGenerator::GetRowType(column - 1);
            auto entry = std::find_if(card.numbers.begin(), card.numbers.end(), [&](const auto& e) {
                return e.type == letter && e.index == row - 1;
            });
            if (entry == card.numbers.end()) {
                Log::Error("Card " + std::to_string(card.card) + " has no number for " + letter +
                           std::to_string(row));
                continue;
            }
            cell->SetNumber(entry->number);
            object.SetName(letter + std::to_string(entry->number));
            // The centre is crossed whatever the record says and is left out of the replay list,
            // so it earns no calories there.
            if (row == kCentre && column == kCentre) {
                cell->CrossOut();
            } else if (entry->crossOut) {
                cell->CrossOut();
                crossed.push_back(cell->Position);
            }
        }
    }
    StartRoutine(IE_CheckOldCombinations(std::move(crossed)));
}

// Takes the positions by value so that the coroutine owns them across the wait. The checks run
// once the whole grid exists, and replay wins for the crossed cells of the record.
engine::Routine CardController::IE_CheckOldCombinations(std::vector<Vec2> positions) {
    co_await engine::NextFrame{};
    for (Vec2 position : positions) {
        Controller::AddCaloriesSimpleAction();
        CheckExistCombinations(position);
    }
}

void CardController::SuccessCrossout(int card, int number) {
    // The event carries a card id, one above cardIndex, so the card with cardIndex 1 answers only
    // to id 2.
    if (card != cardIndex + 1) return;
    // Loops over a copy, so a handler that changes cardNumbers cannot invalidate the iteration.
    for (auto* cell : std::vector<CardNumber*>(cardNumbers)) {
        if (cell->Number() != number) continue;
        cell->SuccesCrossout();
        Events::AnimateBallToPanEvent(number);
    }
}

void CardController::SendCrossOutNumber(int number) {
    SuccessCrossout(cardIndex + 1, number);
}

void CardController::CheckCardNumber(int number) {
    for (auto* cell : std::vector<CardNumber*>(cardNumbers))
        if (cell->Number() == number) cell->ButtonClick();
}

// Both arguments are 1-based. Out-of-range requests give null, which AllCrossed counts as not
// crossed.
CardNumber* CardController::Cell(int row, int column) const {
    auto it = GameField.find(column);
    if (it == GameField.end() || row < 1 || row > static_cast<int>(it->second.size()))
        return nullptr;
    return it->second[row - 1];
}

const std::vector<CardNumber*>* CardController::Column(int column) const {
    auto it = GameField.find(column);
    if (it == GameField.end()) {
        Log::Error("Can't Get Column Numbers");
        return nullptr;
    }
    return &it->second;
}

bool CardController::AllCrossed(const std::vector<CardNumber*>& cells) const {
    // The size test keeps an empty or partly built line from passing, since all_of is true for no
    // cells.
    return cells.size() == kSize && std::all_of(cells.begin(), cells.end(), [](auto* cell) {
               return cell && cell->CrossOutState;
           });
}

void CardController::Report(const std::string& line, int rowIndex, const std::string& columnType) {
    if (BingoApi::instance)
        BingoApi::instance->LineCrossOut(cardIndex + 1, line, rowIndex, columnType);
}

void CardController::CheckCombinations(Vec2 position) {
    CheckExistCombinations(position);
}

// Tests the full card first, then the column, row and diagonals through the position. Several
// lines can be shown and reported in one call, but the return value names only the last one found.
CardController::_lineType CardController::CheckExistCombinations(Vec2 position) {
    const int x = static_cast<int>(position.x);
    const int y = static_cast<int>(position.y);
    _lineType found = _lineType::None;
    if (Bingo) return found;

    // The flags must come from earlier calls. When a fully crossed card is replayed, position
    // (1,1) sets all three and the next position reports the full card.
    if (Vertical && Horizontal && Diagonal &&
        std::all_of(cardNumbers.begin(), cardNumbers.end(),
                    [](auto* cell) { return cell->CrossOutState; }) &&
        cardNumbers.size() == kSize * kSize) {
        ShowWin(kBingo, cardNumbers);
        Report(kBingo, 0, "");
        Bingo = true;
        return _lineType::Bingo;
    }

    // Filled only when this position completes its column; the row and diagonal reports below then
    // carry that letter too.
    std::string columnType;
    if (const auto* column = Column(y); column && AllCrossed(*column)) {
        if (y >= 1 && y <= kSize) {
            columnType = GameFieldGenerator::GetRowType(y - 1);
        } else {
            Log::Error("Wrong Vertical line index");
        }
        ShowWin(kVertical, *column);
        Report(kVertical, 0, columnType);
        Vertical = true;
        found = _lineType::Vertical;
    }

    // ShowWin and Report call out to other code, so the flag is read again before going on to the
    // next kind of line.
    if (Bingo) return found;
    // Stays -1 in the diagonal report unless the same position also completed its row.
    int rowIndex = -1;
    std::vector<CardNumber*> row;
    for (int c = 1; c <= kSize; ++c) row.push_back(Cell(x, c));
    if (AllCrossed(row)) {
        ShowWin(kHorizontal, row);
        Report(kHorizontal, x - 1, columnType);
        rowIndex = x - 1;
        Horizontal = true;
        found = _lineType::Horizontal;
    }

    if (Bingo) return found;
    auto diagonal = [&](bool inverse) {
        std::vector<CardNumber*> cells;
        // The inverse diagonal runs from row 5 in column 1 to row 1 in column 5, so row and column
        // always add up to 6.
        for (int c = 1; c <= kSize; ++c) cells.push_back(Cell(inverse ? kSize + 1 - c : c, c));
        return cells;
    };
    const char* line = nullptr;
    std::vector<CardNumber*> cells;
    if (x == y) {
        cells = diagonal(false);
        if (AllCrossed(cells)) line = kDiagonal;
    }
    // Only the centre lies on both diagonals; for it the inverse one is tried just when the main
    // one is incomplete, giving at most one diagonal report per call.
    if (!line && y == kSize + 1 - x) {
        cells = diagonal(true);
        if (AllCrossed(cells)) line = kInverseDiagonal;
    }
    if (line) {
        std::vector<CardNumber*> shown;
        // The centre is dropped from the animation only, after all five cells have passed the
        // test.
        for (auto* cell : cells)
            if (cell->Position.x != kCentre || cell->Position.y != kCentre) shown.push_back(cell);
        ShowWin(line, shown);
        Report(line, rowIndex, columnType);
        Diagonal = true;
        found = _lineType::Diagonal;
    }
    return found;
}

void CardController::ShowWin(const std::string&, const std::vector<CardNumber*>& cells) {
    // Fogging and activation are skipped once the card has hasBingo set, while the line animation
    // runs for every win.
    if (_bingoCard && !_bingoCard->hasBingo) {
        _bingoCard->EnableFoggingPanel();
        _bingoCard->ActivateBingo();
    }
    WinAnimation(cells, Grid ? Grid->cellSize.x : 0);
}

void CardController::WinAnimation(const std::vector<CardNumber*>& cells, float cell_width) {
    Events::AnimateWinLine(cells, cell_width);
}

}  // namespace Bingo
