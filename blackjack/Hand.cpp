/*
 * Values a hand in one pass over its cards, then derives the two-card 21, the bust and the winner
 * from that total.
 */
#include "blackjack/Hand.hpp"

namespace BlackJackModel {

int CalculateHand(const Hand& hand) {
    int total = 0;
    bool aceAtEleven = false;
    for (const Card& card : hand.cards) {
        if (card.rank == 1) {
            total += aceAtEleven ? 1 : 11;
            aceAtEleven = true;
        } else {
            total += card.rank >= 10 ? 10 : card.rank;
        }
    }
    // Ace, 5, 9 first adds up to 25, so the ace drops and the hand is worth 15.
    if (total >= 22 && aceAtEleven) total -= 10;
    return total;
}

bool IsBlackjack(const Hand& hand) {
    return hand.Size() == 2 && CalculateHand(hand) == 21;
}

bool isBreaking(const Hand& hand) {
    return CalculateHand(hand) > 21;
}

GameResult compareHands(const Hand& dealer, const Hand& player) {
    int d = CalculateHand(dealer);
    int p = CalculateHand(player);
    // Tested before the dealer's total, so the player loses when both are above 21.
    if (p > 21) return GameResult::PlayerLose;
    if (d > 21) return GameResult::DealerLose;
    if (p > d) return GameResult::DealerLose;
    if (p == d) return GameResult::Tie;
    return GameResult::PlayerLose;
}

}  // namespace BlackJackModel
