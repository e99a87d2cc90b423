// A spin through the screen against the reference server: a guest signs in,
// opens the slot machine from the hub and spins; the reels show the field the
// server drew and the labels its balances.
#ifdef CASINO_HAS_SERVER
#include <memory>

#include "SlotsFixture.hpp"
#include "app/MainScreenScene.hpp"
#include "server/GameServer.hpp"
#include "slots/SlotItemImageController.hpp"

namespace slotstest {
namespace {

// One real spin is played end to end, with the reference server running inside the test. The
// server's answer, as kept by the slot API object, is the yardstick: the reels, balances and
// calories are compared with it or with sums taken from it. No particular field is expected, only
// agreement between answer and screen.
class SlotOnTheServer : public SlotsFixture {
protected:
    void SetUp() override {
        SlotsFixture::SetUp();
        server::ServerConfig config;
        // The database lives in memory, so each test starts with no accounts and leaves no file
        // behind.
        config.dbPath = ":memory:";
        config.logRequests = false;
        config.seed = 2;
        reference = std::make_unique<server::GameServer>(config);
        std::string error;
        ASSERT_TRUE(reference->Start(&error)) << error;
    }
    void TearDown() override {
        // The client side is torn down first, while the server it talks to still exists.
        SlotsFixture::TearDown();
        reference.reset();
    }
    std::unique_ptr<server::GameServer> reference;
};

TEST_F(SlotOnTheServer, TheReelsShowTheDrawnFieldAndTheLabelsTheBalances) {
    Start(reference->BaseUrl());
    engine::SceneManager::Register(app::kMainScreen, app::BuildMainScreenScene);
    SlotMachine::RegisterCasinoScene(false);
    ClickLogin();
    ASSERT_TRUE(RunUntil([] { return Opened("MainScreen"); }));
    Click(Find("MainCanvas/Games/SlotMachineBttn"));
    ASSERT_TRUE(RunUntil([] { return Opened("CasinoScreen") && RollReady(); }));
    EXPECT_EQ(Text("Balance/Coins"), "1000");
    Click(UI("Bet/MoreBttn"));
    EXPECT_EQ(Text("Bet/BetLabel"), "10");
    Spin();
    ASSERT_TRUE(RunUntil([] { return SlotMachineAPI::instance->gameData.has_value(); }, 300));
    ASSERT_TRUE(RunUntilSettled());
    const auto& answer = *SlotMachineAPI::instance->gameData;
    auto& registry = *SlotMachine::SlotItemImageController::instance;
    // Field rows count from 0 but the visible cells from 1, so row 0 of the answer is compared
    // with cell 1 of the reel.
    for (int reel = 0; reel < 5; ++reel)
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(CellSprite(reel, row + 1),
                      registry.SpriteOf(
                          SlotMachine::Cell(SlotMachine::RowOf(answer.gameField, row), reel)))
                << reel << "/" << row;
    int won = 0;
    // The guest starts without calories, so the new calorie balance must equal the sum of the line
    // wins, or 0 when no line won.
    for (const auto& line : answer.combinations) won += line.wonAmount;
    EXPECT_EQ(answer.userInfo.balance, 990);
    EXPECT_EQ(answer.userInfo.caloriesBalance, won);
    EXPECT_EQ(Text("Balance/Coins"), "990");
    EXPECT_EQ(Text("Balance/Kcal"), std::to_string(won));
    EXPECT_EQ(Text("Level/LevelLabel"), "1");
}

}  // namespace
}  // namespace slotstest
#endif
