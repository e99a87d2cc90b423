// Chips on the table: what they cover, where they sit, what they cost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RouletteFixture.hpp"
#include "app/MusicController.hpp"
#include "engine/audio/AudioBackend.hpp"
#include "engine/testing/LogCapture.hpp"
#include "roulette/BetTextController.hpp"
#include "roulette/RouletteItems.hpp"

using engine::Vec3;

namespace roulettetest {
namespace {

// Checks on the offline table, which starts with a balance of 100, which numbers a chip covers,
// where it comes to sit and what it costs. Bets opens the table before its tests run; they place
// chips through the fixture's cursor helpers and then compare the table's bets, the stake labels
// and the player's balance and stake. Numbers appear here as indexes, one less than the number on
// the cell, with -1 for zero. Range builds evenly spaced lists of them, such as 0, 3, 6 and so on
// for a column.
std::vector<int> Range(int from, int step, int count) {
    std::vector<int> out;
    for (int k = 0; k < count; ++k) out.push_back(from + step * k);
    return out;
}

class Bets : public RouletteFixture {
protected:
    void SetUp() override {
        RouletteFixture::SetUp();
        OpenTable();
    }
};

TEST_F(Bets, FieldsCoverTheirNumbers) {
    struct Case {
        std::string path;
        std::vector<int> indexes;
    };
    // Both lists come from table->Colors, so comparing the fields with them would also pass for an
    // uneven split; the count of 18 reds further down rules that out.
    std::vector<int> reds, blacks;
    for (int k = 0; k < 36; ++k)
        (table->Colors[k] == RouletteController::Red ? reds : blacks).push_back(k);
    // Vectors compare in order, and this field returns its indexes from 35 down to 18.
    std::vector<int> high;
    for (int k = 35; k >= 18; --k) high.push_back(k);
    const Case cases[] = {
        {"Table/Cells/Item1", {0}},
        {"Table/Cells/Item36", {35}},
        {"Table/Zero", {-1, -1, -1}},
        {"Table/Cells/Item3/Street", {0, 1, 2}},
        {"Table/Cells/Item36/Street", {33, 34, 35}},
        {"Table/Column1", Range(0, 3, 12)},
        {"Table/Column3", Range(2, 3, 12)},
        {"Table/Dozen2", Range(12, 1, 12)},
        {"Table/Odd", Range(0, 2, 18)},
        {"Table/Even", Range(1, 2, 18)},
        {"Table/Low", Range(0, 1, 18)},
        {"Table/High", high},
        {"Table/Red", reds},
        {"Table/Black", blacks},
    };
    for (const auto& c : cases) {
        auto* field = UI(c.path).GetComponent<Roulette::IReturn>();
        ASSERT_NE(field, nullptr) << c.path;
        EXPECT_EQ(field->ReturnIndex(), c.indexes) << c.path;
    }
    EXPECT_EQ(reds.size(), 18u);
    EXPECT_FALSE(UI("Table/Cells/Item2/Street").activeSelf());
    EXPECT_EQ(table->rouletteItems.size(), 36u);
    EXPECT_EQ(table->rouletteItems[4]->numberLabel->text, "5");
}

TEST_F(Bets, ChipCoversTheFieldsItOverlapsAndSnapsToTheLargest) {
    struct Case {
        const char* name;
        Vec3 drop;
        std::vector<int> indexes;
        Vec3 sits;
    };
    Vec3 one = At("Table/Cells/Item1"), two = At("Table/Cells/Item2");
    Vec3 cell34 = At("Table/Cells/Item34"), column = At("Table/Column1");
    Vec3 zero = At("Table/Zero");
    // Cell 34 has index 33, which the column 0, 3, ... 33 already holds, so the chip covers 12
    // indexes and not 13.
    std::vector<int> columnAndCell = Range(0, 3, 12);
    const Case cases[] = {
        {"split on the border of 1 and 2", Mid(one, two), {0, 1}, Mid(one, two)},
        {"column and its last cell", Mid(cell34, column), columnAndCell, column},
        {"zero alone", {zero.x + 60, zero.y + 5, 0}, {-1}, zero},
        {"a single number", one, {0}, one},
    };
    int balance = player->Balance();
    for (const auto& c : cases) {
        Place(1, c.drop);
        RouletteBet* chip = LastChip();
        ASSERT_NE(chip, nullptr) << c.name;
        EXPECT_EQ(chip->BetIndexes, c.indexes) << c.name;
        EXPECT_NEAR(chip->transform().position().x, c.sits.x, 0.01) << c.name;
        EXPECT_NEAR(chip->transform().position().y, c.sits.y, 0.01) << c.name;
        EXPECT_TRUE(chip->image->enabled()) << c.name;
        EXPECT_FALSE(chip->betCollider->enabled()) << c.name;
        EXPECT_EQ(player->Balance(), --balance) << c.name;
    }
    EXPECT_EQ(player->Bet(), 4);
    EXPECT_EQ(Label("Balance"), std::to_string(balance));
    EXPECT_EQ(Label("Bet"), "4");
}

TEST_F(Bets, CornerCoversFourNumbersAtTheirCentre) {
    Vec3 a = At("Table/Cells/Item1"), d = At("Table/Cells/Item5");
    // Numbers run three to a row, so the point midway between 1 and 5 is the corner shared by 1,
    // 2, 4 and 5.
    Place(10, Mid(a, d));
    ASSERT_NE(LastChip(), nullptr);
    EXPECT_EQ(LastChip()->BetIndexes, (std::vector<int>{0, 1, 3, 4}));
    EXPECT_NEAR(LastChip()->transform().position().x, Mid(a, d).x, 0.01);
}

TEST_F(Bets, ChipOutsideEveryFieldIsDroppedAndCostsNothing) {
    engine::testing::LogCapture log;
    ChooseChip(5);
    MoveCursor(At("Table/Cells/Item1"));
    // CanMakeBet was set over cell 1 and no frame runs between the move below and the drop, so the
    // drop begins with the flag still set over the tray.
    ASSERT_TRUE(Cursor().CanMakeBet);
    // The finger left the fields faster than the physics noticed.
    Cursor().transform().SetPosition(At("WinTray"));
    Drop();
    EXPECT_TRUE(log.Contains("Bad Position"));
    EXPECT_TRUE(table->Bets.empty());
    EXPECT_EQ(UI("Table/Bets").transform().childCount(), 0);
    EXPECT_EQ(player->Balance(), 100);
    EXPECT_FALSE(Cursor().image->enabled());
}

TEST_F(Bets, OffTheFieldsTheCursorPlacesNothing) {
    // Here frames pass with the finger over the tray, so the cursor itself learns that it may not
    // bet, unlike in the drop above.
    Place(5, At("WinTray"));
    EXPECT_FALSE(Cursor().CanMakeBet);
    EXPECT_TRUE(table->Bets.empty());
    EXPECT_EQ(player->Balance(), 100);
}

TEST_F(Bets, NotEnoughMoneyShowsThePopupAndChargesNothing) {
    // A stake equal to the balance is accepted; from 0 even a chip of 5 is refused.
    Place(100, At("Table/Cells/Item7"));
    ASSERT_EQ(player->Balance(), 0);
    Place(5, At("Table/Cells/Item8"));
    EXPECT_TRUE(PopupOpen());
    EXPECT_EQ(PopupText(), "Not enough money");
    EXPECT_EQ(table->Bets.size(), 1u);
    EXPECT_EQ(player->Balance(), 0);
    EXPECT_EQ(player->Bet(), 100);
    Step(2);
    EXPECT_EQ(UI("Table/Bets").transform().childCount(), 1);

    // While the popup shows, the cursor places nothing.
    Touch(At("Table/Cells/Item9"));
    EXPECT_FALSE(Cursor().CanMakeBet);
}

TEST_F(Bets, StakeLabelsJoinChipsOfOneSpot) {
    auto& audio = engine::Audio::Use<engine::RecordingBackend>();
    const std::string chipSound = app::MusicController::instance->SetChips->name();
    const std::string pressSound = app::MusicController::instance->btnPress->name();
    Vec3 spot = At("Table/Cells/Item10");
    Place(5, spot);
    Place(10, spot);
    Place(1, At("Table/Cells/Item20"));
    // Three chips give two labels: the 5 and the 10 on one spot share a label of 15.
    ASSERT_EQ(table->BetsText.size(), 2u);
    EXPECT_EQ(table->BetsText[0]->Amount(), 15);
    EXPECT_EQ(table->BetsText[0]->betText->text, "15");
    EXPECT_NEAR(table->BetsText[0]->transform().position().y, spot.y - 5, 0.01);
    EXPECT_EQ(audio.Count(engine::AudioEvent::Kind::OneShot, chipSound), 3);
    // Clicks on the chip buttons may have been counted already, so the undo is measured as a
    // difference from here.
    int presses = audio.Count(engine::AudioEvent::Kind::OneShot, pressSound);

    // The last chip goes first: the 1 on number 20 takes its label with it and lifts the balance
    // from 84 to 85, then the 10 comes off the shared spot and leaves 5.
    Click(UI("UndoButton"));
    EXPECT_EQ(table->BetsText.size(), 1u);
    EXPECT_EQ(player->Balance(), 85);
    EXPECT_EQ(audio.Count(engine::AudioEvent::Kind::OneShot, pressSound), presses + 1);
    Click(UI("UndoButton"));
    EXPECT_EQ(table->BetsText[0]->Amount(), 5);
    Click(UI("ResetButton"));
    EXPECT_TRUE(table->Bets.empty());
    EXPECT_TRUE(table->BetsText.empty());
    EXPECT_EQ(player->Balance(), 100);
    EXPECT_EQ(player->Bet(), 0);
    Step();
    EXPECT_EQ(UI("Table/Bets").transform().childCount(), 0);
}

TEST(StakeLabel, ThousandsCarryTheSuffix) {
    using Roulette::BetTextController;
    // From 10000 on the amount is shown in thousands with one decimal, cut and not rounded: 12599
    // gives 12.5K. A decimal of 0 is dropped, so 10050 gives 10K.
    const std::pair<int, const char*> cases[] = {
        {0, "0"},         {9999, "9999"},   {10000, "10K"},   {10050, "10K"},
        {12500, "12.5K"}, {12599, "12.5K"}, {250000, "250K"}, {1234567, "1234.5K"},
    };
    for (auto [amount, text] : cases) EXPECT_EQ(BetTextController::Format(amount), text) << amount;
}

TEST_F(Bets, TheFingerLightsTheLargestFieldUnderIt) {
    ChooseChip(1);
    // Cell 34 and the column both lie under this point; the column wins with 12 numbers, so number
    // 1 lights up at half alpha and number 2, outside it, stays dark.
    Touch(Mid(At("Table/Cells/Item34"), At("Table/Column1")));
    EXPECT_TRUE(Cursor().image->enabled());
    ASSERT_TRUE(table->HighLightingArray.has_value());
    EXPECT_EQ(table->HighLightingArray->size(), 12u);
    EXPECT_FLOAT_EQ(table->rouletteItems[0]->Light->color.a, 0.5f);
    EXPECT_FLOAT_EQ(table->rouletteItems[1]->Light->color.a, 0.f);

    Touch(At("Table/Zero"));
    EXPECT_EQ(table->ZeroItem->Light->color, engine::Color::White());
    EXPECT_FLOAT_EQ(table->rouletteItems[0]->Light->color.a, 0.f);

    Touch(At("WinTray"));
    EXPECT_FALSE(table->HighLightingArray.has_value());
    EXPECT_EQ(table->ZeroItem->Light->color.a, 0.f);
    Lift(At("WinTray"));
    EXPECT_TRUE(table->Bets.empty());
}

}  // namespace
}  // namespace roulettetest
