#pragma once
// BingoCard: the win marker of a card, on the card's own object. The card's
// first won line of any kind raises it (ActivateBingo): the translucent
// overlay with the celebration goes over the card (EnableFoggingPanel) and the
// game state hears of it (the clap, and the check whether every card has
// won). Later lines of the same card leave it as it is.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace Bingo {

class BingoCard : public engine::Component {
public:
    // Scene data: the overlay and the won-card animation object (hidden until won).
    engine::Prefab foggingTemplate;
    engine::GameObject* bingoAnimationObjectTemplate = nullptr;

    bool hasBingo = false;
    engine::GameObject* currentFogging = nullptr;
    // Cards in this game: the animation object is half size with two or more.
    int cardsInGame = 1;

    void EnableFoggingPanel();
    void DisableFoggingPanel();
    void ReorderFoggingPanel();
    void ActivateBingo();
    bool GetBingoStatus() const { return hasBingo; }
    // Whether the game state takes this card's wins (set by the card holder).
    void SetGameBingoState(bool known) { _gameBingoState = known; }

private:
    bool _gameBingoState = false;
};

}  // namespace Bingo
