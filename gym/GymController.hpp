#pragma once
// GymController: the row of equipment buttons in the gym panel. Each button
// i belongs to catalogue entry i (sorted by level): an owned piece looks
// normal, an unowned one grey, and one above the player's level also carries
// its lock. Tapping a button refreshes the row, lays the glow on it and asks
// GymApi to open the box for it (buy first, else train); the hub's go-to-gym
// button passes -1, which only refreshes.
//
// While enabled it fills its hooks UpdateEquipments (GymApi runs it after
// loading, buying and finishing) and GymPositionByIndex (where the box opens),
// and the app's ChangeGymState. It lives outside the panel that the hub
// shows and hides, so the hooks stay while the panel is closed.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Statics.hpp"
#include "gym/MultiImageButton.hpp"

namespace engine {
class Image;
}

class GymController : public engine::Component {
public:
    static inline engine::Hook<void()> UpdateEquipments;
    static inline engine::Hook<engine::Vec3(int)> GymPositionByIndex;

    // Scene data.
    const GymMaterial* ActiveMaterial = nullptr;
    const GymMaterial* DisableMaterial = nullptr;
    std::vector<MultiImageButton*> Gym_Buttons;
    std::vector<engine::Image*> Gym_Lock_Images;

    void CheckState();
    void ChangeState(int index);
    engine::Vec3 GymPosition(int index) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline engine::StaticReset reset_{[] {
        UpdateEquipments.Reset();
        GymPositionByIndex.Reset();
    }};
};
