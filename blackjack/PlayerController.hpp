#pragma once
// PlayerController: the player's side of the table on screen. It owns the
// Player record, makes a card object for each card dealt to the active hand
// (from the dealer's position to the hand), keeps the hand value and bet
// texts, and lays out the two hands after a split. The scene builder sets
// every pointer field; the card objects it makes are tagged "Card" and
// removed by the table's restart.
#include <vector>

#include "blackjack/Player.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class Text;
class HorizontalLayoutGroup;
}  // namespace engine

namespace Controller {

class PlayerController : public engine::Component {
public:
    static constexpr float SplitCardOffset = 25;

    BlackJackModel::Player Player;

    engine::Transform* DealerPosition = nullptr;  // cards start there
    engine::Prefab CardTemplate;
    engine::Text* BetText = nullptr;
    engine::Transform* CardsParent = nullptr;
    engine::GameObject* SplitedBetObject = nullptr;  // holds the second bet text
    engine::Text* PlayerHandValue = nullptr;
    engine::Text* PlayerSecondHandValue = nullptr;
    int HorizontalOffset = 40;
    engine::Transform* LeftHand = nullptr;
    engine::Transform* RightHand = nullptr;
    engine::HorizontalLayoutGroup* group1 = nullptr;
    engine::HorizontalLayoutGroup* group2 = nullptr;
    bool isHandSplited = false;

    // Adds the card to the active hand and moves its object into place; the
    // hand and the texts are updated before the first wait.
    engine::Routine AddCard(BlackJackModel::Card card);

    bool BetCash(int amount);  // the bet text shows the player's bet
    void SplitBet(int bet);    // both bet texts show half of it

    // Moves the second card into Hand2 and both card objects to their sides.
    void SplitHand();
    void ShowHandValues();
    // A new player at the table: no cards, bet 0, one hand.
    void ResetTable();

private:
    engine::Routine MoveToSide(engine::Ref<engine::GameObject> card, bool secondHand,
                               engine::Vec3 target);
    engine::Vec3 SideTarget(bool secondHand, int cardCount) const;
    void RebuildLayouts();

    std::vector<engine::Ref<engine::GameObject>> handCards_;
    std::vector<engine::Ref<engine::GameObject>> secondHandCards_;
};

}  // namespace Controller
