/*
 * Keeps the 52 cards in a fixed array and deals by moving an index through it, so dealt cards stay
 * in place until the next shuffle. Both ways of making a deck start from the same fresh order: the
 * public constructor shuffles it, while Stacked rearranges it around a given top.
 */
#include "blackjack/Deck.hpp"

#include <algorithm>
#include <utility>

namespace BlackJackModel {

// Fills the array suit by suit: the queen of hearts, suit 1 and rank 12, lands at 1 * 13 + 12 - 1
// = 24.
Deck::Deck(Unshuffled, engine::RandomGenerator& random) : random_(&random) {
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank)
            cards[suit * 13 + rank - 1] = Card{static_cast<Suit>(suit), rank};
}

Deck::Deck(engine::RandomGenerator& random) : Deck(Unshuffled{}, random) {
    Shuffle();
}

Deck Deck::Stacked(const std::vector<Card>& top, engine::RandomGenerator& random) {
    Deck deck(Unshuffled{}, random);
    // A top of more than 52 cards is cut off here, since the array holds no more.
    std::vector<Card> order(top.begin(), top.begin() + std::min<size_t>(top.size(), Size));
    for (const Card& card : deck.cards) {
        // With the same card twice on top there are 2 + 51 = 53 candidates, so this stops at 52
        // and leaves out the last one in fresh order.
        if (order.size() == Size) break;
        if (std::find(top.begin(), top.end(), card) == top.end()) order.push_back(card);
    }
    // A top with repeated cards leaves gaps at the bottom; fill them in fresh order.
    for (size_t i = 0; order.size() < Size; ++i) order.push_back(deck.cards[i]);
    std::copy(order.begin(), order.end(), deck.cards.begin());
    return deck;
}

void Deck::Shuffle() {
    dealerIndex = 0;
    // A Fisher-Yates shuffle: each place swaps with itself or a later one. It relies on Range
    // leaving out its upper bound, because index 52 lies past the array.
    for (int i = 0; i < Size - 1; ++i) {
        int j = random_->Range(i, Size);
        std::swap(cards[i], cards[j]);
    }
}

Card Deck::Deal() {
    // After 52 deals the index is 52, and Shuffle sets it back to 0. Cards still lying on the
    // table can then be dealt again.
    if (dealerIndex > Size - 1) Shuffle();
    return cards[dealerIndex++];
}

}  // namespace BlackJackModel
