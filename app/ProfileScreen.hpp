#pragma once
// ProfileScreen: the profile panel and its two tabs. When it starts the slot
// tab is active and the tab buttons are bound: ControlBtns[0] ("BtnSlot")
// opens the slot tab, [1] ("BtnRoullete") the roulette tab, [3] closes the
// panel. Opening a tab first deactivates the current one (its button, found
// by name, gets the inactive picture BtnSprites[1] at native size and sits at
// height -8), then activates the new one (BtnSprites[0], native size, height
// -0.03) and shows that tab's content. Close opens the slot tab and hides
// the panel.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace app {

class ProfileScreen : public engine::Component {
public:
    static constexpr const char* kSlotTab = "BtnSlot";
    static constexpr const char* kRouletteTab = "BtnRoullete";

    std::vector<engine::Button*> ControlBtns;  // scene data; null entries are skipped
    std::vector<std::string> BtnSprites;       // scene data: active, inactive
    std::string ActiveTab = " ";
    // Scene data: the content shown while each tab is active.
    engine::GameObject* slotTabContent = nullptr;
    engine::GameObject* rouletteTabContent = nullptr;

    void OpenSlotTab();
    void OpenRulleteTab();
    void Close();

    void Start() override;

private:
    engine::Button* TabButton(const std::string& name) const;
    void SetTab(const std::string& name, bool active);
    void Open(const std::string& name);
};

}  // namespace app
