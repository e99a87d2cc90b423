#pragma once
// The demo scene "Demo": one button, one text, one emoji picture and one drawn
// shape, so the runner and the renderer can be tried before (and without) the
// game's scenes. Clicking the button counts: its label reads "Clicked 1",
// "Clicked 2", ... and the status line above says the same, and a badge
// below the button, hidden until then, shows.
//
// Objects (paths from the scene): Canvas/Background, Canvas/Title,
// Canvas/Status, Canvas/Emoji, Canvas/Card, Canvas/Button (label
// Canvas/Button/Text), Canvas/Badge, EventSystem.
namespace cli {

inline constexpr const char* kDemoScene = "Demo";

// Registers the scene and its pictures; safe to call again.
void RegisterDemoScene();

}  // namespace cli
