/*
 * Coins hold no balance of their own: reading and booking both go straight to PlayerDatabase's
 * statics.
 */
#include "rewards/ItemType.hpp"

#include "app/PlayerDatabase.hpp"

using Project::PlayerData::PlayerDatabase;

int CoinsItem::GetCurrentBalance() const {
    return PlayerDatabase::PlayerCurrencyBalanceCoins();
}

void CoinsItem::IncrementBalance(int times) {
    PlayerDatabase::IncreaseCurrencyBalanceCoins(times);
}
