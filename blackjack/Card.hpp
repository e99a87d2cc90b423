#pragma once
// Card: one playing card of the table's 52-card deck. Plain data. Its text
// form names both the card's object on the table and its picture under
// CardPicturePrefix.
#include <string>
#include <string_view>

namespace BlackJackModel {

enum class Suit { Spades = 0, Hearts = 1, Diamonds = 2, Clubs = 3 };

inline constexpr std::string_view CardPicturePrefix = "Textures/Cards/";

std::string_view SuitName(Suit suit);  // "spades", "hearts", "diamonds", "clubs"

struct Card {
    Suit suit = Suit::Spades;
    int rank = 1;  // 1 ace, 2 to 10, 11 to 13 the face cards

    std::string ToString() const;  // "card_hearts_12"
    std::string PictureName() const { return std::string(CardPicturePrefix) + ToString(); }
    bool operator==(const Card&) const = default;
};

}  // namespace BlackJackModel
