#pragma once
// RewardBingo and AnimationRewards: bingo's rewards and their flights. A
// reward books its count into its item type first, then flies the shown
// count through the AnimationSpawner from its own start area. ClaimRewards
// collects reward i after i × delayBetweenParticlesSpawns seconds and raises
// onClaimedEvent after each.
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace engine {
class RectTransform;
}

class ItemType;

struct RewardBingo {
    ItemType* type = nullptr;
    int rewardsCount = 0;
    int visualCoinsCount = 0;
    engine::RectTransform* spawnFrom = nullptr;

    void CollectWithParticles();
};

class AnimationRewards : public engine::Component {
public:
    std::vector<RewardBingo> rewards;
    float delayBetweenParticlesSpawns = 0;
    engine::Event<> onStartClaim;
    engine::Event<> onClaimedEvent;

    void ClaimRewards();
    void SetEventsOnClaimed(std::function<void()> action);
    std::vector<RewardBingo>& GetRewards() { return rewards; }
    void SetRewardsCount(int count);
};
