#pragma once
// GameState: where the round is, and its result once it has one.
namespace BlackJackModel {

enum class State {
    Betting = 0,
    DealFirstCardToPlayer = 1,
    DealSecondCardToPlayer = 2,
    CheckBlackjack = 3,
    DealTwoCardsToDealer = 4,
    WaitForPlayerToAct = 5,
    WaitForDealerToAct = 6,
    ProcessResult = 7,
    WaitForRestart = 8,
};

enum class GameResult { PlayerLose = 0, DealerLose = 1, DealerLoseToBlackjack = 2, Tie = 3 };

struct GameState {
    BlackJackModel::State State = State::Betting;
    GameResult Data = GameResult::PlayerLose;  // meaningful in ProcessResult
};

}  // namespace BlackJackModel
