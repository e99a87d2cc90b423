#pragma once
// CardController: one bingo card on the screen, 25 CardNumber cells under the
// letters B I N G O with a free centre. It builds its cells from a card
// record (InitCard), crosses a drawn number out when asked (SuccessCrossout,
// also raised for every card at once through SuccessCrossoutAction), and after
// every cross-out looks for the lines through that cell: a column, then a row,
// then a diagonal, and the full card once all three kinds are won. Each line
// is reported to the session client (LineCrossOut) and shown (ShowWin); after
// the full card the card reports nothing more. Lookups and reports use the
// card id `cardIndex + 1`.
//
// The card lives for one game: the card holder makes it and destroys it. It
// subscribes to SuccessCrossoutAction while it exists.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Statics.hpp"
#include "wire/Bingo.hpp"

namespace engine {
class GridLayoutGroup;
}

namespace Bingo {

class BingoCard;
class CardNumber;

class CardController : public engine::Component {
public:
    enum class _lineType { Bingo = 0, Vertical = 1, Horizontal = 2, Diagonal = 3, None = 4 };

    static constexpr const char* kVertical = "VERTICAL";
    static constexpr const char* kHorizontal = "HORIZONTAL";
    static constexpr const char* kDiagonal = "DIAGONAL";
    static constexpr const char* kInverseDiagonal = "INVERSE_DIAGONAL";
    static constexpr const char* kBingo = "BINGO";

    // Asks the card with that id to cross that number out.
    static inline engine::Event<int, int> SuccessCrossoutAction;

    // Scene data.
    engine::GridLayoutGroup* Grid = nullptr;
    engine::Prefab cellTemplate;
    BingoCard* _bingoCard = nullptr;

    std::map<int, std::vector<CardNumber*>> GameField;  // column 1 … 5 -> cells, top first
    std::vector<CardNumber*> cardNumbers;               // row by row, B to O
    bool Bingo = false;
    bool Horizontal = false;
    bool Vertical = false;
    bool Diagonal = false;
    int cardIndex = -1;

    void InitCard(const Card& card);
    void SetGridSize(float coef);
    void SuccessCrossout(int card, int number);
    void SendCrossOutNumber(int number);
    void CheckCardNumber(int number);
    void CheckCombinations(engine::Vec2 position);
    _lineType CheckExistCombinations(engine::Vec2 position);
    void ShowWin(const std::string& text, const std::vector<CardNumber*>& cells);
    void WinAnimation(const std::vector<CardNumber*>& cells, float cell_width);

    // The cell at row 1 … 5, column 1 … 5; null outside.
    CardNumber* Cell(int row, int column) const;

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine IE_CheckOldCombinations(std::vector<engine::Vec2> positions);
    const std::vector<CardNumber*>* Column(int column) const;
    bool AllCrossed(const std::vector<CardNumber*>& cells) const;
    void Report(const std::string& line, int rowIndex, const std::string& columnType);

    static inline engine::StaticReset reset_{[] { SuccessCrossoutAction.Clear(); }};
};

}  // namespace Bingo
