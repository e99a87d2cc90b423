/*
 * Spreads the rewards over time with delayed calls, each of which books one reward and starts its
 * flight.
 */
#include "rewards/AnimationRewards.hpp"

#include "rewards/AnimationSpawner.hpp"
#include "rewards/ItemType.hpp"

void RewardBingo::CollectWithParticles() {
    // Booking comes first because the spawner reads the balance at once and subtracts WonAmount
    // from it to find where the counter starts.
    if (type) type->IncrementBalance(rewardsCount);
    auto* spawner = AnimationSpawner::Instance;
    if (!spawner) return;
    spawner->WonAmount = visualCoinsCount;
    spawner->From = spawnFrom;
    spawner->SpawnItemParticles(type);
}

void AnimationRewards::ClaimRewards() {
    onStartClaim();
    for (size_t i = 0; i < rewards.size(); ++i) {
        Invoke(
            [this, i] {
                // The list may have shrunk since the claim; a missing reward is skipped, but its
                // event is still raised.
                if (i < rewards.size()) rewards[i].CollectWithParticles();
                onClaimedEvent();
            },
            double(i) * delayBetweenParticlesSpawns);
    }
}

void AnimationRewards::SetEventsOnClaimed(std::function<void()> action) {
    onClaimedEvent.Add(std::move(action));
}

void AnimationRewards::SetRewardsCount(int count) {
    for (auto& reward : rewards) reward.rewardsCount = count;
}
