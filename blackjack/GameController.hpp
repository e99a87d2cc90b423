#pragma once
// GameController: the round of the blackjack table. It holds the deck and the
// game state, runs the round as a routine that acts on the state every frame,
// and answers the table's buttons; each button acts only in the state it
// belongs to (betting, or the player's turn). The player's and the dealer's
// controllers put the cards on screen. The scene builder sets the pointer
// fields and wires the buttons; a test may replace `deck` with a stacked one.
#include "blackjack/DealerController.hpp"
#include "blackjack/Deck.hpp"
#include "blackjack/GameState.hpp"
#include "blackjack/PlayerController.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Controller {

class GameController : public engine::Component {
public:
    static constexpr int BetStep = 5;

    Controller::PlayerController* PlayerController = nullptr;
    Controller::DealerController* DealerController = nullptr;
    engine::Text* GameResultText = nullptr;
    engine::GameObject* SplitPanel = nullptr;
    BlackJackModel::GameState GameState;
    engine::Button* PlusBetBtn = nullptr;
    engine::Button* MinusBetBtn = nullptr;
    engine::Text* BetAmount = nullptr;
    BlackJackModel::Deck deck;
    int fixedBet = 100;

    void OnClickBetButton();
    void OnClickHitButton();
    void OnClickStandButton();
    void OnClickDoubleDownButton();
    void OnClickRestartButton();
    void HandSplitter();
    void PlayerChooseNo();
    void PlusBet();
    void MinusBet();

    static int CalculateHand(const BlackJackModel::Hand& hand) {
        return BlackJackModel::CalculateHand(hand);
    }
    static bool IsBlackjack(const BlackJackModel::Hand& hand) {
        return BlackJackModel::IsBlackjack(hand);
    }
    static bool isBreaking(const BlackJackModel::Hand& hand) {
        return BlackJackModel::isBreaking(hand);
    }
    static BlackJackModel::GameResult compareHands(const BlackJackModel::Hand& dealer,
                                                   const BlackJackModel::Hand& player) {
        return BlackJackModel::compareHands(dealer, player);
    }
    // Every hand of the player is finished (both after a split).
    bool CheckCompliteHand();
    void RestartFunction();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetUpTable();  // a new player and dealer, no cards, betting
    engine::Routine Round();
    engine::Routine DealerTurn();
    void CheckBlackjackStep();
    void ProcessResultStep();
    void EndRound(BlackJackModel::GameResult result);
    bool PlayerMayAct() const;
    bool SplitOffered() const;
    void AdvanceSplitHands();
    void ShowBetAmount();
    BlackJackModel::Player& player() { return PlayerController->Player; }
    BlackJackModel::Hand& dealerHand() { return DealerController->Dealer.Hand; }

    engine::RoutineHandle round_;
};

}  // namespace Controller
