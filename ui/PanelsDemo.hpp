#pragma once
// The "Panels" scene: a lobby whose buttons open the settings, info and exit
// panels of a panel machine, stack the info panel over the settings panel,
// switch between them, and where the back key (escape) closes the top panel.
// Objects are named for scripts: "Panels/Canvas/Menu/SettingsButton",
// "Panels/Canvas/SettingsPanel/Box/InfoButton", "Panels/Canvas/StackText"
// (the open states, bottom first: "Menu > Settings > Info"). The lobby shows
// the coin balance its links reach (the program gives it the player's).
#include "ui/MenuState.hpp"

namespace ui {
void RegisterPanelsDemoScene(StateMachine::MenuState::CoinLinks coins = {});
}
