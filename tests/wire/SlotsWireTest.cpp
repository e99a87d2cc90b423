/*
 * Takes the client's bet to the server's reader and the server's spin result and pay table to the
 * client's readers. The spin is settled by the real server code on a fixed window, so the amounts
 * checked are computed ones, while names and rows are compared with the server's own result.
 */
#ifdef WIRE_HAS_SLOTS
#include <gtest/gtest.h>

#include "server/Slots.hpp"
#include "slots/SlotRecords.hpp"

namespace {

TEST(SlotsWire, TheServerReadsTheBetTheClientPosts) {
    std::string problem;
    auto bet = server::Slots::ReadBet(SlotMachine::WriteBet({25}), &problem);
    ASSERT_TRUE(bet) << problem;
    EXPECT_EQ(*bet, 25);
}

TEST(SlotsWire, TheClientPlaysTheSpinTheServerAnswers) {
    server::Account account;
    account.info.name = "Ann";
    account.info.balance = 100;
    account.info.level = 1;
    server::SlotState state;
    server::SlotWindow window{};
    // The three rows are alike, which makes the outcome fixed. The first winning line is expected
    // to have three items ending in column THREE, so Rare1 has to count together with the two Rare
    // symbols, and Uncommon ends the run.
    for (auto& row : window)
        row = {server::SlotSymbol::Rare1, server::SlotSymbol::Rare, server::SlotSymbol::Rare,
               server::SlotSymbol::Uncommon, server::SlotSymbol::Epic};
    server::SlotCheck check;
    check.bet = 10;
    check.payBet = 10;
    auto written = server::Slots::Settle(account, state, check, window, {});
    auto answer = SlotMachine::ReadGameDataAnswer(server::Slots::ToJson(written));
    ASSERT_FALSE(answer.refusal);
    ASSERT_TRUE(answer.record);
    EXPECT_EQ(answer.record->gameField.TOP.ONE.name, "ITEM_RARE_1");
    EXPECT_EQ(answer.record->gameField.BOTTOM.FIVE.type, "EPIC");
    ASSERT_EQ(answer.record->combinations.size(), written.combinations.size());
    // Guards the indexing below: equal sizes would also hold if both lists were empty.
    ASSERT_FALSE(answer.record->combinations.empty());
    const auto& line = answer.record->combinations[0];
    EXPECT_EQ(line.combinationName, written.combinations[0].combinationName);
    EXPECT_EQ(line.wonAmount, 60);
    ASSERT_EQ(line.items.size(), 3u);
    EXPECT_EQ(line.items[0].row, written.combinations[0].items[0].row);
    EXPECT_EQ(line.items[2].column, "THREE");
    // 100 less the bet of 10 is 90, so the winnings are not added to this balance.
    EXPECT_EQ(answer.record->userInfo.balance, 90);
    EXPECT_EQ(answer.record->userInfo.lastBet, 10);
}

TEST(SlotsWire, TheClientShowsThePayTableTheServerWrites) {
    auto answer =
        SlotMachine::ReadAmountsAnswer(server::Slots::ToJson(server::Slots::AmountsAt(10, {})));
    ASSERT_TRUE(answer.record);
    ASSERT_EQ(answer.record->EPIC.size(), 3u);
    // Index 1 is the middle of three entries, so this checks their order as well as their content.
    EXPECT_EQ(answer.record->EPIC[1].count, "FOUR");
    EXPECT_EQ(answer.record->EPIC[1].freeSpins, 5);
    EXPECT_EQ(answer.record->COMMON[0].wonAmount, 14);
}

}  // namespace
#endif
