#pragma once
// Deck: the table's 52 cards and the index of the next card to deal. A new
// deck is shuffled with the program's shared generator (seeded by --seed); a
// stacked deck keeps a given order on top, so a test decides every card a
// round deals. Dealing past the last card reshuffles and starts over.
#include <array>
#include <vector>

#include "blackjack/Card.hpp"
#include "engine/core/Random.hpp"

namespace BlackJackModel {

class Deck {
public:
    static constexpr int Size = 52;

    // Entry suit × 13 + rank − 1, then shuffled with `random`.
    explicit Deck(engine::RandomGenerator& random = engine::Random::Shared());

    // `top` first, in that order, then the cards it does not hold in their
    // fresh order; not shuffled. Later reshuffles use `random`.
    static Deck Stacked(const std::vector<Card>& top,
                        engine::RandomGenerator& random = engine::Random::Shared());

    void Shuffle();
    Card Deal();

    std::array<Card, Size> cards;
    int dealerIndex = 0;

private:
    struct Unshuffled {};
    Deck(Unshuffled, engine::RandomGenerator& random);

    engine::RandomGenerator* random_;
};

}  // namespace BlackJackModel
