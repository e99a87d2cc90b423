#pragma once
// Palette: the colours the app's scene builders share, so the splash screen,
// the persistent overlays and the hub read as one game.
#include "engine/core/Math.hpp"

namespace app::palette {

inline const engine::Color kInk = engine::Color::Rgb(40, 36, 52);
inline const engine::Color kCream = engine::Color::Rgb(252, 248, 238);
inline const engine::Color kGreen = engine::Color::Rgb(76, 175, 80);
inline const engine::Color kGold = engine::Color::Rgb(255, 214, 90);
inline const engine::Color kDim = engine::Color::Rgb(0, 0, 0, 150);

}  // namespace app::palette
