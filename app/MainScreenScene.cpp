/*
 * Builds the main screen entirely in code: a canvas with the top bar, the games, the gym view, the
 * bottom bar and four hidden overlays. BuildMainScreenScene registers the pictures first, because
 * the widgets refer to them by name, then creates the objects, stores pointers to them in the
 * fields of MainScreenManager, ScoreBoard, ProfileScreen and the other components, and binds the
 * clicks. Buttons in the two bars open the scoreboard, profile and options; the level-up banner
 * gets no opener here. The gym view is switched by an Animator whose state callbacks show and hide
 * objects.
 */
#include "app/MainScreenScene.hpp"

#include <string>

#include "app/CurrentVersionHandler.hpp"
#include "app/LeaveSceneButtons.hpp"
#include "app/LevelUpObject.hpp"
#include "app/MainScreenManager.hpp"
#include "app/MusicController.hpp"
#include "app/OptionsController.hpp"
#include "app/Palette.hpp"
#include "app/ProfileScreen.hpp"
#include "app/ScoreBoard.hpp"
#include "app/Toggle.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/PictureMap.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/UiObjects.hpp"

namespace app {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::ui::UiRect;
using namespace app::palette;

// Shared by the registration, the tab buttons and both BtnSprites lists, which hold the active
// picture first and the inactive one second.
constexpr const char* kTabActive = "ms_tab_active";
constexpr const char* kTabInactive = "ms_tab_inactive";

void RegisterPictures() {
    using engine::PictureMap;
    // This one name stands for the whole set: once it is mapped, a later build of the scene skips
    // every registration and size below. The name therefore must not be mapped anywhere else
    // beforehand, or the other pictures would be missing.
    if (PictureMap::IsMapped(kTabActive)) return;
    using Shape = PictureMap::Shape;
    using Kind = PictureMap::ShapeKind;
    PictureMap::Register("ms_panel", Shape{.kind = Kind::RoundedPanel, .cornerRadius = 24});
    PictureMap::Register(kTabActive,
                         Shape{.kind = Kind::Button, .color = Color::Rgb(255, 190, 60)});
    PictureMap::Register(kTabInactive,
                         Shape{.kind = Kind::Button, .color = Color::Rgb(170, 170, 185)});
    PictureMap::Register("ms_coin", PictureMap::Emoji{"🪙"});
    PictureMap::Register("ms_kcal", PictureMap::Emoji{"🔥"});
    PictureMap::Register("ms_slot", PictureMap::Emoji{"🎰"});
    PictureMap::Register("ms_roulette", PictureMap::Emoji{"🎡"});
    PictureMap::Register("ms_bingo", PictureMap::Emoji{"🎱"});
    PictureMap::Register("ms_gym", PictureMap::Emoji{"🏋️"});
    PictureMap::Register("ms_trophy", PictureMap::Emoji{"🏆"});
    PictureMap::Register("ms_profile", PictureMap::Emoji{"👤"});
    PictureMap::Register("ms_options", PictureMap::Emoji{"⚙️"});
    PictureMap::Register("ms_star", PictureMap::Emoji{"⭐"});
    // The active tab is 10 units larger each way. BuildProfile starts its two tabs with these same
    // sizes, 150 by 70 for Slots and 140 by 60 for Roulette, so change them together.
    engine::SpriteSizes::Set(kTabActive, {150, 70});
    engine::SpriteSizes::Set(kTabInactive, {140, 60});
}

// A hidden full-screen panel: a dim backdrop that takes the clicks behind it and a box.
engine::Image& MakeOverlay(Transform& parent, std::string name, Vec2 boxSize, engine::Image*& box) {
    // The backdrop is the root of the overlay. Callers put their component on it, and hiding it
    // hides the box and all its widgets too.
    auto& dim = engine::ui::MakePanel(parent, std::move(name), UiRect::Fill(), {}, kDim);
    // Handed back through the parameter, because callers need both objects: the box as parent for
    // widgets and the returned backdrop for the component.
    box = &engine::ui::MakePanel(dim.transform(), "Box", UiRect::Centered({0, 0}, boxSize),
                                 "ms_panel", kCream);
    // Hidden at once, so the caller can fill in the component's fields before the overlay is first
    // shown.
    dim.gameObject().SetActive(false);
    return dim;
}

// The panel to hide is passed separately from the box, since hiding the box alone would leave the
// dim backdrop taking clicks. The click action holds a reference to the panel, which is valid as
// long as the button because the button is a descendant of it.
engine::Button& CloseButton(Transform& box, GameObject& panel) {
    auto& close = engine::ui::MakeButton(box, "CloseButton",
                                         UiRect::Anchored({0.5f, 0}, {0, 24}, {220, 70}), "Close");
    close.onClick.Add([&panel] { panel.SetActive(false); });
    return close;
}

// Fills the manager's three label fields. The texts start empty, as MainScreenManager::Start
// writes them from the user record.
void BuildTopBar(MainScreenManager& manager) {
    // The cast is unchecked, so the manager has to sit on a UI object; here that is the "TopBar"
    // panel.
    auto& bar = static_cast<engine::RectTransform&>(manager.transform());
    manager.Login = &engine::ui::MakeText(
        bar, "Login", UiRect::Anchored({0.5f, 1}, {0, -24}, {330, 60}), {}, 34, kInk);
    // A name can be longer than the 330 units given to it, so the text is fitted to one line
    // instead of wrapping into the icons below.
    manager.Login->bestFit = true;
    manager.Login->wrap = false;
    engine::ui::MakePicture(bar, "CoinIcon", UiRect::Anchored({0, 0}, {30, 30}, {56, 56}),
                            "ms_coin");
    manager.Score =
        &engine::ui::MakeText(bar, "Score", UiRect::Anchored({0, 0}, {100, 30}, {150, 56}), {}, 32,
                              kInk, engine::TextAnchor::MiddleLeft);
    engine::ui::MakePicture(bar, "KcalIcon", UiRect::Anchored({1, 0}, {-200, 30}, {56, 56}),
                            "ms_kcal");
    manager.Kcal =
        &engine::ui::MakeText(bar, "Kcal", UiRect::Anchored({1, 0}, {-30, 30}, {150, 56}), {}, 32,
                              kInk, engine::TextAnchor::MiddleRight);
}

// The scoreboard panel with its three tabs, header and rows.
ScoreBoard& BuildScoreBoard(Transform& t) {
    // Null only until MakeOverlay sets it through its reference parameter; the box is dereferenced
    // right after that call.
    engine::Image* box = nullptr;
    auto& panel = MakeOverlay(t, "ScoreBoardPanel", {510, 860}, box);
    Transform& b = box->transform();
    auto& board = panel.gameObject().AddComponent<ScoreBoard>();
    engine::ui::MakePicture(b, "Trophy", UiRect::Anchored({0, 1}, {24, -20}, {60, 60}),
                            "ms_trophy");
    engine::ui::MakeText(b, "Title", UiRect::Anchored({0.5f, 1}, {0, -20}, {300, 60}), "Scoreboard",
                         36, kInk);

    // Both holders cover the same strip of 480 by 80. All tabs start in DownHolder and UpHolder
    // starts empty.
    auto& down =
        engine::ui::MakeRect(b, "DownHolder", UiRect::Anchored({0.5f, 1}, {0, -100}, {480, 80}));
    auto& up =
        engine::ui::MakeRect(b, "UpHolder", UiRect::Anchored({0.5f, 1}, {0, -100}, {480, 80}));
    board.DownHolder = &down;
    board.UpHolder = &up;
    // Each pair is the object name and the caption. They differ on purpose of use, as "Balance"
    // reads "Coins" on screen, so a caption can be reworded without renaming its object.
    const char* tabs[][2] = {
        {"Calories", "Calories"}, {"Balance", "Coins"}, {"burnedCalories", "Burned"}};
    // The centres fall at -160, 0 and 160. Tabs 140 wide then reach from -230 to 230, with gaps of
    // 20, inside the holder's 480.
    for (int i = 0; i < 3; ++i) {
        auto& tab = engine::ui::MakeButton(down, tabs[i][0],
                                           UiRect::Centered({-160.f + 160.f * i, 0}, {140, 60}),
                                           tabs[i][1], kTabInactive, 26);
        // The list keeps the order of the table: index 0 is "Calories", 1 is "Balance" and 2 is
        // "burnedCalories".
        board.ControlBtns.push_back(&tab);
    }
    board.BtnSprites = {kTabActive, kTabInactive};

    auto& header =
        engine::ui::MakeImage(b, "Header", UiRect::Anchored({0.5f, 1}, {0, -190}, {480, 90}), {},
                              Color::Rgb(255, 240, 200));
    // The header only displays values, so it is kept from catching the pointer.
    header.raycastTarget = false;
    Transform& h = header.transform();
    board.rank = &engine::ui::MakeText(h, "Rank", UiRect::Anchored({0, 0.5f}, {10, 0}, {70, 60}),
                                       "-", 34, kInk);
    board.name = &engine::ui::MakeText(h, "Name", UiRect::Anchored({0, 1}, {90, -6}, {380, 40}), {},
                                       28, kInk, engine::TextAnchor::MiddleLeft);
    board.name->bestFit = true;
    board.name->wrap = false;
    engine::ui::MakePicture(h, "KcalIcon", UiRect::Anchored({0, 0}, {90, 6}, {34, 34}), "ms_kcal");
    board.caloriesBalance =
        &engine::ui::MakeText(h, "CaloriesBalance", UiRect::Anchored({0, 0}, {130, 4}, {130, 38}),
                              {}, 24, kInk, engine::TextAnchor::MiddleLeft);
    engine::ui::MakePicture(h, "CoinIcon", UiRect::Anchored({0, 0}, {270, 6}, {34, 34}), "ms_coin");
    board.moneyBalance =
        &engine::ui::MakeText(h, "MoneyBalance", UiRect::Anchored({0, 0}, {310, 4}, {160, 38}), {},
                              24, kInk, engine::TextAnchor::MiddleLeft);

    // The insets of 110 and 290 keep the list clear of the close button, whose top is at 94, and
    // of the header, which ends 280 below the top of the box.
    auto& scroll = engine::ui::MakeScrollView(b, "Scroll", UiRect::Fill(15, 110, 15, 290));
    auto& content = *scroll.content;
    // The group stacks the rows 4 units apart and the fitter sizes the content to their preferred
    // height, so the scrollable length follows the number of rows.
    auto& layout = content.gameObject().AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = 4;
    layout.childForceExpandWidth = true;
    layout.childControlWidth = true;
    auto& fitter = content.gameObject().AddComponent<engine::ContentSizeFitter>();
    fitter.verticalFit = engine::FitMode::PreferredSize;
    board.Content = &content;
    board.rect = &scroll;
    // A factory takes the place of a row template: each call builds a complete row under the given
    // parent and returns its object. It captures nothing, so it remains usable after this function
    // has returned.
    board.RowObject = [](Transform* parent) -> GameObject& {
        auto& row = engine::ui::MakeRect(*parent, "ScoreRow",
                                         UiRect::Anchored({0.5f, 1}, {0, 0}, {470, 46}));
        auto& score = row.gameObject().AddComponent<ScoreRow>();
        // Both glows are created ahead of the texts, so they come first among the row's children
        // and lie beneath them. Both are left active here; the row gets pointers to them to
        // control which one shows.
        auto& black =
            engine::ui::MakeImage(row, "BlackGlow", UiRect::Fill(), {}, Color::Rgb(0, 0, 0, 40));
        black.raycastTarget = false;
        auto& yellow = engine::ui::MakeImage(row, "YellowGlow", UiRect::Fill(), {}, kGold);
        yellow.raycastTarget = false;
        score.BlackGlow = &black.gameObject();
        score.YellowGlow = &yellow.gameObject();
        score.RankText = &engine::ui::MakeText(
            row, "RankText", UiRect::Anchored({0, 0.5f}, {6, 0}, {60, 40}), {}, 26, kInk);
        score.UserName =
            &engine::ui::MakeText(row, "UserName", UiRect::Anchored({0, 0.5f}, {76, 0}, {260, 40}),
                                  {}, 26, kInk, engine::TextAnchor::MiddleLeft);
        score.UserName->bestFit = true;
        score.UserName->wrap = false;
        score.userBalance = &engine::ui::MakeText(row, "userBalance",
                                                  UiRect::Anchored({1, 0.5f}, {-10, 0}, {120, 40}),
                                                  {}, 26, kInk, engine::TextAnchor::MiddleRight);
        // The row's texts are still empty at this point; the caller reaches them through the
        // ScoreRow component on the returned object.
        return row.gameObject();
    };
    CloseButton(b, panel.gameObject());
    return board;
}

ProfileScreen& BuildProfile(Transform& t) {
    engine::Image* box = nullptr;
    auto& panel = MakeOverlay(t, "ProfilePanel", {500, 600}, box);
    Transform& b = box->transform();
    auto& profile = panel.gameObject().AddComponent<ProfileScreen>();
    engine::ui::MakeText(b, "Title", UiRect::Anchored({0.5f, 1}, {0, -20}, {300, 60}), "Profile",
                         36, kInk);
    auto& tabs = engine::ui::MakeRect(b, "Tabs", UiRect::Anchored({0.5f, 1}, {0, -100}, {480, 80}));
    auto& slot =
        engine::ui::MakeButton(tabs, ProfileScreen::kSlotTab,
                               UiRect::Centered({-80, -0.03f}, {150, 70}), "Slots", kTabActive, 26);
    auto& roulette =
        engine::ui::MakeButton(tabs, ProfileScreen::kRouletteTab,
                               UiRect::Centered({80, -8}, {140, 60}), "Roulette", kTabInactive, 26);
    auto& close = engine::ui::MakeButton(b, "BtnClose",
                                         UiRect::Anchored({0.5f, 0}, {0, 24}, {220, 70}), "Close");
    // The order is slots, roulette, an empty third place, then close, so code that walks this list
    // has to expect the null. The close button gets no click action here; it is handed to
    // ProfileScreen through the list.
    profile.ControlBtns = {&slot, &roulette, nullptr, &close};
    profile.BtnSprites = {kTabActive, kTabInactive};

    // The page sits 190 below the top of the box, just under the tab strip, which ends at 180, and
    // 110 above the bottom to clear the close button.
    auto& slotContent = engine::ui::MakeRect(b, "SlotTab", UiRect::Fill(20, 110, 20, 190));
    engine::ui::MakePicture(slotContent, "Icon", UiRect::Anchored({0.5f, 1}, {0, 0}, {110, 110}),
                            "ms_slot");
    engine::ui::MakeText(slotContent, "Text", UiRect::Fill(0, 0, 0, 120),
                         "Spin the reels: every winning line feeds your character calories. "
                         "Reach 2000 kcal and it is time for the gym.",
                         26, kInk);
    auto& rouletteContent = engine::ui::MakeRect(b, "RouletteTab", UiRect::Fill(20, 110, 20, 190));
    engine::ui::MakePicture(rouletteContent, "Icon",
                            UiRect::Anchored({0.5f, 1}, {0, 0}, {110, 110}), "ms_roulette");
    engine::ui::MakeText(
        rouletteContent, "Text", UiRect::Fill(0, 0, 0, 120),
        "Place your chips and win coins. The roulette is open at any calorie balance.", 26, kInk);
    // Both pages fill the same area, so one has to be hidden; hiding this one matches the Slots
    // tab, which is created with the active picture.
    rouletteContent.gameObject().SetActive(false);
    profile.slotTabContent = &slotContent.gameObject();
    profile.rouletteTabContent = &rouletteContent.gameObject();
    return profile;
}

void BuildOptions(Transform& t, engine::Button& opener) {
    engine::Image* box = nullptr;
    auto& panel = MakeOverlay(t, "OptionsPanel", {480, 560}, box);
    Transform& b = box->transform();
    auto& options = panel.gameObject().AddComponent<OptionsController>();
    engine::ui::MakeText(b, "Title", UiRect::Anchored({0.5f, 1}, {0, -20}, {300, 60}), "Options",
                         36, kInk);
    // This wording, and that of the sounds label, tells the player which way the slider runs, so
    // it has to agree with how OptionsController reads the value.
    engine::ui::MakeText(b, "MusicLabel", UiRect::Anchored({0.5f, 1}, {0, -100}, {400, 40}),
                         "Music (slide right for quieter)", 24, kInk);
    options.musicVolumeSlider = &engine::ui::MakeSlider(
        b, "MusicVolumeSlider", UiRect::Anchored({0.5f, 1}, {0, -150}, {380, 40}));
    engine::ui::MakeText(b, "SoundLabel", UiRect::Anchored({0.5f, 1}, {0, -210}, {400, 40}),
                         "Sounds (slide right for quieter)", 24, kInk);
    options.soundVolumeSlider = &engine::ui::MakeSlider(
        b, "SoundVolumeSlider", UiRect::Anchored({0.5f, 1}, {0, -260}, {380, 40}));

    engine::ui::MakeText(b, "MusicSwitchLabel", UiRect::Anchored({0.5f, 1}, {0, -320}, {400, 40}),
                         "Music", 24, kInk);
    auto& toggleObject =
        engine::ui::MakeRect(b, "MusicToggle", UiRect::Anchored({0.5f, 1}, {0, -370}, {400, 70}));
    auto& toggle = toggleObject.gameObject().AddComponent<Project::Audio::Toggle>();
    toggle.onButton = &engine::ui::MakeButton(toggleObject, "OnButton",
                                              UiRect::Centered({-100, 0}, {180, 64}), "On");
    toggle.offButton = &engine::ui::MakeButton(toggleObject, "OffButton",
                                               UiRect::Centered({100, 0}, {180, 64}), "Off");
    // The switch mutes the music source itself and leaves both sliders where they are. The
    // controller is looked up at the click, not while building, so the action does nothing when
    // there is no controller or source at that moment.
    toggle.On.Add([] {
        if (auto* music = MusicController::instance; music && music->audioSource)
            music->audioSource->SetMute(false);
    });
    toggle.Off.Add([] {
        if (auto* music = MusicController::instance; music && music->audioSource)
            music->audioSource->SetMute(true);
    });
    CloseButton(b, panel.gameObject());
    // Capturing panel by reference binds to the panel object and not to the local name, so the
    // action outlives this function and needs only the panel to exist.
    opener.onClick.Add([&panel] { panel.gameObject().SetActive(true); });
}

void BuildLevelUp(Transform& t) {
    engine::Image* box = nullptr;
    auto& panel = MakeOverlay(t, "LevelUpObject", {420, 420}, box);
    Transform& b = box->transform();
    auto& banner = panel.gameObject().AddComponent<LevelUpObject>();
    // With its own source set, the banner does not need the GetComponent lookup in OnEnable.
    banner._audio = &panel.gameObject().AddComponent<engine::AudioSource>();
    engine::ui::MakePicture(b, "Star", UiRect::Anchored({0.5f, 1}, {0, -20}, {110, 110}),
                            "ms_star");
    engine::ui::MakeText(b, "Title", UiRect::Anchored({0.5f, 1}, {0, -140}, {360, 60}), "Level up!",
                         40, kInk);
    // Left empty, since OnEnable writes the stored level each time the banner is shown.
    banner.level =
        &engine::ui::MakeText(b, "Level", UiRect::Centered({0, -20}, {200, 80}), {}, 56, kInk);
    auto& ok = engine::ui::MakeButton(b, "OkButton",
                                      UiRect::Anchored({0.5f, 0}, {0, 24}, {220, 70}), "Great!");
    ok.onClick.Add(&banner, &LevelUpObject::HideObject);
}

}  // namespace

void BuildMainScreenScene(engine::Scene&) {
    RegisterPictures();
    auto& canvas = engine::ui::MakeCanvas("MainCanvas");
    Transform& t = canvas.transform();
    engine::ui::MakePanel(t, "Background", UiRect::Fill(), {}, Color::Rgb(250, 240, 220));

    auto& bar = engine::ui::MakePanel(
        t, "TopBar", UiRect::Anchored({0.5f, 1}, {0, -20}, {520, 200}), "ms_panel", Color::White());
    auto& manager = bar.gameObject().AddComponent<MainScreenManager>();
    // The click sounds of the whole screen play on this source; setting it here means Start has
    // nothing to look up.
    manager._audio = &bar.gameObject().AddComponent<engine::AudioSource>();
    BuildTopBar(manager);
    auto& profileButton = engine::ui::MakeButton(bar.transform(), "ProfileButton",
                                                 UiRect::Anchored({0, 1}, {14, -14}, {70, 70}));
    engine::ui::MakePicture(profileButton.transform(), "Icon", UiRect::Fill(10, 10, 10, 10),
                            "ms_profile");
    auto& optionsButton = engine::ui::MakeButton(bar.transform(), "OptionsButton",
                                                 UiRect::Anchored({1, 1}, {-14, -14}, {70, 70}));
    engine::ui::MakePicture(optionsButton.transform(), "Icon", UiRect::Fill(10, 10, 10, 10),
                            "ms_options");

    auto& games = engine::ui::MakeRect(t, "Games", UiRect::Centered({0, 0}, {540, 500}));
    struct Game {
        const char* name;
        const char* label;
        const char* icon;
        float y;
        // Address of the manager's own field, which lets one loop create each button and store it
        // where the manager expects it.
        engine::Button** field;
    };
    // Rows 170 apart with buttons 140 high leave gaps of 30.
    const Game list[] = {
        {"SlotMachineBttn", "Slot machine", "ms_slot", 170, &manager.SlotMachineBttn},
        {"RouletteBttn", "Roulette", "ms_roulette", 0, &manager.RouletteBttn},
        {"BingoBttn", "Bingo", "ms_bingo", -170, &manager.BingoBttn}};
    // The games stand on the left; the right of the column is the character's
    // ("CharacterSlot"), which the gym fills when it is built into the program.
    for (const auto& game : list) {
        // Centred at -80 and 340 wide, the button reaches from -250 to 90, which keeps it clear of
        // "CharacterSlot", whose left edge is at 100.
        auto& button =
            engine::ui::MakeButton(games, game.name, UiRect::Centered({-80, game.y}, {340, 140}),
                                   game.label, "button", 32);
        engine::ui::MakePicture(button.transform(), "Icon",
                                UiRect::Anchored({0, 0.5f}, {24, 0}, {96, 96}), game.icon);
        // The caption gets a left inset of 110 so that it is centred beside the icon and not
        // across it.
        if (auto* label = button.transform().Find("Text"))
            UiRect::Fill(110, 0, 0, 0).ApplyTo(static_cast<engine::RectTransform&>(*label));
        *game.field = &button;
    }

    engine::ui::MakeRect(games, "CharacterSlot", UiRect::Centered({180, 0}, {160, 480}));

    // The gym view: a placeholder until the gym exists, driven by the "Go" and "Back" triggers.
    auto& gymView = engine::ui::MakePanel(t, "GymView", UiRect::Centered({0, 0}, {520, 500}),
                                          "ms_panel", kCream);
    engine::ui::MakePicture(gymView.transform(), "Icon", UiRect::Centered({0, 90}, {140, 140}),
                            "ms_gym");
    engine::ui::MakeText(gymView.transform(), "Text", UiRect::Centered({0, -80}, {460, 160}),
                         "The gym is being built. Come back soon to burn your calories!", 30, kInk);
    gymView.gameObject().SetActive(false);
    // The animator has an object of its own beside the two views. Its callbacks switch the games
    // and the gym view off, and on either of those it would be switched off with them.
    auto& gymDriver = GameObject::Create("GymAnimator", &t);
    auto& gymAnimator = gymDriver.AddComponent<engine::Animator>();
    gymAnimator.AddTrigger("Go");
    gymAnimator.AddTrigger("Back");
    gymAnimator.AddState("Hub", 1, true);
    gymAnimator.AddState("Gym", 1, true);
    // "Go" is set by MainScreenManager::GoToGym and "Back" by the return button below, so these
    // strings have to stay the same in all three places.
    gymAnimator.AddTransition("Hub", "Gym", {{engine::AnimatorConditionMode::If, "Go"}});
    gymAnimator.AddTransition("Gym", "Hub", {{engine::AnimatorConditionMode::If, "Back"}});
    GameObject* gymObject = &gymView.gameObject();
    GameObject* gamesObject = &games.gameObject();
    manager.goToGymAnimator = &gymAnimator;

    auto& toGym = engine::ui::MakeButton(t, "goToGymBttn", UiRect::Centered({0, -320}, {460, 90}),
                                         "Go to the gym", "button", 32);
    // Takes the same place as the button above, so only one of the two may be active; the hub is
    // shown first, which is why this one starts hidden.
    auto& fromGym =
        engine::ui::MakeButton(t, "goFromGymBttn", UiRect::Centered({0, -320}, {460, 90}),
                               "Back to the casino", "button", 32);
    fromGym.gameObject().SetActive(false);
    manager.goToGymBttn = &toGym;
    manager.goFromGymBttn = &fromGym;
    toGym.onClick.Add(&manager, &MainScreenManager::GoToGym);
    engine::Button* toGymButton = &toGym;
    engine::Button* fromGymButton = &fromGym;
    // The reverse of the swap in GoToGym. The button pointers are copied and the animator is
    // referenced as an object, so nothing here depends on locals of this function.
    fromGym.onClick.Add([toGymButton, fromGymButton, &gymAnimator] {
        fromGymButton->gameObject().SetActive(false);
        toGymButton->gameObject().SetActive(true);
        gymAnimator.SetTrigger("Back");
    });
    // GetState is used without a null check, so the state must already have been added above under
    // exactly this name.
    gymAnimator.GetState("Gym")->onEnter.Add([gymObject, gamesObject] {
        gymObject->SetActive(true);
        gamesObject->SetActive(false);
    });
    // Undoes what entering "Gym" did, so the two views replace each other in the middle of the
    // screen.
    gymAnimator.GetState("Hub")->onEnter.Add([gymObject, gamesObject] {
        gymObject->SetActive(false);
        gamesObject->SetActive(true);
    });

    auto& bottom =
        engine::ui::MakeRect(t, "BottomBar", UiRect::Anchored({0.5f, 0}, {0, 45}, {520, 70}));
    auto& scores =
        engine::ui::MakeButton(bottom, "ScoreBoardButton", UiRect::Centered({-130, 0}, {240, 66}),
                               "Scoreboard", "button", 28);
    // Put together by hand because LogOutButton is itself the button class, while MakeButton
    // supplies a plain engine::Button. The picture and the caption that MakeButton would bring are
    // therefore added separately.
    auto& logoutObject = GameObject::CreateWith<engine::RectTransform>("LogOutButton", &bottom);
    // The cast relies on the object having been created with a RectTransform on the line above.
    UiRect::Centered({130, 0}, {240, 66})
        .ApplyTo(static_cast<engine::RectTransform&>(logoutObject.transform()));
    logoutObject.AddComponent<engine::Image>().sprite = "button";
    logoutObject.AddComponent<LogOutButton>();
    engine::ui::MakeText(logoutObject.transform(), "Text", UiRect::Fill(), "Log out", 28, kInk);

    auto& versionObject =
        engine::ui::MakeText(t, "Version", UiRect::Anchored({1, 0}, {-10, 6}, {200, 30}), {}, 18,
                             kInk, engine::TextAnchor::MiddleRight);
    // The handler shares the object of its label and gets both the text to write to and the
    // version, which comes from kAppVersion.
    auto& version = versionObject.gameObject().AddComponent<CurrentVersionHandler>();
    version.versionLabel = &versionObject;
    version.version = kAppVersion;

    // The overlays are built after everything else on the canvas, so that they can cover it when
    // shown.
    auto& board = BuildScoreBoard(t);
    // The scoreboard opens through its own Show method, whereas the profile and options panels are
    // simply set active.
    scores.onClick.Add(&board, &ScoreBoard::Show);
    auto& profile = BuildProfile(t);
    GameObject* profilePanel = &profile.gameObject();
    profileButton.onClick.Add([profilePanel] { profilePanel->SetActive(true); });
    BuildOptions(t, optionsButton);
    BuildLevelUp(t);
}

}  // namespace app
