/*
 * Fills one band with cards made from a template: each is scaled to the requested size, given its
 * index and then handed the record whose id matches.
 */
#include "bingo/CardColumnController.hpp"

#include <algorithm>

#include "bingo/BingoCard.hpp"
#include "bingo/CardController.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/LayoutGroup.hpp"

namespace Bingo {

void CardColumnController::SetGridSize(engine::Vec2 gridSize) {
    if (Grid) Grid->cellSize = gridSize;
    for (int i = 0; i < CardNumber; ++i) {
        auto& object = engine::Instantiate(cardTemplate, Grid ? &Grid->transform() : &transform());
        auto* controller = object.GetComponent<CardController>();
        if (!controller) continue;
        controller->SetGridSize(gridSize.x / kDesignCardSize);
        // With Number 1 the two cards get cardIndex 1 and 2, hence ids 2 and 3.
        controller->cardIndex = i + 2 * Number - 1;
        // Collected before the record lookup, so a card without a record still has its entry in
        // bingoCards.
        if (controller->_bingoCard) bingoCards.push_back(controller->_bingoCard);
        const int id = controller->cardIndex + 1;
        object.SetName("Card" + std::to_string(id));
        auto record =
            std::find_if(card.begin(), card.end(), [&](const Card& c) { return c.card == id; });
        if (record == card.end()) {
            engine::Log::Error("No card record with id " + std::to_string(id));
            continue;
        }
        controller->InitCard(*record);
    }
}

}  // namespace Bingo
