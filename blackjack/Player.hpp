#pragma once
// Player and Dealer: the two sides of the table. The player holds chips, the
// current bet and up to two hands (the second one after a split); cards go to
// the active hand. Plain data; the table starts every game with a new player.
#include <string>

#include "blackjack/Hand.hpp"

namespace BlackJackModel {

class Player {
public:
    static constexpr int StartingCash = 9999999;
    static constexpr const char* DefaultName = "Player";

    explicit Player(std::string name = DefaultName, int cash = StartingCash);

    int Cash() const { return cash_; }
    void SetCash(int cash) { cash_ = cash < 0 ? 0 : cash; }

    // Moves `amount` from the cash to the bet. A negative amount is refused
    // with an error line; an amount above the cash is not taken.
    bool BetCash(int amount);
    void AddCash(int amount) { SetCash(cash_ + amount); }
    void ResetBet() { bet = 0; }

    BlackJackModel::Hand& ActivePlayerHand() { return secondHandActive_ ? Hand2 : Hand; }
    bool IsSecondHandActive() const { return secondHandActive_; }
    void ActivateSecondHand() { secondHandActive_ = true; }

    std::string Name;
    int bet = 0;
    BlackJackModel::Hand Hand;
    BlackJackModel::Hand Hand2;

private:
    int cash_ = 0;
    bool secondHandActive_ = false;
};

struct Dealer {
    BlackJackModel::Hand Hand;
};

}  // namespace BlackJackModel
