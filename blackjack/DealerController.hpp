#pragma once
// DealerController: the dealer's side of the table on screen. It owns the
// Dealer record, makes a card object for each card dealt to the dealer (the
// second one face down until showSecondCard) and keeps the dealer's value
// text, which counts only the cards that are face up. The scene builder sets
// the pointer fields; the dealer's position is this object's position.
#include <optional>

#include "blackjack/Player.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class Text;
}

namespace Controller {

class DealerController : public engine::Component {
public:
    static constexpr const char* CardBackPicture = "Textures/Cards/card_back";
    static constexpr const char* CardBackName = "card_back";
    static constexpr int StandsAbove = 16;

    BlackJackModel::Dealer Dealer;

    engine::Prefab CardTemplate;
    engine::Transform* HandObject = nullptr;  // parent of the dealer's card objects
    int HorizontalOffset = 40;
    int VerticalOffset = 150;
    engine::Text* DealerHandValue = nullptr;

    engine::Routine AddCard(BlackJackModel::Card card);
    // true: stand (above 16), false: hit.
    bool DecideAction(const BlackJackModel::Hand& hand) const;
    void showSecondCard();
    void ShowHandValue();
    bool HasFaceDownCard() const { return faceDownCard_.has_value(); }
    // A new dealer: no cards.
    void ResetTable();

private:
    engine::Ref<engine::GameObject> faceDownObject_;
    std::optional<BlackJackModel::Card> faceDownCard_;
};

}  // namespace Controller
