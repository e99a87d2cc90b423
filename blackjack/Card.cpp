/*
 * Spells suits and cards as the lower-case names used for card objects and pictures.
 */
#include "blackjack/Card.hpp"

namespace BlackJackModel {

std::string_view SuitName(Suit suit) {
    switch (suit) {
        case Suit::Spades:
            return "spades";
        case Suit::Hearts:
            return "hearts";
        case Suit::Diamonds:
            return "diamonds";
        case Suit::Clubs:
            return "clubs";
    }
    // Reached only by a value outside the four suits.
    return "spades";
}

// CardPicture in the scene file takes this form apart again, so the two must change together.
std::string Card::ToString() const {
    return "card_" + std::string(SuitName(suit)) + "_" + std::to_string(rank);
}

}  // namespace BlackJackModel
