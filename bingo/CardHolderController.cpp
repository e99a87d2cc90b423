/*
 * Turns the round's card records into bands of equal squares sized for the current screen.
 * SetUpCards measures the area, reads the margins from a throwaway band, builds the real bands and
 * then gathers their cards for the game state. It empties its lists without destroying old bands,
 * so ClearGameField has to run between two rounds.
 */
#include "bingo/CardHolderController.hpp"

#include <algorithm>

#include "bingo/BingoCard.hpp"
#include "bingo/BingoHooks.hpp"
#include "bingo/CardColumnController.hpp"
#include "bingo/Events.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Screen.hpp"

namespace Bingo {

void CardHolderController::Start() {
    Events::CreateGameField.Add(this, &CardHolderController::SetUpCards);
    Events::ClearGameEvent.Add(this, &CardHolderController::ClearGameField);
}

void CardHolderController::OnDisable() {
    Events::CreateGameField.Remove(this, &CardHolderController::SetUpCards);
    Events::ClearGameEvent.Remove(this, &CardHolderController::ClearGameField);
}

void CardHolderController::SetUpCards(const std::vector<Card>& cards) {
    cardColumnControllers.clear();
    const int n = static_cast<int>(cards.size());
    // Screen sizes are in pixels; dividing by the canvas scale turns them into canvas units.
    const float scale = _canvasTransform ? _canvasTransform->scaleFactor() : 1.f;
    engine::Vec2 band{};
    if (_rect) {
        band.x = static_cast<float>(engine::Screen::width()) *
                 (_rect->anchorMax.x - _rect->anchorMin.x) / scale;
        band.y = static_cast<float>(engine::Screen::height()) *
                 (_rect->anchorMax.y - _rect->anchorMin.y) / scale / (n < 3 ? 1.f : 2.f);
    }
    if (_grid) _grid->cellSize = band;

    const float perBand = n < 2 ? 1.f : 2.f;
    float side = 0;
    if (bandTemplate) {
        auto& probe = engine::Instantiate(bandTemplate, &transform());
        auto* column = probe.GetComponent<CardColumnController>();
        engine::RectOffset pad =
            column && column->Grid ? column->Grid->padding : engine::RectOffset{};
        float spacing = column && column->Grid ? column->Grid->spacing.x : 0;
        float height = band.y - pad.top - pad.bottom;
        // Each card's share gives up the full padding and spacing, so two cards fit beside them. A
        // 1000 by 600 band with two cards, padding 20 on each side and spacing 10 gives min(560,
        // 450) = 450.
        float width = band.x / perBand - pad.left - pad.right - spacing;
        side = std::max(0.f, std::min(height, width));
        engine::Destroy(probe);
    }
    if (_grid) _grid->cellSize.y = side;

    // Five cards give bands 0, 1 and 2 holding 2, 2 and 1 cards. Each band receives the whole list
    // together with its index.
    for (int i = 0; 2 * i < n; ++i) {
        auto& object = engine::Instantiate(bandTemplate, &transform());
        object.SetName("Band" + std::to_string(i));
        auto* column = object.GetComponent<CardColumnController>();
        if (!column) continue;
        column->Number = i;
        column->CardNumber = n - 2 * i >= 2 ? 2 : 1;
        column->card = cards;
        column->SetGridSize({side, side});
        cardColumnControllers.push_back(column);
    }

    bingoCards.clear();
    for (auto* column : cardColumnControllers)
        for (auto* card : column->bingoCards) {
            card->SetGameBingoState(true);
            card->cardsInGame = n;
            bingoCards.push_back(card);
        }
    BingoHooks::SetBingoCards(bingoCards);
}

// Objects and lists go together, so neither list keeps pointers to destroyed bands or cards.
void CardHolderController::ClearGameField() {
    for (auto& child : gameObject().children()) engine::Destroy(*child);
    cardColumnControllers.clear();
    bingoCards.clear();
}

}  // namespace Bingo
