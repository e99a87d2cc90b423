#pragma once
// SlotMachine::PlayerProperties: the player state of the slot screen, a plain
// object owned by the hub. Coins and calories as the screen counts them, the
// current bet (steps of 5, never below 5) and the free spins left. Setting
// Bet or FreeSpins raises the hub's event for it. InitEvents adds the
// handlers the hub's events need from it, one a frame; RemoveEvents takes them
// away again.
#include "engine/core/Routine.hpp"

namespace SlotMachine {

class PlayerProperties {
public:
    static constexpr int kBetStep = 5;
    static constexpr const char* kNotEnoughMoney = "Not enough money";

    int Balance = 0;
    int Kcal = 0;

    int Bet() const { return _bet; }
    // Stores 5 for any value below 6, then raises ChangeBetAction with what it stored.
    void SetBet(int bet);
    int FreeSpins() const { return _freeSpins; }
    void SetFreeSpins(int freeSpins);

    // Down: 5 less, never below 5. Up: 5 more, or the "Not enough money" popup
    // and no change when the balance does not cover it. Returns the bet.
    int ChangeBet(bool up);
    // True when the balance covers the bet; otherwise the popup and false.
    bool CheckEnoughBalance();
    void WinKcal(int kcal);
    // Takes the last answer's calories once it has no free spins left to pay.
    void CheckMoneyWithServerData();
    void ChangeBalance(int balance);
    void ChangeKcal(int kcal);

    engine::Routine InitEvents();
    void RemoveEvents();

private:
    static void ShowNotEnoughMoney();

    int _bet = kBetStep;
    int _freeSpins = 0;
};

}  // namespace SlotMachine
