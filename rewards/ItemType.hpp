#pragma once
// ItemType: a kind of reward item a flight counts in (an editor asset): its
// pictures, its RewardType, and the balance it books into, which each
// concrete item type defines. CoinsItem books into the device-local coin
// balance of PlayerDatabase (the bingo lobby's coins).
#include <string>

enum class RewardType { Coins, Booster, Multi, Chest, SpecialDaily };

class ItemType {
public:
    virtual ~ItemType() = default;

    std::string itemSprite;
    std::string icon;
    RewardType type = RewardType::Coins;

    virtual int GetCurrentBalance() const = 0;
    virtual void IncrementBalance(int times) = 0;
};

class CoinsItem : public ItemType {
public:
    CoinsItem() { type = RewardType::Coins; }

    int GetCurrentBalance() const override;
    void IncrementBalance(int times) override;
};
