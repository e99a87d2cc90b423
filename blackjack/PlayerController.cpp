/*
 * Keeps the player's record and the card objects on screen in step. A dealt card enters the record
 * first, then gets an object that travels either into a row or, once the hand is split, to its
 * side. Two lists of object references mirror the card order of the two hands, which lets a split
 * move the same index in both. ResetTable clears record, lists and texts together.
 */
#include "blackjack/PlayerController.hpp"

#include <string>

#include "blackjack/Lerp.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/Text.hpp"

namespace Controller {

namespace {

engine::Routine Arrive(engine::GameObject& card, engine::Vec3 target) {
    // A card without a Lerp jumps to the target, and the empty routine returned leaves the caller
    // nothing to wait for.
    if (auto* lerp = card.GetComponent<Animation::Lerp>()) return lerp->StartLerping(target);
    card.transform().SetPosition(target);
    return engine::Routine();
}

}  // namespace

engine::Routine PlayerController::AddCard(BlackJackModel::Card card) {
    // Read once, before any wait, so the record, the object list and the target all use the same
    // hand even if the active hand changes during the move.
    bool secondHand = Player.IsSecondHandActive();
    BlackJackModel::Hand& hand = Player.ActivePlayerHand();
    hand.cards.push_back(card);

    engine::GameObject& object = engine::Instantiate(CardTemplate, CardsParent);
    object.SetName(card.ToString());
    if (auto* image = object.GetComponent<engine::Image>()) image->sprite = card.PictureName();
    if (DealerPosition) object.transform().SetPosition(DealerPosition->position());
    (secondHand ? secondHandCards_ : handCards_).push_back(engine::Ref(object));
    ShowHandValues();

    if (isHandSplited) {
        co_await MoveToSide(engine::Ref(object), secondHand, SideTarget(secondHand, hand.Size()));
        co_return;
    }
    // Offsets are canvas units; positions are world (screen) units.
    engine::Vec3 base = transform().position();
    float step = static_cast<float>(HorizontalOffset) * transform().lossyScale().x;
    // The new card is already counted, hence the minus 1: with offset 40 and scale 1 the third
    // card lands 80 to the right of the base.
    co_await Arrive(object, {base.x + step * static_cast<float>(hand.Size() - 1), base.y, base.z});
}

engine::Routine PlayerController::MoveToSide(engine::Ref<engine::GameObject> card, bool secondHand,
                                             engine::Vec3 target) {
    if (card) co_await Arrive(*card, target);
    // The layouts keep the split hands tidy once a card has landed.
    engine::Transform* side = secondHand ? RightHand : LeftHand;
    // The card is tested again because it may have been destroyed while the move was awaited.
    if (card && side) card->transform().SetParent(side, true);
    RebuildLayouts();
}

engine::Vec3 PlayerController::SideTarget(bool secondHand, int cardCount) const {
    engine::Transform* side = secondHand ? RightHand : LeftHand;
    engine::Vec3 base = side ? side->position() : transform().position();
    float step = SplitCardOffset * transform().lossyScale().x;
    return {base.x + step * static_cast<float>(cardCount - 1), base.y, base.z};
}

void PlayerController::RebuildLayouts() {
    if (group1) group1->Rebuild();
    if (group2) group2->Rebuild();
}

bool PlayerController::BetCash(int amount) {
    bool taken = Player.BetCash(amount);
    if (BetText) BetText->text = std::to_string(Player.bet);
    return taken;
}

void PlayerController::SplitBet(int bet) {
    // Only the texts change and Player.bet keeps the whole amount: a bet of 200 shows as 100 on
    // each side.
    std::string half = std::to_string(bet / 2);
    if (BetText) BetText->text = half;
    if (SplitedBetObject) {
        SplitedBetObject->SetActive(true);
        if (auto* text = SplitedBetObject->GetComponentInChildren<engine::Text>())
            text->text = half;
    }
}

void PlayerController::SplitHand() {
    isHandSplited = true;
    if (Player.Hand.Size() >= 2) {
        // Copied before the erase, which would otherwise lose the card. The object list below gets
        // the same treatment, so index 1 means the same card in both.
        Player.Hand2.cards.push_back(Player.Hand.cards[1]);
        Player.Hand.cards.erase(Player.Hand.cards.begin() + 1);
    }
    if (handCards_.size() >= 2) {
        secondHandCards_.push_back(handCards_[1]);
        handCards_.erase(handCards_.begin() + 1);
    }
    // Both moves are started without being awaited, so they run side by side and the values are
    // shown at once.
    if (!handCards_.empty()) StartRoutine(MoveToSide(handCards_[0], false, SideTarget(false, 1)));
    if (!secondHandCards_.empty())
        StartRoutine(MoveToSide(secondHandCards_[0], true, SideTarget(true, 1)));
    if (PlayerSecondHandValue) PlayerSecondHandValue->gameObject().SetActive(true);
    ShowHandValues();
}

void PlayerController::ShowHandValues() {
    if (PlayerHandValue)
        PlayerHandValue->text = std::to_string(BlackJackModel::CalculateHand(Player.Hand));
    if (PlayerSecondHandValue)
        PlayerSecondHandValue->text = std::to_string(BlackJackModel::CalculateHand(Player.Hand2));
}

void PlayerController::ResetTable() {
    // Ends the side moves that SplitHand started before the lists they belong to are emptied.
    StopAllRoutines();
    // Replacing the record restores the starting cash and makes the first hand active again; the
    // split flag lives outside it and needs its own reset.
    Player = BlackJackModel::Player();
    isHandSplited = false;
    handCards_.clear();
    secondHandCards_.clear();
    if (BetText) BetText->text = std::to_string(Player.bet);
    if (SplitedBetObject) SplitedBetObject->SetActive(false);
    if (PlayerSecondHandValue) PlayerSecondHandValue->gameObject().SetActive(false);
    ShowHandValues();
}

}  // namespace Controller
