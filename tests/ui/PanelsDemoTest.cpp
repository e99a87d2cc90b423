/*
 * Plays the panels demo scene through simulated clicks and key presses, and judges it by what the
 * screen shows. SetUp registers the scene with coin links to the fixture's balance and loads it;
 * the helpers then send input, run the loop until it is used up, and read the stack text or the
 * visibility of a panel. Objects are named by their path under the scene's canvas.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/store/PlayerPrefs.hpp"
#include "engine/testing/Loop.hpp"
#include "engine/testing/TempDir.hpp"
#include "engine/ui/Input.hpp"
#include "engine/ui/Text.hpp"
#include "ui/PanelsDemo.hpp"

namespace uitest {
namespace {

// The "Panels" scene as the program opens it, played through the dispatcher.
class PanelsDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Preferences go to a temporary folder before the loop and the scene exist, so nothing
        // touches the user's own settings.
        engine::PlayerPrefs::SetLocation(dir / "preferences.json");
        loop = std::make_unique<engine::testing::Loop>();
        StateMachine::MenuState::CoinLinks coins;
        coins.Balance = [this] { return balance; };
        coins.SetBalance = [this](int value) { balance = value; };
        ui::RegisterPanelsDemoScene(coins);
        engine::SceneManager::LoadSceneAsync("Panels");
        // Loading is asynchronous, so frames have to pass before the tests look for objects.
        Step(2);
    }
    void TearDown() override {
        // The loop goes first, while the things its objects use are still there. The registration
        // was given links that capture this fixture, so it must not outlast the test.
        loop.reset();
        engine::SceneManager::ForgetRegistrations();
        engine::PlayerPrefs::SetLocation({});
    }

    int balance = 100;

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) loop->Step();
    }
    void RunInput() {
        // Input is handled over several frames. The limit of 20 keeps a stuck queue from hanging
        // the test, and the extra frame lets the screen catch up.
        loop->RunUntil([] { return engine::SimulatedInput::Idle(); }, 20);
        Step();
    }
    static engine::GameObject& Find(const std::string& path) {
        auto* object = engine::GameObject::Find("Panels/Canvas/" + path);
        // Throwing names the wrong path in the test report, where a null pointer would crash.
        // Closed panels are found too, or Visible could not report them as hidden.
        if (!object) throw std::runtime_error("no object at " + path);
        return *object;
    }
    void Click(const std::string& path) {
        engine::SimulatedInput::Click(Find(path));
        RunInput();
    }
    void Escape() {
        engine::SimulatedInput::Key(engine::KeyCode::Escape);
        RunInput();
    }
    static std::string Stack() { return Find("StackText").GetComponent<engine::Text>()->text; }
    static bool Visible(const std::string& path) { return Find(path).activeInHierarchy(); }

    engine::testing::TempDir dir;
    std::unique_ptr<engine::testing::Loop> loop;
};

// The back key closes one panel at a time from the top and leaves the lobby in place. Info opened
// from the settings stacks on them, so both panels stay visible.
TEST_F(PanelsDemoTest, PanelsOpenStackAndCloseWithTheBackKey) {
    EXPECT_EQ(Stack(), "Menu");
    EXPECT_EQ(Find("Menu/CoinsText").GetComponent<engine::Text>()->text, "100");
    Escape();
    EXPECT_EQ(Stack(), "Menu");

    Click("Menu/SettingsButton");
    EXPECT_EQ(Stack(), "Menu > Settings");
    EXPECT_TRUE(Visible("SettingsPanel"));
    Click("SettingsPanel/Box/InfoButton");
    EXPECT_EQ(Stack(), "Menu > Settings > Info");
    EXPECT_TRUE(Visible("InfoPanel"));
    EXPECT_TRUE(Visible("SettingsPanel"));

    Escape();
    EXPECT_EQ(Stack(), "Menu > Settings");
    EXPECT_FALSE(Visible("InfoPanel"));
    Escape();
    EXPECT_EQ(Stack(), "Menu");
    EXPECT_FALSE(Visible("SettingsPanel"));
    Escape();
    EXPECT_EQ(Stack(), "Menu");
}

// Settings opened from the info panel replace it: the stack is "Menu > Settings", without Info in
// between.
TEST_F(PanelsDemoTest, PanelsSwitchAndTheExitPanelGoesBackToTheLobby) {
    Click("Menu/InfoButton");
    Click("InfoPanel/Box/SettingsButton");
    EXPECT_EQ(Stack(), "Menu > Settings");
    EXPECT_FALSE(Visible("InfoPanel"));
    // The open panel covers the lobby's buttons.
    Click("Menu/SettingsButton");
    EXPECT_EQ(Stack(), "Menu > Settings");
    Click("SettingsPanel/Box/CloseButton");
    EXPECT_EQ(Stack(), "Menu");

    Click("Menu/ExitButton");
    // The exit panel is replaced in the same way, so one press of the back key returns to the
    // lobby.
    Click("ExitPanel/Box/InfoButton");
    EXPECT_EQ(Stack(), "Menu > Info");
    Escape();
    Click("Menu/ExitButton");
    Click("ExitPanel/Box/MenuButton");
    EXPECT_EQ(Stack(), "Menu");
    EXPECT_FALSE(Visible("ExitPanel"));
}

}  // namespace
}  // namespace uitest
