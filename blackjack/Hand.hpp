#pragma once
// Hand: the cards one player hand or the dealer holds, and the rules that
// value and compare hands. Plain data and pure functions.
#include <vector>

#include "blackjack/Card.hpp"
#include "blackjack/GameState.hpp"

namespace BlackJackModel {

struct Hand {
    std::vector<Card> cards;
    bool isHandComplete = false;  // finished: stood on, doubled, or broken

    int Size() const { return static_cast<int>(cards.size()); }
    void Clear() {
        cards.clear();
        isHandComplete = false;
    }
};

// The first ace counts 11, later aces 1; at 22 or more with an ace at 11 the
// ace drops to 1. Only one ace is ever at 11, so one drop is enough.
int CalculateHand(const Hand& hand);
bool IsBlackjack(const Hand& hand);  // 21 with exactly two cards
bool isBreaking(const Hand& hand);   // above 21
GameResult compareHands(const Hand& dealer, const Hand& player);

}  // namespace BlackJackModel
