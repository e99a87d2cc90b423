/*
 * Connects the optional game folders to the program at compile time. Each folder has a guard that
 * includes its registration header and defines a macro, and RegisterGameScenes calls the folder's
 * registration function under that same macro. Include and call are therefore switched on or off
 * together, and a build with no folders leaves RegisterGameScenes empty.
 */
#include "cli/GameScenes.hpp"

// A folder joins when its target exists and its registration header is there.
#if defined(CASINO_HAS_BLACKJACK) && __has_include("blackjack/BlackJackScene.hpp")
#include "blackjack/BlackJackScene.hpp"
#define CASINO_BLACKJACK_SCENES 1
#endif
#if defined(CASINO_HAS_CASINO_UI) && __has_include("ui/PanelsDemo.hpp")
#include "ui/PanelsDemo.hpp"
#define CASINO_UI_SCENES 1
#endif
#if defined(CASINO_HAS_ROULETTE) && __has_include("roulette/RouletteScene.hpp")
#include "roulette/RouletteScene.hpp"
#define CASINO_ROULETTE_SCENES 1
#endif
#if defined(CASINO_HAS_GYM) && __has_include("gym/GymScene.hpp")
#include "gym/GymScene.hpp"
#define CASINO_GYM_SCENES 1
#endif
#if defined(CASINO_HAS_REWARDS) && __has_include("rewards/RewardsScene.hpp")
#include "rewards/RewardsScene.hpp"
#define CASINO_REWARDS_SCENES 1
#endif
#if defined(CASINO_HAS_SLOTS) && __has_include("slots/SlotsScene.hpp")
#include "slots/SlotsScene.hpp"
#define CASINO_SLOTS_SCENES 1
#endif
#if defined(CASINO_HAS_SLOTS) && __has_include("slots/BonusGameScene.hpp")
#include "slots/BonusGameScene.hpp"
#define CASINO_BONUS_SCENES 1
#endif
#if defined(CASINO_HAS_BINGO) && __has_include("bingo/BingoScene.hpp")
#include "bingo/BingoScene.hpp"
#define CASINO_BINGO_SCENES 1
#endif
#if defined(CASINO_HAS_ADS) && __has_include("ads/AdsScene.hpp")
#include "ads/AdsScene.hpp"
#define CASINO_ADS_SCENES 1
#endif
#if defined(CASINO_HAS_APP) && __has_include("app/AppScenes.hpp")
#include "app/AppScenes.hpp"
#include "app/PlayerDatabase.hpp"
#define CASINO_APP_SCENES 1
#endif

namespace cli {

namespace {

#ifdef CASINO_APP_SCENES
// Copies the values field by field, so the app folder needs no knowledge of LaunchSettings.
app::AppSettings AppSettingsOf(const LaunchSettings& settings) {
    app::AppSettings app;
    app.serverURL = settings.serverUrl;
    app.serverURLwithPort = settings.serverUrlWithPort;
    app.dataDir = settings.dataDir;
    return app;
}
#endif

}  // namespace

// The settings are read only in the app block at the end; maybe_unused keeps builds without that
// block free of a warning.
void RegisterGameScenes([[maybe_unused]] const LaunchSettings& settings) {
#ifdef CASINO_BLACKJACK_SCENES
    RegisterBlackJackScene();
#endif
#ifdef CASINO_UI_SCENES
#ifdef CASINO_APP_SCENES
    // With the app folder built in, the panels demo reads and writes the coin balance in the
    // player database through these two callbacks. Without it the demo is registered with no
    // links, so the panels folder does not depend on the app folder.
    StateMachine::MenuState::CoinLinks coins;
    coins.Balance = [] {
        return Project::PlayerData::PlayerDatabase::PlayerCurrencyBalanceCoins();
    };
    coins.SetBalance = [](int value) {
        Project::PlayerData::PlayerDatabase::SetPlayerCurrencyBalanceCoins(value);
    };
    ::ui::RegisterPanelsDemoScene(coins);
#else
    ::ui::RegisterPanelsDemoScene();
#endif
#endif
#ifdef CASINO_ROULETTE_SCENES
    Roulette::RegisterRouletteScene();
#endif
#ifdef CASINO_GYM_SCENES
    RegisterGymScenes();
#endif
#ifdef CASINO_REWARDS_SCENES
    RegisterRewardsScenes();
#endif
#ifdef CASINO_SLOTS_SCENES
    // Passing false keeps the casino scene using the server.
    RegisterCasinoScene(/*dontUseServer=*/false);
#endif
#ifdef CASINO_BONUS_SCENES
    RegisterBonusGameScene();
#endif
#ifdef CASINO_BINGO_SCENES
    Bingo::RegisterBingoScene();
#endif
#ifdef CASINO_ADS_SCENES
    RegisterAdsScenes();
#endif
#ifdef CASINO_APP_SCENES
    app::RegisterAppScenes(AppSettingsOf(settings));
#endif
}

}  // namespace cli
