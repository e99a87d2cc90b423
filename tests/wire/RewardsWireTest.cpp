/*
 * Checks the daily award formats in both directions: the claim as the server reads it, then the
 * ladder and the wheel prize as the client reads them. The second test uses one account and state
 * throughout, so its steps depend on their order.
 */
#ifdef WIRE_HAS_REWARDS
#include <gtest/gtest.h>

#include "engine/core/Json.hpp"
#include "rewards/RewardsRecords.hpp"
#include "server/Daily.hpp"

namespace {

TEST(RewardsWire, TheServerReadsTheClaimTheClientSends) {
    auto claim = server::Daily::ReadClaim(Rewards::WriteAwardForRequest({7}));
    ASSERT_TRUE(claim);
    EXPECT_EQ(claim->awardDay, 7);
}

TEST(RewardsWire, TheClientReadsTheLadderAndThePrizeTheServerWrites) {
    server::Account account;
    account.info.name = "Ann";
    server::DailyState state;
    // The ladder is written after a single sign-in, hence the streak of 1 below.
    server::Daily::SignIn(state, 0);
    auto ladder =
        Rewards::ReadGradualAwardInfo(engine::json::Write(server::Daily::Info(account, state)));
    ASSERT_TRUE(ladder);
    EXPECT_EQ(ladder->winStreak, 1);
    EXPECT_EQ(ladder->user.name, "Ann");
    ASSERT_EQ(ladder->historyAwards.size(), 30u);
    EXPECT_TRUE(ladder->historyAwards[0].awardAvailable);
    EXPECT_EQ(ladder->historyAwards[29].award.wonBonus, 3000);

    auto item = server::Daily::SettleSpin(account, state, 11, 0);
    auto answer =
        Rewards::ReadRewardItemAnswer(engine::json::Write(item), int(wire::kWheelSegments.size()));
    ASSERT_TRUE(answer.record);
    EXPECT_EQ(answer.record->position, 11);
    // The expected amount comes from the shared wheel table, which needs at least 12 segments for
    // index 11.
    EXPECT_EQ(answer.record->amount, wire::kWheelSegments[11].amount);
}

}  // namespace
#endif
