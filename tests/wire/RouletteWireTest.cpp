/*
 * Sends a bet body from the client's writer to the server's reader, and a spin result the other
 * way, comparing the fields that come out with those put in.
 */
#ifdef WIRE_HAS_ROULETTE
#include <gtest/gtest.h>

#include "roulette/RouletteRecords.hpp"
#include "server/Records.hpp"

namespace {

TEST(RouletteWire, TheServerReadsTheBetsTheClientPosts) {
    // Two bets: 10 on the numbers 1, 2 and 3 together, and 5 on 0 alone.
    RequestRouletteBody body{{{{1, 2, 3}, 10}, {{0}, 5}}};
    std::string problem;
    auto read = server::ReadRouletteBody(Roulette::WriteRequestRouletteBody(body), &problem);
    ASSERT_TRUE(read) << problem;
    ASSERT_EQ(read->bets.size(), 2u);
    EXPECT_EQ(read->bets[0].numbers, (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(read->bets[0].bet, 10);
    EXPECT_EQ(read->bets[1].numbers, (std::vector<int64_t>{0}));
}

TEST(RouletteWire, TheClientPlaysTheSpinTheServerAnswers) {
    // The numbers all differ, so a value read into the wrong field cannot pass unnoticed.
    server::RouletteSpinResponse written{17, 360, {"Ann", "Lee", 1400, 3, 20}};
    auto answer = Roulette::ReadSpinAnswer(server::ToJson(written));
    ASSERT_FALSE(answer.refusal);
    ASSERT_TRUE(answer.record);
    EXPECT_EQ(answer.record->winningNumber, 17);
    EXPECT_EQ(answer.record->wonAmount, 360);
    EXPECT_EQ(answer.record->userDto.rouletteBalance, 1400);
    EXPECT_EQ(answer.record->userDto.familyName, "Lee");
}

}  // namespace
#endif
