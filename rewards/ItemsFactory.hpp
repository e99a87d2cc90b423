#pragma once
// ItemsFactory: sets of reward items (an editor asset); the last set whose
// activationCondition holds is the active one. GetItems(count) and
// GetAllItems() return its whole entries list; with no active set, or fewer
// entries than asked for, they log why and return nothing. No screen draws
// from it yet.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

class ItemType;

struct FactoryItem {
    std::string sprite;
    ItemType* itemType = nullptr;
    engine::Color color = engine::Color::White();
    int rewardsCount = 0;
    float dropRate = 0;
    bool showLabelInWheelSpin = false;
    bool sectorEnabled = true;
};

class ItemsFactory {
public:
    static constexpr const char* kNoActiveSet = "Could not find active items set";
    static constexpr const char* kTooFew =
        "Active items set does not contain required ammount of items";

    struct ItemsSet {
        bool activationCondition = false;
        std::vector<FactoryItem> entries;
    };

    std::vector<ItemsSet> sets;

    std::optional<std::vector<FactoryItem>> GetItems(int count) const;
    std::optional<std::vector<FactoryItem>> GetAllItems() const;

private:
    const ItemsSet* ActiveSet() const;
};
