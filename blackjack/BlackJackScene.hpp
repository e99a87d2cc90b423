#pragma once
// The "BlackJack" scene: the whole table in the portrait window. The builder
// makes one root "BlackJack" (with the GameController) holding a "Canvas":
// the dealer's area on top, the player's below, the hand value and bet texts,
// the buttons (BetButton, PlusButton, MinusButton, HitButton, StandButton,
// DoubleButton, RestartButton), the split offer "SplitPanel" with YesButton
// and NoButton, and "ResultText". Every object is named so that a script can
// reach it by path ("BlackJack/Canvas/HitButton"). Registering also maps the
// card pictures under "Textures/Cards/" to drawn card faces.
#include <string_view>

namespace BlackJackScene {

inline constexpr std::string_view SceneName = "BlackJack";

}  // namespace BlackJackScene

void RegisterBlackJackScene();
