/*
 * Both getters ask ActiveSet first and turn its logged failure into an empty result.
 */
#include "rewards/ItemsFactory.hpp"

#include "engine/core/Log.hpp"

const ItemsFactory::ItemsSet* ItemsFactory::ActiveSet() const {
    // Searched from the back, so with conditions true, true, false the second set wins.
    for (auto it = sets.rbegin(); it != sets.rend(); ++it)
        if (it->activationCondition) return &*it;
    engine::Log::Error(kNoActiveSet);
    return nullptr;
}

std::optional<std::vector<FactoryItem>> ItemsFactory::GetItems(int count) const {
    const auto* set = ActiveSet();
    if (!set) return std::nullopt;
    // count is a minimum, not a limit: 3 asked of 8 returns all 8.
    if (int(set->entries.size()) < count) {
        engine::Log::Error(kTooFew);
        return std::nullopt;
    }
    return set->entries;
}

std::optional<std::vector<FactoryItem>> ItemsFactory::GetAllItems() const {
    const auto* set = ActiveSet();
    if (!set) return std::nullopt;
    return set->entries;
}
