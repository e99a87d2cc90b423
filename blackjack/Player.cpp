/*
 * Sets the opening cash, floored at 0, and moves bets out of it whole, so a refused amount leaves
 * cash and bet unchanged.
 */
#include "blackjack/Player.hpp"

#include "engine/core/Log.hpp"

namespace BlackJackModel {

Player::Player(std::string name, int cash) : Name(std::move(name)) {
    SetCash(cash);
}

bool Player::BetCash(int amount) {
    if (amount < 0) {
        engine::Log::Error("Invalid bet amount " + std::to_string(amount));
        return false;
    }
    if (amount > cash_) return false;
    cash_ -= amount;
    bet += amount;
    return true;
}

}  // namespace BlackJackModel
