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
#if defined(CASINO_HAS_APP) && __has_include("app/AppScenes.hpp")
#include "app/AppScenes.hpp"
#define CASINO_APP_SCENES 1
#endif

namespace cli {

GameEntry RegisterGameScenes([[maybe_unused]] const LaunchSettings& settings) {
    GameEntry entry;
#ifdef CASINO_BLACKJACK_SCENES
    RegisterBlackJackScene();
#endif
#ifdef CASINO_UI_SCENES
    ::ui::RegisterPanelsDemoScene();
#endif
#ifdef CASINO_ROULETTE_SCENES
    Roulette::RegisterRouletteScene();
#endif
#ifdef CASINO_APP_SCENES
    entry = app::RegisterAppScenes(settings);
#endif
    return entry;
}

}  // namespace cli
