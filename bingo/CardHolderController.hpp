#pragma once
// CardHolderController: lays the game's cards out in its area when the hub
// raises CreateGameField: bands of two cards (one card when fewer than two;
// the last band holds one when the count is odd), each card the largest
// square the band allows. It destroys every band on ClearGameEvent. Both
// subscriptions are made when it starts and removed when it is disabled.
// The win markers of all cards go to the game state (BingoHooks::SetBingoCards).
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "wire/Bingo.hpp"

namespace engine {
class Canvas;
class GridLayoutGroup;
class RectTransform;
}  // namespace engine

namespace Bingo {

class BingoCard;
class CardColumnController;

class CardHolderController : public engine::Component {
public:
    // Scene data.
    engine::Canvas* _canvasTransform = nullptr;
    engine::GridLayoutGroup* _grid = nullptr;
    engine::RectTransform* _rect = nullptr;
    engine::Prefab bandTemplate;

    std::vector<CardColumnController*> cardColumnControllers;
    std::vector<BingoCard*> bingoCards;

    void SetUpCards(const std::vector<Card>& cards);
    void ClearGameField();

    void Start() override;
    void OnDisable() override;
};

}  // namespace Bingo
