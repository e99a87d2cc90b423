/*
 * Shows the dealer's cards and keeps the dealer's hand. AddCard records a card, creates its object
 * at the shoe and slides it into the row, hiding the second one; showSecondCard later turns that
 * one over from the card remembered here. GameController awaits AddCard, so the game moves on only
 * when the slide is over.
 */
#include "blackjack/DealerController.hpp"

#include <string>

#include "blackjack/Lerp.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace Controller {

// The card joins the hand before the slide begins, so the hand and its value text are up to date
// while the object is still moving.
engine::Routine DealerController::AddCard(BlackJackModel::Card card) {
    Dealer.Hand.cards.push_back(card);
    int count = Dealer.Hand.Size();

    engine::GameObject& object = engine::Instantiate(CardTemplate, HandObject);
    auto* image = object.GetComponent<engine::Image>();
    if (count == 2) {
        // The object's name is hidden along with its picture, since the usual name would give the
        // card away.
        object.SetName(CardBackName);
        if (image) image->sprite = CardBackPicture;
        faceDownObject_ = engine::Ref(object);
        faceDownCard_ = card;
    } else {
        object.SetName(card.ToString());
        if (image) image->sprite = card.PictureName();
    }
    engine::Vec3 base = transform().position();
    object.transform().SetPosition(base);
    ShowHandValue();

    // Offsets are canvas units; positions are world (screen) units.
    engine::Vec2 scale = transform().lossyScale();
    // For the third card at a canvas scale of 2, the target lies 40 * 2 * 2 = 160 to the right of
    // the dealer's position and 150 * 2 = 300 below it.
    engine::Vec3 target{base.x + static_cast<float>(HorizontalOffset * (count - 1)) * scale.x,
                        base.y - static_cast<float>(VerticalOffset) * scale.y, base.z};
    if (auto* lerp = object.GetComponent<Animation::Lerp>()) {
        co_await lerp->StartLerping(target);
    } else {
        object.transform().SetPosition(target);
    }
}

// A hand worth 16 still draws and one worth 17 stands.
bool DealerController::DecideAction(const BlackJackModel::Hand& hand) const {
    return BlackJackModel::CalculateHand(hand) > StandsAbove;
}

// Does nothing when no card is face down, so a repeated call is harmless. The object is looked up
// through a Ref, and the remembered card is dropped even if the object is gone.
void DealerController::showSecondCard() {
    if (!faceDownCard_) return;
    if (auto* object = faceDownObject_.Get()) {
        object->SetName(faceDownCard_->ToString());
        if (auto* image = object->GetComponent<engine::Image>())
            image->sprite = faceDownCard_->PictureName();
    }
    faceDownCard_.reset();
    faceDownObject_.Reset();
    ShowHandValue();
}

void DealerController::ShowHandValue() {
    if (!DealerHandValue) return;
    DealerHandValue->text = std::to_string(BlackJackModel::CalculateHand(Dealer.Hand));
}

// Clears the records only; the card objects are destroyed by GameController::SetUpTable.
void DealerController::ResetTable() {
    StopAllRoutines();
    Dealer = BlackJackModel::Dealer();
    faceDownCard_.reset();
    faceDownObject_.Reset();
    ShowHandValue();
}

}  // namespace Controller
