// The daily rewards in the hub against the reference server: a new guest's
// ladder opens by itself with day 1 due and pays 100; then the wheel pays the
// server's prize and its button counts down from the spin.
#ifdef CASINO_HAS_SERVER
#include "RewardsFixture.hpp"
#include "server/GameServer.hpp"

namespace rewardstest {
namespace {

// One test plays a new guest's first rewards through the screen, against a server that keeps its
// data in memory. SetUp starts the server, opens the app on its address and logs in, so the test
// begins in the hub. The helpers take paths below MainCanvas. Each step builds on the balance
// before it: 1000 at first, 1100 after the ladder, then 1100 plus the prize.
class RewardsOnServer : public apptest::MainScreenFixture {
protected:
    void SetUp() override {
        MainScreenFixture::SetUp();
        server::ServerConfig config;
        config.dbPath = ":memory:";
        config.logRequests = false;
        // A fixed seed keeps the server's random choices the same from run to run.
        config.seed = 11;
        gameServer = std::make_unique<server::GameServer>(config);
        ASSERT_TRUE(gameServer->Start());
        StartApp(gameServer->BaseUrl());
        RegisterRewardsScenes();
        ClickLogin();
        ASSERT_TRUE(RunUntil([] { return Opened(app::kMainScreen); }));
        Step();
    }
    void TearDown() override {
        MainScreenFixture::TearDown();
        gameServer.reset();
    }
    // An object that cannot be found counts as not visible, so a wait can begin before the panel
    // exists.
    static bool Visible(const std::string& path) {
        auto* object = engine::GameObject::Find("MainCanvas/" + path);
        return object && object->activeInHierarchy();
    }
    static std::string Label(const std::string& path) { return TextAt("MainCanvas/" + path); }
    void Tap(const std::string& path) { Click(Find("MainCanvas/" + path)); }

    std::unique_ptr<server::GameServer> gameServer;
};

TEST_F(RewardsOnServer, TheLadderThenTheWheelPayIntoTheBalance) {
    ASSERT_TRUE(RunUntil([] { return Visible("GradualAwardPanel"); }));
    EXPECT_EQ(Label("TopBar/Score"), "1000");
    Tap("GradualAwardPanel/Box/Scroll/Viewport/Content/GradualAward");
    ASSERT_TRUE(RunUntil([] { return Visible("GradualAwardPanel/RewardScreen"); }));
    EXPECT_EQ(Label("GradualAwardPanel/RewardScreen/Box/WinMoneySum"), "100");
    Tap("GradualAwardPanel/RewardScreen/Box/CollectButton");
    ASSERT_TRUE(RunUntil([] { return Label("TopBar/Score") == "1100"; }));
    EXPECT_FALSE(Visible("GradualAwardPanel"));

    Tap("DailyRewards/DailySpinButton");
    Tap("FortunePanel/WheelBox/SpinButton");
    // The higher limit leaves room for the wheel to turn before the prize window opens.
    ASSERT_TRUE(loop->RunUntil([] { return Visible("FortunePanel/RewardWindow"); }, 6000));
    // The prize is the server's choice, so it is read from the window and the later sums are built
    // on it.
    int prize = std::stoi(Label("FortunePanel/RewardWindow/RewardLabel"));
    EXPECT_GE(prize, 100);
    Tap("FortunePanel/RewardWindow/CollectButton");
    ASSERT_TRUE(RunUntil([&] { return Label("TopBar/Score") == std::to_string(1100 + prize); }));
    // More frames let late updates arrive, so the balance is checked once it has settled.
    Step(60);
    EXPECT_EQ(Worker().GetUserInfo().balance, 1100 + prize);
    EXPECT_FALSE(Worker().GetUserInfo().dailySpinAvailable);
    EXPECT_FALSE(Visible("FortunePanel"));
    EXPECT_FALSE(Find("MainCanvas/DailyRewards/DailySpinButton")
                     .GetComponent<engine::Button>()
                     ->interactable);
    // Just after a spin a little under 24 hours remain. Matching the start alone leaves the
    // seconds free to run.
    ASSERT_TRUE(RunUntil([] {
        return Label("DailyRewards/DailySpinButton/Countdown/TimeToSpin").rfind("23:59:", 0) == 0;
    }));
}

}  // namespace
}  // namespace rewardstest
#endif
