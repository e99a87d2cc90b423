#pragma once
// The "RouletteScreen" scene: the roulette table in the portrait window.
// One root "RouletteScreen" holds the hub, the counters, the table and the
// canvas "RouletteCanvas" with: BackButton, the counters (Balance, Bet, Win,
// Score), PayTableButton and OptionsButton with their panels (PayTable,
// Options, each with a CloseButton in "Box"), the result History, the wheel
// (WheelHolder/Wheel), the table panel "Table" (number cells Item1..Item36,
// Zero, the outside fields, chips and stake labels), the trays, the chip
// buttons Chips/Chip1 … Chips/Chip100, UndoButton, RebetButton, ResetButton,
// SpinButton and the panel RebetScreen (RebetAgainButton, CloseButton).
// Every object is named so that a script can reach it by path, e.g.
// "RouletteScreen/RouletteCanvas/SpinButton".
#include <string_view>

namespace Roulette {

inline constexpr std::string_view SceneName = "RouletteScreen";

// dontUseServer: the table plays offline (local answers, a balance of 100).
void RegisterRouletteScene(bool dontUseServer = false);

}  // namespace Roulette

using Roulette::RegisterRouletteScene;
