/*
 * Refills one reusable message box for a piece of equipment and closes it again. ShowMessage moves
 * the box, hides what an earlier call left visible, writes the texts and picks one button by kind,
 * whose click handlers are rebuilt for the new piece. A click runs the caller's action first and
 * then closes the box. Scene pointers are tested for null, so a label or button that is not set is
 * passed over.
 */
#include "gym/GymMessages.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace {

// Switches the whole object that carries the component, not the component alone.
void SetActive(engine::Component* component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

bool GymMessages::IsOpen() const {
    return Message && Message->activeSelf();
}

void GymMessages::ShowMessage(GymMessageType type, engine::Vec3 position,
                              const Equipment& equipment, std::function<void()> YesAction,
                              std::function<void()> NoAction) {
    EquipmentName = equipment.name;
    Place(position);
    for (auto* button : {BuyButton, TrainButton, UpdateButton, FinishOnUpdateButton, FinishButton})
        SetActive(button, false);
    SetActive(Message, false);
    yesButton_ = nullptr;
    noButton_ = nullptr;

    if (NameLabel) NameLabel->text = equipment.title;
    if (PriceLabel) PriceLabel->text = std::to_string(equipment.price);
    if (BurnCaloriesLabel)
        BurnCaloriesLabel->text = std::to_string(equipment.burnCalories) + kCaloriesSuffix;

    SetActive(Message, true);
    // The box is reused, so these go back to their usual state first: a locked piece turns the
    // label on and both TickTuck parts off, and the next piece must not inherit that.
    SetActive(LvlAvailabledLabel, false);
    SetActive(TickTuckFirstPart, true);
    SetActive(TickTuckSecondPart, true);

    switch (type) {
        case GymMessageType::Buy:
            yesButton_ = BuyButton;
            break;
        case GymMessageType::Train:
            yesButton_ = TrainButton;
            break;
        case GymMessageType::Update:
            yesButton_ = UpdateButton;
            break;
        case GymMessageType::UpdateOrFinish:
        case GymMessageType::NotFinishedTrain:
            yesButton_ = TrainButton;
            break;
        case GymMessageType::NotLvlAvailabled:
            // BuyButton is chosen but stays hidden, since the chosen button is activated for the
            // other kinds only.
            yesButton_ = BuyButton;
            if (LvlAvailabledLabel) {
                LvlAvailabledLabel->text = kAvailableAtLevelText + std::to_string(equipment.level);
                SetActive(LvlAvailabledLabel, true);
            }
            SetActive(TickTuckFirstPart, false);
            SetActive(TickTuckSecondPart, false);
            break;
    }
    bool usable = type == GymMessageType::Buy || type == GymMessageType::Train ||
                  type == GymMessageType::Update;
    if (yesButton_) {
        SetActive(yesButton_, type != GymMessageType::NotLvlAvailabled);
        yesButton_->interactable = usable;
        // Without this, the action given for an earlier piece would run again on this click.
        yesButton_->onClick.RemoveAll();
        if (YesAction) yesButton_->onClick.Add(YesAction);
        engine::Ref<GymMessages> self(this);
        engine::Button* yes = yesButton_;
        yesButton_->onClick.Add([self, yes] {
            if (auto* box = self.Get()) {
                SetActive(yes, false);
                box->CloseMessage();
            }
        });
    }
    // No kind offers finishing early: the no action has no button to go on.
    (void)NoAction;
}

void GymMessages::CloseMessage() {
    SetActive(Message, false);
}

void GymMessages::Place(engine::Vec3 position) {
    if (!Message) return;
    auto* box = dynamic_cast<engine::RectTransform*>(&Message->transform());
    if (!box) {
        Message->transform().SetPosition({position.x, position.y + position.z, 0});
        return;
    }
    float x = position.x;
    if (auto* parent = box->parentRect()) {
        engine::Rect area = parent->WorldRect();
        float half = box->WorldRect().width / 2;
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires. With a parent from 0 to 1000 and a box 300 wide, x = 60 becomes 150; in a
        // parent only 200 wide both bounds are 150.
        x = std::clamp(x, area.x + half, std::max(area.x + half, area.xMax() - half));
    }
    // The box's pivot is its bottom centre: it stands on the button's top edge.
    box->SetPosition({x, position.y + position.z, 0});
}
