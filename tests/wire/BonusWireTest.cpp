/*
 * Passes bonus game bodies between the client's and the server's own code inside one process: the
 * score goes one way, the user record or a refusal the other. A change of format on one side alone
 * fails here.
 */
#ifdef WIRE_HAS_SLOTS
#include <gtest/gtest.h>

#include "app/Records.hpp"
#include "server/Bonus.hpp"
#include "server/Records.hpp"
#include "slots/BonusGameController.hpp"

namespace {

TEST(BonusWire, TheServerReadsTheScoreTheClientPosts) {
    // 2147483647 is the largest 32-bit int, and 0 must still count as a claim.
    for (int score : {0, 7, 600, 2147483647}) {
        std::string problem;
        auto claim = server::Bonus::ReadClaim(BonusGameController::ResultBody(score), &problem);
        ASSERT_TRUE(claim) << problem;
        EXPECT_EQ(*claim, score);
    }
}

TEST(BonusWire, TheClientReadsTheResultAnswerAndTheRefusal) {
    server::UserInfo info;
    info.caloriesBalance = 2120;
    auto result = app::ReadUserInfoAnswer(server::ToJson(info));
    ASSERT_TRUE(result.record);
    EXPECT_EQ(result.record->caloriesBalance, 2120);

    server::Error refusal{"no_open_game", "No bonus game is open for this result.", "No bonus game",
                          409};
    auto read = app::ReadRefusal(server::ToJson(refusal));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->status, 409);
}

}  // namespace
#endif
