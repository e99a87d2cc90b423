/*
 * Keeps the balance, stake, last win and score in step with the chips on the table. A chip starts
 * at TryBet, which checks the balance and raises the hub's AddBet event; the AddBet method then
 * moves the amount from balance to stake, and RemoveBet moves it back. After a spin, Win replaces
 * the balance with the one in the spin answer, less the stake. The setters write both the number
 * and its label, so changes go through them.
 */
#include "roulette/RoulettePlayer.hpp"

#include <string>

#include "app/ExceptionsSystem.hpp"
#include "app/JSonWorker.hpp"
#include "roulette/RouletteApi.hpp"
#include "roulette/RouletteBet.hpp"
#include "roulette/RouletteEvents.hpp"

using namespace engine;

namespace Roulette {

namespace {

void Show(Text* label, int value) {
    if (label) label->text = std::to_string(value);
}

int SpinAnswerBalance() {
    auto* api = RouletteApi::instance;
    return api ? api->response.userDto.rouletteBalance : 0;
}

}  // namespace

void RoulettePlayer::SetBalance(int value) {
    balance_ = value;
    Show(BalanceLabel, value);
}

void RoulettePlayer::SetBet(int value) {
    bet_ = value;
    Show(BetLabel, value);
}

void RoulettePlayer::SetLastWin(int value) {
    lastWin_ = value;
    Show(WinLabel, value);
    SetScore(score_ + value);
}

void RoulettePlayer::SetScore(int value) {
    score_ = value;
    Show(ScoreLabel, value);
}

void RoulettePlayer::Start() {
    SetScore(0);
    SetLastWin(0);
    SetBet(0);
    if (RouletteEvents::Offline() || !app::JSonWorker::instance)
        SetBalance(RouletteApi::kOfflineBalance);
    else
        SetBalance(app::JSonWorker::instance->GetUserInfo().balance);
}

void RoulettePlayer::OnEnable() {
    Subscribe();
}

void RoulettePlayer::OnDisable() {
    Unsubscribe();
}

void RoulettePlayer::Subscribe() {
    // The flag keeps a repeated call from adding the same listeners twice, which would charge each
    // chip twice.
    if (subscribed_) return;
    subscribed_ = true;
    RouletteEvents::AddBet.Add(this, &RoulettePlayer::AddBet);
    RouletteEvents::TryBet.Add(this, &RoulettePlayer::TryBet);
    RouletteEvents::WinAction.Add(this, &RoulettePlayer::Win);
    RouletteEvents::RemoveBet.Add(this, &RoulettePlayer::RemoveBet);
    RouletteEvents::RecalculateBets.Add(this, &RoulettePlayer::RecalculateBets);
}

void RoulettePlayer::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    RouletteEvents::AddBet.Remove(this, &RoulettePlayer::AddBet);
    RouletteEvents::TryBet.Remove(this, &RoulettePlayer::TryBet);
    RouletteEvents::WinAction.Remove(this, &RoulettePlayer::Win);
    RouletteEvents::RemoveBet.Remove(this, &RoulettePlayer::RemoveBet);
    RouletteEvents::RecalculateBets.Remove(this, &RoulettePlayer::RecalculateBets);
}

bool RoulettePlayer::TryBet(RouletteBet* bet) {
    if (!bet) return false;
    if (balance_ < bet->Amount) {
        if (auto* popups = app::ExceptionsSystem::instance)
            popups->ShowMessage("Not enough money", true,
                                app::ExceptionsSystem::ExceptionType::No_Money);
        return false;
    }
    // The charge is made by the AddBet listener, so the amount must not be subtracted here as
    // well.
    RouletteEvents::AddBet(bet);
    return true;
}

void RoulettePlayer::AddBet(RouletteBet* bet) {
    SetBalance(balance_ - bet->Amount);
    SetBet(bet_ + bet->Amount);
}

void RoulettePlayer::RemoveBet(Vec2 /*position*/, int amount) {
    SetBalance(balance_ + amount);
    SetBet(bet_ - amount);
}

void RoulettePlayer::Win(int amount) {
    if (amount != 0) SetLastWin(amount);
    // With 120 in the answer and 30 staked, the balance becomes 90. A zero amount keeps the last
    // win and score but still refreshes the balance.
    SetBalance(SpinAnswerBalance() - bet_);
}

bool RoulettePlayer::RecalculateBets() {
    // Charges the same stake again: balance 40 and stake 30 leave 10. With balance 20 the stake
    // drops to 0 and nothing is charged.
    if (balance_ < bet_) {
        SetBet(0);
        return false;
    }
    SetBalance(balance_ - bet_);
    return true;
}

void RoulettePlayer::LvlUpAddMoney(int money) {
    // The money goes into the stored answer because Win rebuilds the balance from it; a change to
    // balance_ alone would be overwritten.
    if (auto* api = RouletteApi::instance) api->response.userDto.rouletteBalance += money;
    RouletteEvents::WinAction(0);
}

}  // namespace Roulette
