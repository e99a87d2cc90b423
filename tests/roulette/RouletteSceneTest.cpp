// The roulette screen as a whole: its buttons and panels, the balance it
// starts from, and the way back to the hub.
#include <gtest/gtest.h>

#include <string>

#include "RouletteFixture.hpp"
#include "roulette/RouletteApi.hpp"

namespace roulettetest {
namespace {

// Opens the roulette screen and checks it from outside: buttons found by path, the cursor and
// panels that follow clicks, the balance shown at the start, and what is reset on leaving. Most
// tests use OpenTable, which loads the screen offline with a balance of 100; the online one loads
// the scene itself so that it can set the user record first. The last two call the table and the
// player directly to check their sums while chips are on the table.
class Screen : public RouletteFixture {};

TEST_F(Screen, EveryButtonIsReachableByPath) {
    OpenTable();
    for (const char* path :
         {"BackButton", "OptionsButton", "PayTableButton", "UndoButton", "RebetButton",
          "ResetButton", "SpinButton", "Chips/Chip1", "Chips/Chip5", "Chips/Chip10", "Chips/Chip50",
          "Chips/Chip100", "RebetScreen/RebetAgainButton", "RebetScreen/CloseButton",
          "PayTable/Box/CloseButton", "Options/Box/CloseButton"}) {
        auto* object = engine::GameObject::Find(std::string(kCanvas) + path);
        ASSERT_NE(object, nullptr) << path;
        EXPECT_NE(object->GetComponent<engine::Button>(), nullptr) << path;
    }
    EXPECT_EQ(Label("Balance"), "100");
    EXPECT_EQ(Label("Score"), "0");
}

TEST_F(Screen, ChoosingAChipMovesTheArrowAndReplacesTheCursor) {
    OpenTable();
    ChooseChip(5);
    auto* first = Roulette::DibController::current;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->amount, 5);
    EXPECT_FALSE(first->image->enabled());
    EXPECT_NEAR(At("Arrow").x, At("Chips/Chip5").x, 0.01);
    // The reference turns false once the old cursor is destroyed, which the raw pointer first
    // cannot show.
    engine::Ref<Roulette::DibController> old(first);
    ChooseChip(50);
    Step();
    EXPECT_FALSE(old);
    EXPECT_EQ(Cursor().amount, 50);
    EXPECT_NEAR(At("Arrow").x, At("Chips/Chip50").x, 0.01);
}

TEST_F(Screen, OpenPanelsKeepChipsOffTheTable) {
    OpenTable();
    ChooseChip(10);
    Click(UI("PayTableButton"));
    EXPECT_TRUE(UI("PayTable").activeSelf());
    EXPECT_FALSE(Cursor().collider->enabled());
    Click(UI("PayTable/Box/CloseButton"));
    EXPECT_FALSE(UI("PayTable").activeSelf());
    EXPECT_TRUE(Cursor().collider->enabled());

    Click(UI("OptionsButton"));
    EXPECT_TRUE(UI("Options").activeSelf());
    EXPECT_FALSE(Cursor().collider->enabled());
    Click(UI("Options/Box/CloseButton"));
    EXPECT_TRUE(Cursor().collider->enabled());
    // Placing a chip after both panels are closed shows that the cursor works again, not just that
    // its collider is on.
    Place(10, At("Table/Cells/Item12"));
    EXPECT_EQ(table->Bets.size(), 1u);
}

TEST_F(Screen, OnlineTheBalanceIsTheUserRecords) {
    Start("http://127.0.0.1:9", false);
    app::UserInfo record;
    record.name = "Ann";
    record.balance = 730;
    // The record is set before the scene loads, so the first balance shown can come from it.
    Worker().SetUserInfo(record);
    Roulette::RegisterRouletteScene(false);
    engine::SceneManager::LoadSceneAsync("RouletteScreen");
    Step(3);
    EXPECT_EQ(Label("Balance"), "730");
    EXPECT_FALSE(RouletteEvents::Offline());
}

TEST_F(Screen, BackOpensTheMainScreen) {
    OpenTable();
    Click(UI("BackButton"));
    EXPECT_TRUE(RunUntil([] { return SceneOpen("MainScreen") && !SceneOpen("RouletteScreen"); }));
    // Both pointers are static and outlive the screen, so they have to be reset for code that
    // tests them after it is gone.
    EXPECT_EQ(Roulette::DibController::current, nullptr);
    EXPECT_EQ(RouletteEvents::instance, nullptr);
}

TEST_F(Screen, ReChargingTheTable) {
    OpenTable();
    Place(10, At("Table/Cells/Item1"));
    Place(10, At("Table/Cells/Item2"));
    ASSERT_EQ(player->Balance(), 80);
    // Charges the two chips on the table once more, 80 - 20 = 60, and leaves them in place.
    table->RecalculateBets();
    EXPECT_EQ(player->Balance(), 60);
    EXPECT_EQ(table->Bets.size(), 2u);

    // Not covered any more: the chips leave unpaid, nothing is refunded.
    player->SetBalance(15);
    table->RecalculateBets();
    Step();
    EXPECT_TRUE(table->Bets.empty());
    EXPECT_TRUE(table->BetsText.empty());
    EXPECT_EQ(player->Balance(), 15);
    EXPECT_EQ(player->Bet(), 0);
    EXPECT_EQ(UI("Table/Bets").transform().childCount(), 0);
}

TEST_F(Screen, LevelUpMoneyJoinsTheLastAnswer) {
    OpenTable();
    auto* api = Roulette::RouletteApi::instance;
    ASSERT_NE(api, nullptr);
    api->response.userDto.rouletteBalance = 240;
    Place(10, At("Table/Cells/Item1"));
    player->LvlUpAddMoney(300);
    EXPECT_EQ(api->response.userDto.rouletteBalance, 540);
    // The answer's 240 + 300 = 540 less the 10 on the table gives 530; the 90 held before plays no
    // part.
    EXPECT_EQ(player->Balance(), 530);
    EXPECT_EQ(player->LastWin(), 0);
}

}  // namespace
}  // namespace roulettetest
