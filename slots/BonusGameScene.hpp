#pragma once
// The "BonusGame" scene: the feeding game the slot machine opens when a spin
// makes it available. One root "BonusGame" holds the controller and its three
// sound sources, and the canvas "BonusCanvas" with the turning background
// (Lines, CentralPart), the game panel "GameCanvas" (StartButton, the score
// ScorePanel/PlayerResultLabel, TimeSlider, the head HeadHolder/Head with its
// eye and mouth pictures and Mouth, the hints Tap and Tap2, the meals under
// Food) and the hidden result panel "WinCanvas" (Box/WinScoreLabel,
// Box/GoToMainGameButton, which leads back to "CasinoScreen"). Every object
// is named so that a script can reach it by path, e.g.
// "BonusGame/BonusCanvas/GameCanvas/HeadHolder/Head".
#include <string_view>

inline constexpr std::string_view BonusGameSceneName = "BonusGame";

void RegisterBonusGameScene();
