#pragma once
// The builder of the scene "MainScreen", the hub after login, for the
// 540 x 960 portrait window: the player's name, coins and calories at the
// top with the profile and options buttons; the slot machine, roulette and
// bingo buttons; the gym entry (a placeholder view until the gym exists); the
// scoreboard and log-out buttons; the version label; and the scoreboard,
// profile, options and level-up panels, hidden until opened.
namespace engine {
class Scene;
}

namespace app {

inline constexpr const char* kAppVersion = "1";

void BuildMainScreenScene(engine::Scene& scene);

}  // namespace app
