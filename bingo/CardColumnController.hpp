#pragma once
// CardColumnController: one band of the card holder, a row of one or two
// cards. Band `Number` shows the cards with ids 2·Number and 2·Number + 1 (one
// card when `CardNumber` is 1). SetGridSize makes the band's cards at the
// given square size and keeps their win markers in `bingoCards`.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "wire/Bingo.hpp"

namespace engine {
class GridLayoutGroup;
}

namespace Bingo {

class BingoCard;

class CardColumnController : public engine::Component {
public:
    static constexpr float kDesignCardSize = 1000;

    // Scene data.
    engine::GridLayoutGroup* Grid = nullptr;
    engine::Prefab cardTemplate;

    int CardNumber = 2;
    int Number = 0;
    std::vector<Card> card;
    std::vector<BingoCard*> bingoCards;

    void SetGridSize(engine::Vec2 gridSize);
};

}  // namespace Bingo
