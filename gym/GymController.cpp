/*
 * Draws the state of the equipment buttons and turns a tap into a request to GymApi. It keeps no
 * ownership or level data itself: each refresh asks GymApi's hooks for every button. Its own hooks
 * capture this and are therefore emptied on disable.
 */
#include "gym/GymController.hpp"

#include "app/AppHooks.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "gym/GymApi.hpp"

void GymController::OnEnable() {
    UpdateEquipments = [this] { CheckState(); };
    GymPositionByIndex = [this](int index) { return GymPosition(index); };
    app::AppHooks::ChangeGymState = [this](int index) { ChangeState(index); };
}

void GymController::OnDisable() {
    UpdateEquipments.Reset();
    GymPositionByIndex.Reset();
    app::AppHooks::ChangeGymState.Reset();
}

void GymController::CheckState() {
    for (size_t i = 0; i < Gym_Buttons.size(); ++i) {
        auto* button = Gym_Buttons[i];
        // There may be fewer locks than buttons; a missing one is skipped.
        auto* lock = i < Gym_Lock_Images.size() ? Gym_Lock_Images[i] : nullptr;
        int index = static_cast<int>(i);
        if (GymApi::CheckEquipmentBuyed(index)) {
            if (button) button->SetMaterial(nullptr);
            if (lock) lock->gameObject().SetActive(false);
            continue;
        }
        if (button) button->SetMaterial(DisableMaterial);
        if (lock) {
            lock->gameObject().SetActive(!GymApi::CheckEquipmentLvlAvailabled(index));
            lock->color = engine::Color::White();
        }
    }
}

void GymController::ChangeState(int index) {
    CheckState();
    if (index < 0) return;
    // The glow goes on after CheckState, which sets the material of every button and would wipe it
    // off.
    if (index < static_cast<int>(Gym_Buttons.size()) && Gym_Buttons[index])
        Gym_Buttons[index]->SetMaterial(ActiveMaterial);
    if (!GymApi::BuyEquipment(index)) GymApi::StartTraining(index);
}

engine::Vec3 GymController::GymPosition(int index) const {
    if (index < 0 || index >= static_cast<int>(Gym_Buttons.size()) || !Gym_Buttons[index])
        return {};
    auto& button = Gym_Buttons[index]->transform();
    engine::Vec3 at = button.position();
    float height = 0;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&button)) height = rect->rect().height;
    // z carries half the button's height in world scale, not a depth: height 80 at scale 1.5 gives
    // 60.
    return {at.x, at.y, height / 2 * button.lossyScale().x};
}
