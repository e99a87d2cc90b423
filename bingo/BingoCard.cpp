/*
 * Shows, hides and re-stacks a card's win overlay. The overlay is instantiated on first use and
 * then reused, while ActivateBingo only sets the flag and calls the game's hooks, so showing the
 * overlay is a separate call.
 */
#include "bingo/BingoCard.hpp"

#include "bingo/BingoHooks.hpp"

namespace Bingo {

void BingoCard::EnableFoggingPanel() {
    if (bingoAnimationObjectTemplate) {
        float scale = cardsInGame >= 2 ? 0.5f : 1.f;
        bingoAnimationObjectTemplate->transform().SetLocalScale({scale, scale, 1});
    }
    if (foggingTemplate && !currentFogging)
        currentFogging = &engine::Instantiate(foggingTemplate, &transform());
    if (currentFogging) currentFogging->SetActive(true);
    // Raised after the overlay exists, because the last sibling draws on top.
    if (bingoAnimationObjectTemplate) {
        bingoAnimationObjectTemplate->SetActive(true);
        bingoAnimationObjectTemplate->transform().SetAsLastSibling();
    }
}

void BingoCard::DisableFoggingPanel() {
    if (currentFogging) currentFogging->SetActive(false);
}

void BingoCard::ReorderFoggingPanel() {
    if (currentFogging) currentFogging->transform().SetAsLastSibling();
}

void BingoCard::ActivateBingo() {
    hasBingo = true;
    if (!_gameBingoState) return;
    BingoHooks::PlayBingoAudio();
    BingoHooks::CheckActivateAllBingo();
}

}  // namespace Bingo
