// The hub: labels that follow the user record, the calorie value, the games'
// buttons, the gym entry, the volumes and their sliders, the version label,
// the profile tabs, the level-up banner and the click sound of every button.
#include "MainScreenFixture.hpp"
#include "app/AppHooks.hpp"
#include "app/CurrentVersionHandler.hpp"
#include "app/LevelUpObject.hpp"
#include "app/MusicController.hpp"
#include "app/ProfileScreen.hpp"
#include "engine/audio/AudioBackend.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/testing/FixtureServer.hpp"
#include "engine/testing/LogCapture.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"

namespace apptest {
namespace {

using engine::testing::Answer;
using engine::testing::FixtureServer;

// Runs the hub on canned answers and a record set directly by the test, with no sign-in. Tests
// call Open when they are ready, so that hooks, stored values or a recording audio backend can be
// put in place before the hub starts.
class MainScreen : public MainScreenFixture {
protected:
    void SetUp() override {
        MainScreenFixture::SetUp();
        // The same values that Open uses by default, so a refresh from the server does not change
        // what the labels show in those tests.
        server.Route(
            "GET", "/api/users/info",
            Answer{.body =
                       R"({"username":"me","name":"Ann","balance":1000,"caloriesBalance":250})"});
        server.Route("PUT", "/api/statistics/update", Answer{.body = "{}"});
        server.Route("POST", "/api/users/score", Answer{.body = "[]"});
        // Matches the username in Record, since no login takes place here to store it.
        engine::PlayerPrefs::SetString("Player_id", "me");
    }
    void TearDown() override {
        // Some tests install a recording backend in the global audio system; it is taken out so
        // that it does not carry over into the next test.
        engine::Audio::SetBackend(nullptr);
        MainScreenFixture::TearDown();
    }

    // The default of 250 lies below the games' limit of 2000. Without withGames the three game
    // scenes stay unregistered and loading them fails.
    void Open(int calories = 250, bool withGames = true) {
        StartApp(server.BaseUrl(), withGames);
        OpenMainScreen(Record("Ann", 1000, calories));
    }

    // A press on a slider at a fraction of its length, as the pointer would.
    void ClickSliderAt(const std::string& path, float fraction) {
        auto& rect = *Find(path).GetComponent<engine::RectTransform>();
        engine::Rect r = rect.rect();
        // The rectangle is in local coordinates and need not begin at zero, so its own x and y are
        // added before the conversion to the screen. A fraction of 0.25 gives a point a quarter
        // along the slider, at half its height.
        engine::SimulatedInput::ClickScreenPoint(
            rect.LocalToScreenPoint({r.x + r.width * fraction, r.y + r.height / 2}));
        // The press is queued input: it must be used up before the slider's new value can be
        // checked.
        RunUntil([] { return engine::SimulatedInput::Idle(); }, 10);
        Step();
    }

    FixtureServer server;
};

// Two ways of updating are told apart: name and coins are redrawn when the record's counter
// changes, while the calories are read afresh whether it changed or not.
TEST_F(MainScreen, ARecordChangeReachesNameAndCoinsWithinOneFrameAndCaloriesAlways) {
    Open();
    EXPECT_EQ(TextAt("MainCanvas/TopBar/Login"), "Ann");
    EXPECT_EQ(TextAt("MainCanvas/TopBar/Score"), "1000");
    EXPECT_EQ(TextAt("MainCanvas/TopBar/Kcal"), "250");

    Worker().SetUserInfo(Record("Zed", 4321, 260));
    Step();
    EXPECT_EQ(TextAt("MainCanvas/TopBar/Login"), "Zed");
    EXPECT_EQ(TextAt("MainCanvas/TopBar/Score"), "4321");
    EXPECT_EQ(TextAt("MainCanvas/TopBar/Kcal"), "260");

    // A local edit without a counter change: only the calories follow.
    auto& record = Worker().EditUserInfo();
    record.name = "Nobody";
    record.balance = 1;
    record.caloriesBalance = 77;
    Step();
    // The record now holds "Nobody" and 1, yet both labels keep the values of the last counted
    // change.
    EXPECT_EQ(TextAt("MainCanvas/TopBar/Login"), "Zed");
    EXPECT_EQ(TextAt("MainCanvas/TopBar/Score"), "4321");
    EXPECT_EQ(TextAt("MainCanvas/TopBar/Kcal"), "77");
}

TEST_F(MainScreen, ANewCalorieValueGoesIntoTheRecordAndShowsTheHungerBubbleForFourSeconds) {
    Open();
    auto& bubble = engine::GameObject::Create("HungerBubble");
    bubble.SetActive(false);
    // The hub gets the bubble through this hook, so it must be set before the new value is handed
    // over.
    app::AppHooks::ActiveHungry = [&bubble] { return &bubble; };

    // The field works as a mailbox: the next frame takes the text, writes the number into the
    // record and empties the field, so one value is handled once.
    Manager().NewCaloriesValue = "1500";
    Step();
    EXPECT_EQ(Worker().GetUserInfo().caloriesBalance, 1500);
    EXPECT_EQ(TextAt("MainCanvas/TopBar/Kcal"), "1500");
    EXPECT_TRUE(Manager().NewCaloriesValue.empty());
    EXPECT_TRUE(bubble.activeSelf());
    // The two runs enclose the four seconds: the bubble is still there after about 3.9 and gone
    // after about 4.1.
    loop->RunFor(3.9);
    EXPECT_TRUE(bubble.activeSelf());
    loop->RunFor(0.2);
    EXPECT_FALSE(bubble.activeSelf());

    engine::testing::LogCapture log;
    // Text that is not a number is used up as well, or the warning would come again on the next
    // frame. The record stays at 1500 and the bubble stays hidden.
    Manager().NewCaloriesValue = "lots";
    Step();
    EXPECT_EQ(Worker().GetUserInfo().caloriesBalance, 1500);
    EXPECT_TRUE(Manager().NewCaloriesValue.empty());
    EXPECT_FALSE(bubble.activeSelf());
    EXPECT_TRUE(log.Contains("Not a calorie value: lots", engine::LogLevel::Warning));
}

TEST_F(MainScreen, TheRouletteOpensAtAnyCalorieBalance) {
    // 5000 is far above the 2000 at which the slot machine and bingo are stopped.
    Open(5000);
    OpenGame("RouletteBttn", "RouletteScreen");
}

TEST_F(MainScreen, AGameSceneThatDoesNotExistLeavesTheHubUsable) {
    // 1999 keeps the gate from stepping in, so the tap really reaches the scene loader and fails
    // there.
    Open(1999, false);
    engine::testing::LogCapture log;
    Click(Game("SlotMachineBttn"));
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Scene 'CasinoScreen' could not be opened"); }));
    Step();
    EXPECT_TRUE(Opened(app::kMainScreen));
    // The failed load must give input back to the player, and the second tap shows that the loader
    // accepts a new request afterwards.
    EXPECT_TRUE(InputEnabled());
    Click(Game("BingoBttn"));
    EXPECT_TRUE(RunUntil([&] { return log.Contains("Scene 'Bingo' could not be opened"); }));
}

TEST_F(MainScreen, TheGymButtonSwitchesToTheGymViewAndBack) {
    Open();
    std::vector<int> states;
    app::AppHooks::ChangeGymState = [&](int state) { states.push_back(state); };
    Click(ButtonAt("MainCanvas/goToGymBttn"));
    Step();
    // Compared before the way back, so it covers the call made on entering the gym.
    EXPECT_EQ(states, std::vector<int>{-1});
    EXPECT_FALSE(Find("MainCanvas/goToGymBttn").activeSelf());
    EXPECT_TRUE(Find("MainCanvas/goFromGymBttn").activeSelf());
    EXPECT_TRUE(Find("MainCanvas/GymView").activeSelf());
    // The gym view and the games take turns: one is hidden whenever the other is shown.
    EXPECT_FALSE(Find("MainCanvas/Games").activeSelf());

    Click(ButtonAt("MainCanvas/goFromGymBttn"));
    Step();
    EXPECT_TRUE(Find("MainCanvas/goToGymBttn").activeSelf());
    EXPECT_FALSE(Find("MainCanvas/GymView").activeSelf());
    EXPECT_TRUE(Find("MainCanvas/Games").activeSelf());
}

TEST_F(MainScreen, TheSlidersSetOneMinusTheirValueAndTheVolumesAreStored) {
    Open();
    auto& music = *app::MusicController::instance;
    EXPECT_FLOAT_EQ(music.MusicVolume(), 0.5f);
    auto& character = engine::GameObject::Create("Character").AddComponent<engine::AudioSource>();
    // The character's source is handed over at run time, so it has to be registered before the
    // sound slider moves to follow it.
    music.SetCharacterSounds(&character);
    std::vector<float> slotVolumes;
    app::AppHooks::SoundVolumeChangesAction.Add([&](float v) { slotVolumes.push_back(v); });

    Click(ButtonAt("MainCanvas/TopBar/OptionsButton"));
    const std::string box = "MainCanvas/OptionsPanel/Box/";
    auto& musicSlider = *Find(box + "MusicVolumeSlider").GetComponent<engine::Slider>();
    // At one half the slider and the volume are equal; the clicks below use other values to show
    // the reversal.
    EXPECT_FLOAT_EQ(musicSlider.value(), 0.5f);

    // A quarter along the slider gives 1 - 0.25 = 0.75, which must reach the controller, the
    // stored settings and the playing source alike. The small tolerance covers rounding in the
    // screen coordinates.
    ClickSliderAt(box + "MusicVolumeSlider", 0.25f);
    EXPECT_NEAR(music.MusicVolume(), 0.75f, 1e-4);
    EXPECT_NEAR(engine::PlayerPrefs::GetFloat("MusicVolume"), 0.75f, 1e-4);
    EXPECT_NEAR(music.audioSource->volume(), 0.75f, 1e-4);

    ClickSliderAt(box + "SoundVolumeSlider", 0.75f);
    EXPECT_NEAR(music.SoundVolume(), 0.25f, 1e-4);
    EXPECT_NEAR(engine::PlayerPrefs::GetFloat("SoundVolume"), 0.25f, 1e-4);
    EXPECT_NEAR(character.volume(), 0.25f, 1e-4);
    // Calling back() on an empty vector is undefined, so the test stops here if the action was not
    // called.
    ASSERT_FALSE(slotVolumes.empty());
    EXPECT_NEAR(slotVolumes.back(), 0.25f, 1e-4);

    // Shown again, the sliders read the volumes back.
    Click(ButtonAt(box + "CloseButton"));
    Click(ButtonAt("MainCanvas/TopBar/OptionsButton"));
    // The music volume is 0.75, so the slider must stand at 1 - 0.75 = 0.25 again.
    EXPECT_NEAR(musicSlider.value(), 0.25f, 1e-4);
}

// Builds the controller by hand without opening the hub, so that its sources and the stored
// volumes are set before its first frame.
TEST_F(MainScreen, EachRunStartsAtHalfVolumeAndTheListedSourcesFollowTheirVolume) {
    // Values other than one half, to show that the start overwrites what was stored instead of
    // reading it.
    engine::PlayerPrefs::SetFloat("MusicVolume", 0.9f);
    engine::PlayerPrefs::SetFloat("SoundVolume", 0.1f);
    auto& audio = engine::Audio::Use<engine::RecordingBackend>();
    auto& object = engine::GameObject::Create("Music");
    auto& own = object.AddComponent<engine::AudioSource>();
    auto& music = object.AddComponent<app::MusicController>();
    music.UseClipsByName();
    auto& band = engine::GameObject::Create("Band").AddComponent<engine::AudioSource>();
    auto& reels = engine::GameObject::Create("Reels").AddComponent<engine::AudioSource>();
    auto& gone = engine::GameObject::Create("Gone");
    music.musicSounds = {&band};
    // The second source is put in the list to be destroyed later while the list still points to
    // it.
    music.gameSounds = {&reels, &gone.AddComponent<engine::AudioSource>()};
    Step();

    EXPECT_EQ(music.audioSource, &own);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("MusicVolume"), 0.5f);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("SoundVolume"), 0.5f);
    EXPECT_FLOAT_EQ(band.volume(), 0.5f);
    EXPECT_FLOAT_EQ(reels.volume(), 0.5f);
    EXPECT_TRUE(own.isPlaying() && own.loop());
    EXPECT_EQ(audio.Count(engine::RecordingBackend::Kind::Play, "Back1"), 1);

    // The volume changes below must pass over the destroyed source and still reach the others.
    engine::Destroy(gone);
    Step();
    // Values outside the range are clamped to its ends: 1.7 becomes 1 and -3 becomes 0.
    music.SetMusicVolume(1.7f);
    music.SetSoundVolume(-3);
    EXPECT_FLOAT_EQ(music.MusicVolume(), 1);
    EXPECT_FLOAT_EQ(own.volume(), 1);
    EXPECT_FLOAT_EQ(band.volume(), 1);
    EXPECT_FLOAT_EQ(music.SoundVolume(), 0);
    EXPECT_FLOAT_EQ(reels.volume(), 0);
}

TEST_F(MainScreen, TheMusicSwitchMutesAndUnmutesTheMusic) {
    Open();
    auto* source = app::MusicController::instance->audioSource;
    Click(ButtonAt("MainCanvas/TopBar/OptionsButton"));
    Click(ButtonAt("MainCanvas/OptionsPanel/Box/MusicToggle/OffButton"));
    // The switch sets the source's mute flag, a state separate from the volume that the slider
    // changes.
    EXPECT_TRUE(source->mute());
    Click(ButtonAt("MainCanvas/OptionsPanel/Box/MusicToggle/OnButton"));
    EXPECT_FALSE(source->mute());
}

TEST_F(MainScreen, TheVersionLabelCountsBuildsOfOneVersion) {
    Open();
    // Opening the hub registers the version for the first time, which counts as build 0.
    EXPECT_EQ(TextAt("MainCanvas/Version"), std::string("v. ") + app::kAppVersion + ".0.0");
    auto& version = *Find("MainCanvas/Version").GetComponent<app::CurrentVersionHandler>();
    // Two more calls with the same version raise the last number from 0 to 2, and the count is
    // kept in the preferences.
    version.SetVersionApp(app::kAppVersion);
    version.SetVersionApp(app::kAppVersion);
    EXPECT_EQ(TextAt("MainCanvas/Version"), std::string("v. ") + app::kAppVersion + ".0.2");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("numberBuildAlias"), 2);
    // A different version starts the count again at 0.
    version.SetVersionApp("7");
    EXPECT_EQ(TextAt("MainCanvas/Version"), "v. 7.0.0");
}

TEST_F(MainScreen, TheProfileTabsSwapPicturesAndContentAndCloseReturnsToTheSlotTab) {
    Open();
    Click(ButtonAt("MainCanvas/TopBar/ProfileButton"));
    const std::string box = "MainCanvas/ProfilePanel/Box/";
    auto& profile = *Find("MainCanvas/ProfilePanel").GetComponent<app::ProfileScreen>();
    EXPECT_EQ(profile.ActiveTab, "BtnSlot");

    Click(ButtonAt(box + "Tabs/BtnRoullete"));
    EXPECT_EQ(profile.ActiveTab, "BtnRoullete");
    auto& roulette = Find(box + "Tabs/BtnRoullete");
    auto& slot = Find(box + "Tabs/BtnSlot");
    // Sprite 0 is the picture of the chosen tab and sprite 1 that of the others. The vertical
    // offset changes with it, from -8 to -0.03, and the size follows the sprite.
    EXPECT_EQ(roulette.GetComponent<engine::Image>()->sprite, profile.BtnSprites[0]);
    EXPECT_FLOAT_EQ(roulette.GetComponent<engine::RectTransform>()->anchoredPosition.y, -0.03f);
    EXPECT_EQ(slot.GetComponent<engine::Image>()->sprite, profile.BtnSprites[1]);
    EXPECT_FLOAT_EQ(slot.GetComponent<engine::RectTransform>()->anchoredPosition.y, -8);
    EXPECT_EQ(slot.GetComponent<engine::RectTransform>()->sizeDelta,
              engine::SpriteSizes::Get(profile.BtnSprites[1]));
    EXPECT_TRUE(Find(box + "RouletteTab").activeSelf());
    EXPECT_FALSE(Find(box + "SlotTab").activeSelf());

    Click(ButtonAt(box + "BtnClose"));
    EXPECT_FALSE(Find("MainCanvas/ProfilePanel").activeSelf());
    // Closing also resets the tab, so the panel opens on the slot tab next time. The check on
    // activeSelf works although the panel around it is hidden.
    EXPECT_EQ(profile.ActiveTab, "BtnSlot");
    EXPECT_TRUE(Find(box + "SlotTab").activeSelf());
}

TEST_F(MainScreen, TheLevelUpBannerShowsTheStoredLevelWithItsSoundEachTime) {
    // Installed before Open so that sounds from the start on are recorded.
    auto& audio = engine::Audio::Use<engine::RecordingBackend>();
    Open();
    app::MusicController::instance->UseClipsByName();
    auto& banner = Find("MainCanvas/LevelUpObject");
    // The second round shows that the level is read and the sound played whenever the banner is
    // shown, not just the first time. The level must be stored before the banner is activated.
    for (int level : {4, 5}) {
        engine::PlayerPrefs::SetInt("UserLevel", level);
        banner.SetActive(true);
        Step();
        EXPECT_EQ(TextAt("MainCanvas/LevelUpObject/Box/Level"), std::to_string(level));
        Click(ButtonAt("MainCanvas/LevelUpObject/Box/OkButton"));
        EXPECT_FALSE(banner.activeSelf());
    }
    EXPECT_EQ(audio.Count(engine::RecordingBackend::Kind::OneShot, "LvlUp"), 2);
}

TEST_F(MainScreen, EveryButtonOfTheHubPlaysTheClickSoundOnce) {
    auto& audio = engine::Audio::Use<engine::RecordingBackend>();
    // At 2000 the slot machine's gate opens a message instead of loading a scene, so the last tap
    // does not leave the hub.
    Open(2000);
    auto clicks = [&] { return audio.Count(engine::RecordingBackend::Kind::OneShot, "btnPress"); };
    // The order matters: each panel is opened before its own buttons are tapped and closed before
    // the next button outside it.
    const char* paths[] = {"MainCanvas/TopBar/ProfileButton",
                           "MainCanvas/ProfilePanel/Box/Tabs/BtnRoullete",
                           "MainCanvas/ProfilePanel/Box/BtnClose",
                           "MainCanvas/TopBar/OptionsButton",
                           "MainCanvas/OptionsPanel/Box/CloseButton",
                           "MainCanvas/BottomBar/ScoreBoardButton",
                           "MainCanvas/ScoreBoardPanel/Box/CloseButton",
                           "MainCanvas/Games/SlotMachineBttn"};
    // The count so far is the baseline, and each tap must add exactly one, so a button wired twice
    // fails under its own path.
    int expected = clicks();
    for (const char* path : paths) {
        Click(ButtonAt(path));
        EXPECT_EQ(clicks(), ++expected) << path;
    }
    // The slot machine's gate opened the message window, which plays its own alert.
    EXPECT_TRUE(PopupOpen());
    EXPECT_GE(audio.Count(engine::RecordingBackend::Kind::OneShot, "Alert"), 1);
}

}  // namespace
}  // namespace apptest
