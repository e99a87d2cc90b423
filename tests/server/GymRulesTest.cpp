// The gym's rules on plain records: what a buy takes and refuses, one training
// at a time, and what a finish burns.
#include <gtest/gtest.h>

#include <climits>

#include "server/Gym.hpp"

namespace server {
namespace {

// Sets only what the gym's rules read from an account; a test that needs an earlier burned total
// sets it itself.
Account Player(int coins, int kcal, int level) {
    Account account;
    account.info.balance = coins;
    account.info.caloriesBalance = kcal;
    account.info.level = level;
    return account;
}

TEST(GymRules, ABuyTakesExactlyThePriceOrNothing) {
    Gym gym;
    const Equipment& bike = gym.Catalogue()[1];
    struct Case {
        int coins;
        int level;
        GymRefusal refusal;
    };
    // Each refusal lies one step from the limit: one coin short at the right level, then one level
    // short with ten times the price, so that money cannot be the cause.
    const Case cases[] = {
        {bike.price, bike.level, GymRefusal::None},
        {bike.price - 1, bike.level, GymRefusal::NotEnoughMoney},
        {bike.price * 10, bike.level - 1, GymRefusal::LevelTooLow},
    };
    for (const auto& c : cases) {
        GymState state;
        Account account = Player(c.coins, 0, c.level);
        auto verdict = gym.Buy(state, account, bike.name);
        EXPECT_EQ(verdict.refusal, c.refusal) << c.coins << " " << c.level;
        bool sold = c.refusal == GymRefusal::None;
        EXPECT_EQ(account.info.balance, sold ? c.coins - bike.price : c.coins);
        EXPECT_EQ(state.owned.size(), sold ? 1u : 0u);
        // The message is empty exactly when the piece was sold.
        EXPECT_EQ(verdict.message.empty(), sold);
    }
    EXPECT_EQ(Gym::RefusalText(GymRefusal::LevelTooLow, &bike), "Available at level 2");
}

TEST(GymRules, OneTrainingAtATimeAndTheRunningOneKeepsItsStart) {
    Gym gym;
    // Owned pieces, the running one (empty for none) and its start time.
    GymState state{{"treadmill", "bike"}, "", 0};
    EXPECT_TRUE(gym.Start(state, "treadmill", 1000));
    EXPECT_EQ(gym.Start(state, "bike", 2000).refusal, GymRefusal::OtherTraining);
    EXPECT_TRUE(gym.Start(state, "treadmill", 5000));
    EXPECT_EQ(state.startedAtMs, 1000);
    // 4000 - 1000 gives 3000. A clock set back before the start gives 0 instead of -1000, and a
    // span beyond int stops at INT_MAX.
    EXPECT_EQ(gym.Elapsed(state, 4000), 3000);
    EXPECT_EQ(gym.Elapsed(state, 0), 0);
    EXPECT_EQ(gym.Elapsed(state, int64_t(INT_MAX) * 4), INT_MAX);
    // The treadmill still runs, so this also shows that ownership is checked before the running
    // training.
    EXPECT_EQ(gym.Start(state, "rowing", 1).refusal, GymRefusal::NotOwned);
}

TEST(GymRules, AStateNamingAPieceNoLongerSoldTrainsNothing) {
    Gym gym;
    // The state both owns and trains a piece the catalogue lacks. It is left out of the answer,
    // burns nothing however long it ran, and does not block a later start.
    GymState state{{"treadmill", "gone"}, "gone", 0};
    auto shown = gym.StateOf(state, {});
    EXPECT_FALSE(shown.training);
    EXPECT_FALSE(shown.currentEquipment);
    EXPECT_EQ(shown.equipments.size(), 1u);
    Account account = Player(0, 500, 1);
    EXPECT_EQ(gym.Finish(state, account, 10'000'000).burnedCalories, 0);
    EXPECT_EQ(account.info.caloriesBalance, 500);
    EXPECT_TRUE(gym.Start(state, "treadmill", 0));
}

TEST(GymRules, BurnedCaloriesAddUpWithoutOverflow) {
    Gym gym;
    GymState state{{"treadmill"}, "treadmill", 0};
    Account account = Player(0, 100, 1);
    // Adding the burn here would pass INT_MAX, so the total must stop there. The balance likewise
    // stops at 0, while the answer still reports the full burn.
    account.info.burnedCalories = INT_MAX - 1;
    auto answer = gym.Finish(state, account, 60'000);
    EXPECT_EQ(answer.burnedCalories, gym.Catalogue()[0].burnCalories);
    EXPECT_EQ(account.info.caloriesBalance, 0);
    EXPECT_EQ(account.info.burnedCalories, INT_MAX);
    EXPECT_TRUE(state.training.empty());
}

}  // namespace
}  // namespace server
