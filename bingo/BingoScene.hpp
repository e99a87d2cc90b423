#pragma once
// The "Bingo" scene: one root "Bingo" (the session client, the round
// controller, the number bag, the board and the view) with the camera
// "MainCamera" and the canvas "BingoCanvas": BackButton, the balance and
// calorie labels, the 75-number Board (Board/N7 …), the cook (Cook, his ten
// hand balls under Cook/Hands), the Chute with its end wall, the Pan with its
// calorie label, the BallsLeft and TimeLeft panels, the card area Cards
// (Cards/Band0/Card0/B7 …: a cell is named by its column letter and number),
// the restaurant lobby Selection and the game's panels (BingoLobby.hpp), the
// quit dialog QuitMessage (Box/Continue, Box/Restart, Box/MainMenu) and the
// result window ResultWindow, above every panel. Every object is named so
// that a script can reach it by path, e.g. "Bingo/BingoCanvas/Selection/Play".
#include <string_view>

namespace Bingo {

inline constexpr std::string_view SceneName = "Bingo";

void RegisterBingoScene();

}  // namespace Bingo
