/*
 * Switches the profile panel between two tabs that are identified by button name. The name in
 * ActiveTab serves both to find the button to restyle and to pick the content object to show. The
 * tab handlers go through Open, which calls SetTab once for the old name and once for the new.
 */
#include "app/ProfileScreen.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace app {

namespace {

constexpr float kInactiveHeight = -8;
constexpr float kActiveHeight = -0.03f;

}  // namespace

void ProfileScreen::Start() {
    // Only the name is recorded here. SetTab is not called, so the first look of buttons and
    // content is whatever the scene holds.
    ActiveTab = kSlotTab;
    auto bind = [this](size_t index, void (ProfileScreen::*method)()) {
        if (index < ControlBtns.size() && ControlBtns[index])
            ControlBtns[index]->onClick.Add(this, method);
    };
    bind(0, &ProfileScreen::OpenSlotTab);
    bind(1, &ProfileScreen::OpenRulleteTab);
    bind(3, &ProfileScreen::Close);
}

engine::Button* ProfileScreen::TabButton(const std::string& name) const {
    for (auto* button : ControlBtns)
        if (button && button->gameObject().name() == name) return button;
    return nullptr;
}

void ProfileScreen::SetTab(const std::string& name, bool active) {
    if (auto* button = TabButton(name)) {
        size_t sprite = active ? 0 : 1;
        if (auto* image = button->GetComponent<engine::Image>();
            image && sprite < BtnSprites.size()) {
            image->sprite = BtnSprites[sprite];
            image->SetNativeSize();
        }
        if (auto* rect = button->GetComponent<engine::RectTransform>())
            rect->anchoredPosition.y = active ? kActiveHeight : kInactiveHeight;
    }
    engine::GameObject* content = name == kSlotTab       ? slotTabContent
                                  : name == kRouletteTab ? rouletteTabContent
                                                         : nullptr;
    if (content) content->SetActive(active);
}

void ProfileScreen::Open(const std::string& name) {
    // Turning the old tab off first matters when the same tab is opened again: its button and
    // content go off, then on, and end active.
    SetTab(ActiveTab, false);
    ActiveTab = name;
    SetTab(ActiveTab, true);
}

void ProfileScreen::OpenSlotTab() {
    Open(kSlotTab);
}

void ProfileScreen::OpenRulleteTab() {
    Open(kRouletteTab);
}

void ProfileScreen::Close() {
    // Runs before the panel is hidden, so ActiveTab is the slot tab when the panel is shown again.
    OpenSlotTab();
    gameObject().SetActive(false);
}

}  // namespace app
