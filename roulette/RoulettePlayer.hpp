#pragma once
// Roulette::RoulettePlayer: the player's counters on the roulette screen
// (balance, stake on the table, last win, score since the screen opened),
// each shown in its label whenever it is set. It charges placed chips
// (TryBet), refunds removed ones and takes the balance from the spin answer.
// It subscribes to the hub's events while enabled.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Text.hpp"

class RouletteBet;

namespace Roulette {

class RoulettePlayer : public engine::Component {
public:
    engine::Text* BalanceLabel = nullptr;
    engine::Text* BetLabel = nullptr;
    engine::Text* WinLabel = nullptr;
    engine::Text* ScoreLabel = nullptr;

    int Balance() const { return balance_; }
    void SetBalance(int value);
    int Bet() const { return bet_; }
    void SetBet(int value);
    int LastWin() const { return lastWin_; }
    void SetLastWin(int value);  // also adds the value to Score
    int Score() const { return score_; }
    void SetScore(int value);

    bool TryBet(RouletteBet* bet);
    void AddBet(RouletteBet* bet);
    void RemoveBet(engine::Vec2 position, int amount);
    void Win(int amount);
    bool RecalculateBets();
    void LvlUpAddMoney(int money);
    void ResetLastWin() { SetLastWin(0); }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe();
    void Unsubscribe();

    int balance_ = 0;
    int bet_ = 0;
    int lastWin_ = 0;
    int score_ = 0;
    bool subscribed_ = false;
};

}  // namespace Roulette
