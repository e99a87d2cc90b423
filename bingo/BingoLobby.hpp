#pragma once
// The restaurant lobby of the "Bingo" scene and its panel machine, added by
// the scene builder over part of the screen it has built: the machine
// "Bingo/States" (MenuState at the start, the game, try-continue, level
// complete and rewards states, the settings, info and exit panels), the
// back key, and under "BingoCanvas": the lobby "Selection" (Coins, Clients,
// Tickets/Ticket1 … Ticket4, the price row, Play, SettingsButton,
// InfoButton), the game's Tasks and NumbersLeft, the panels TryContinue
// (Box/GrantButton, Box/DeclineButton), LevelComplete (Box/Dishes, Box/Count,
// Box/Coins, Box/X2Button, Box/NoThanks, Box/OkButton), Rewards (Shop,
// WalkOff), SettingsPanel, InfoPanel and ExitPanel (Box/MenuButton,
// Box/CloseButton, Box/QuitButton).
//
// Scene values: tickets of 1–4 cards at 10 coins a card, four client
// templates, six orders, 15 coins a served client, 5 extra balls, x2, the
// numbers-left panel from 5 balls, dishes 0.5 s apart.
namespace engine {
class Transform;
}

namespace Bingo {

class BingoApi;
class Controller;
class NumbeGenerator;

inline constexpr int kCoinsPerCard = 10;
inline constexpr int kCoinsPerClient = 15;
inline constexpr int kExtraBalls = 5;
inline constexpr int kRewardMultiplier = 2;

// Builds the lobby, the states and their panels; returns the lobby object.
void BuildLobby(engine::Transform& root, engine::Transform& canvas, Controller& round,
                BingoApi& api, NumbeGenerator& bag);

}  // namespace Bingo
