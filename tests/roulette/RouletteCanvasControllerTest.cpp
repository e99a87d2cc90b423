// The table's touch handling: the finger on the table shows the chip, a long
// hold zooms the table in about the finger, lifting drops the chip and zooms
// back out.
#include <gtest/gtest.h>

#include "RouletteFixture.hpp"
#include "engine/ui/Input.hpp"
#include "roulette/RouletteCanvasController.hpp"

namespace roulettetest {
namespace {

using engine::SimulatedInput;
using engine::Vec3;
using Roulette::DibSelecting;

// Plays presses, holds and lifts on single cells through the simulated input and reads the outcome
// from the panel's scale and position and from the chips on the table. SetUp opens the table, adds
// a touch controller if the panel has none and stores the resting position in start. AtRest
// compares with that position, so the tests can tell a finished zoom-out from one still under way.
class TableTouch : public RouletteFixture {
protected:
    void SetUp() override {
        RouletteFixture::SetUp();
        OpenTable();
        auto& panel = UI("Table");
        canvas = panel.GetComponent<RouletteCanvasController>();
        if (!canvas) canvas = &panel.AddComponent<RouletteCanvasController>();
        Step();
        start = panel.transform().position();
    }

    engine::Transform& Panel() { return UI("Table").transform(); }
    float Scale() { return Panel().localScale().x; }
    // The scale must be exactly 1 while the position may be off by less than 0.001, so a zoom-out
    // that merely approaches 1 does not count as rest.
    bool AtRest() { return Scale() == 1 && (Panel().position() - start).Length() < 1e-3f; }

    RouletteCanvasController* canvas = nullptr;
    Vec3 start;
};

TEST_F(TableTouch, HoldZoomsInAboutTheFingerAndLiftingDropsTheChip) {
    ChooseChip(10);
    Step(2);
    auto& cell = UI("Table/Cells/Item8");
    Vec3 finger = cell.transform().position();
    SimulatedInput::Press(cell);
    Step(6);
    EXPECT_TRUE(Cursor().image->enabled());
    EXPECT_EQ(Scale(), 1.f);

    loop->RunFor(0.5);
    EXPECT_GT(Scale(), 1.f);
    EXPECT_FALSE(DibSelecting::active);
    loop->RunFor(1.5);
    EXPECT_NEAR(Scale(), RouletteCanvasController::kZoomedScale, 0.02);
    // The touched point stays under the finger: the panel moved away from it.
    Vec3 shift = Panel().position() - start;
    // A negative product means opposite signs: with the finger to the right of the panel's resting
    // point, the panel has moved left, and likewise for y.
    EXPECT_LT(shift.x * (finger.x - start.x), 0);
    EXPECT_LT(shift.y * (finger.y - start.y), 0);
    EXPECT_TRUE(table->Bets.empty());

    SimulatedInput::Release(cell);
    ASSERT_TRUE(RunUntil([&] { return !table->Bets.empty(); }, 10));
    EXPECT_FALSE(Cursor().image->enabled());
    ASSERT_TRUE(RunUntil([&] { return AtRest(); }, 120));
    EXPECT_TRUE(DibSelecting::active);
    ASSERT_EQ(table->Bets.size(), 1u);
    EXPECT_EQ(player->Bet(), 10);
}

TEST_F(TableTouch, AShortTouchDropsWithoutZooming) {
    ChooseChip(5);
    Step(2);
    auto& cell = UI("Table/Cells/Item20");
    SimulatedInput::Press(cell);
    Step(10);
    SimulatedInput::Release(cell);
    ASSERT_TRUE(RunUntil([&] { return !table->Bets.empty(); }, 10));
    EXPECT_EQ(table->Bets[0]->BetIndexes, std::vector<int>{19});
    EXPECT_TRUE(AtRest());
}

TEST_F(TableTouch, AwayFromTheTableThePanelZoomsBackOut) {
    // With no finger down, the zoom set by hand has to go back without a lift to trigger it.
    Panel().SetLocalScale({1.3f, 1.3f, 1});
    Panel().SetPosition(start + Vec3{-60, 40, 0});
    ASSERT_TRUE(RunUntil([&] { return AtRest(); }, 120));
}

}  // namespace
}  // namespace roulettetest
