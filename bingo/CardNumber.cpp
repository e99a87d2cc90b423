/*
 * Carries a tap from the button to the card and shows the cross when the card answers. A tap
 * passes two checks and leaves through SendCrossOutNumberAction; the cell itself changes only in
 * CrossOut, which both crossing methods call before they report Position for the line check.
 */
#include "bingo/CardNumber.hpp"

#include <string>

#include "app/MusicController.hpp"
#include "bingo/Events.hpp"
#include "bingo/ManController.hpp"
#include "engine/anim/Animation.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace Bingo {

void CardNumber::SetNumber(int number) {
    number_ = number;
    if (numberLabel) numberLabel->text = number == 0 ? std::string() : std::to_string(number);
}

void CardNumber::OnEnable() {
    if (button) button->onClick.Add(this, &CardNumber::ButtonClick);
}

void CardNumber::OnDisable() {
    if (button) button->onClick.Remove(this, &CardNumber::ButtonClick);
}

void CardNumber::ButtonClick() {
    if (CrossOutState) return;
    if (!Events::CheckDropListNumberEvent(number_)) return;
    if (SendCrossOutNumberAction) SendCrossOutNumberAction(number_);
}

void CardNumber::CrossOut() {
    // Set before CheckCombinationAction runs, so a line check already finds this cell crossed.
    CrossOutState = true;
    if (button) button->interactable = false;
    if (crossOutImage) crossOutImage->SetActive(true);
    if (auto* music = app::MusicController::instance;
        music && music->audioSource && music->CrossOut)
        music->audioSource->PlayOneShot(music->CrossOut, music->MusicVolume());
    // The strokes take the cell's own size: stretched over it, they follow
    // whatever size the card's grid gives the cell.
    for (auto* stroke : {leftPartCross, rightPartCross}) {
        if (!stroke) continue;
        // With a zero sizeDelta the anchors alone set the size: full width and a tenth of the
        // height, so 10 units in a cell 100 high.
        stroke->anchorMin = {0, 0.45f};
        stroke->anchorMax = {1, 0.55f};
        stroke->sizeDelta = {0, 0};
        stroke->anchoredPosition = {0, 0};
    }
    ManController::CrossOutNumber = number_;
}

void CardNumber::SuccesCrossout() {
    CrossOut();
    if (crossOutAnimation) crossOutAnimation->Play();
    if (CheckCombinationAction) CheckCombinationAction(Position);
}

// Same as SuccesCrossout but without the animation.
void CardNumber::CrossOutAndSendToServer() {
    CrossOut();
    if (CheckCombinationAction) CheckCombinationAction(Position);
}

}  // namespace Bingo
