#pragma once
// The "CasinoScreen" scene: the slot machine in the portrait window.
// One root "CasinoScreen" holds the hub, the spin client, the symbol
// registry and the starter, and the canvas "CasinoCanvas" with: BackButton,
// the Balance and Kcal labels, the level bar (LevelBar, LevelLabel), the
// PayTableButton and its PayTable panel (CloseButton in "Box"), the LastWin
// and BigWin labels, the machine "SlotMachine" (inactive until the starter
// has prepared the screen) with the five clipped reels Reels/Reel1 … Reel5
// (cells Slot/Item0 … Item3, Item1..3 showing the field top to bottom), the
// pay-line drawings Lines/Line_1 … Line_20 and the win animations
// WinAnimations/…; the Profit label, the bonus bar BonusBar (0–100), the
// character, the bet row Bet/LessBttn, Bet/BetLabel, Bet/MoreBttn, the
// FreeSpins badge and the spin button RollBttn.
// Every object is named so that a script can reach it by path, e.g.
// "CasinoScreen/CasinoCanvas/RollBttn".
#include <string_view>

namespace SlotMachine {

inline constexpr std::string_view SceneName = "CasinoScreen";

// dontUseServer: spins are answered on the device (commons only, no lines).
void RegisterCasinoScene(bool dontUseServer = false);

}  // namespace SlotMachine

using SlotMachine::RegisterCasinoScene;
