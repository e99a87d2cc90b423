/*
 * Keeps the bet, balance, calories and free spins, and answers the hub's questions about them. Bet
 * and free spins go out as events from their setters, while balance and calories come in through
 * handlers that store the value without raising an event again. Wins are added locally first and
 * then compared with the last answer.
 */
#include "slots/PlayerProperties.hpp"

#include "app/AppHooks.hpp"
#include "app/ExceptionsSystem.hpp"
#include "engine/core/Log.hpp"
#include "slots/Singleton.hpp"
#include "slots/SlotMachineAPI.hpp"

namespace SlotMachine {

void PlayerProperties::SetBet(int bet) {
    _bet = bet < kBetStep + 1 ? kBetStep : bet;
    Singleton::ChangeBetAction(_bet);
}

void PlayerProperties::SetFreeSpins(int freeSpins) {
    _freeSpins = freeSpins;
    Singleton::ReflectionFreeSpinsAction(_freeSpins);
}

void PlayerProperties::ShowNotEnoughMoney() {
    using Kind = app::ExceptionsSystem::ExceptionType;
    if (app::ExceptionsSystem::instance)
        app::ExceptionsSystem::instance->ShowMessage(kNotEnoughMoney, true, Kind::No_Money);
    else
        engine::Log::Warning(kNotEnoughMoney);
}

int PlayerProperties::ChangeBet(bool up) {
    if (!up) {
        // From 10 the bet goes to 5; from 5 it stays 5, and ChangeBetAction is raised all the
        // same.
        SetBet(Bet() - kBetStep > kBetStep ? Bet() - kBetStep : kBetStep);
    } else if (Balance < Bet() + kBetStep) {
        ShowNotEnoughMoney();
    } else {
        SetBet(Bet() + kBetStep);
    }
    return Bet();
}

bool PlayerProperties::CheckEnoughBalance() {
    if (Balance >= Bet()) return true;
    ShowNotEnoughMoney();
    return false;
}

void PlayerProperties::WinKcal(int kcal) {
    Kcal += kcal;
    // The ChangeKcal handler stores this same total again and updates the character's fatness.
    Singleton::ChangeKcalAction(Kcal);
    CheckMoneyWithServerData();
}

void PlayerProperties::CheckMoneyWithServerData() {
    auto* api = SlotMachineAPI::instance;
    if (!api || !api->gameData) return;
    const auto& user = api->gameData->userInfo;
    // While free spins remain the local total stands. With 120 here and 150 in the answer, the
    // result is 150 at no free spins and 120 at two.
    if (Kcal != user.caloriesBalance && user.freeSpins == 0) Kcal = user.caloriesBalance;
}

void PlayerProperties::ChangeBalance(int balance) {
    Balance = balance;
}

void PlayerProperties::ChangeKcal(int kcal) {
    Kcal = kcal;
    // Whole-number division: 250 calories give 2, and 99 give 0.
    app::AppHooks::SetFat(kcal / 100);
}

engine::Routine PlayerProperties::InitEvents() {
    Singleton::CheckBetCanChangesFunc.Add(this, &PlayerProperties::ChangeBet);
    co_await engine::NextFrame{};
    Singleton::CheckEnoughBalanceFunc.Add(this, &PlayerProperties::CheckEnoughBalance);
    co_await engine::NextFrame{};
    Singleton::WinAction.Add(this, &PlayerProperties::WinKcal);
    co_await engine::NextFrame{};
    Singleton::ChangeBalanceAction.Add(this, &PlayerProperties::ChangeBalance);
    co_await engine::NextFrame{};
    Singleton::ChangeKcalAction.Add(this, &PlayerProperties::ChangeKcal);
}

// Must match the list in InitEvents. The hub's events are static and outlive this object, so a
// handler left behind would be called on a destroyed player state.
void PlayerProperties::RemoveEvents() {
    Singleton::CheckBetCanChangesFunc.Remove(this, &PlayerProperties::ChangeBet);
    Singleton::CheckEnoughBalanceFunc.Remove(this, &PlayerProperties::CheckEnoughBalance);
    Singleton::WinAction.Remove(this, &PlayerProperties::WinKcal);
    Singleton::ChangeBalanceAction.Remove(this, &PlayerProperties::ChangeBalance);
    Singleton::ChangeKcalAction.Remove(this, &PlayerProperties::ChangeKcal);
}

}  // namespace SlotMachine
