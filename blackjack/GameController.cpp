/*
 * Runs a blackjack round as a state machine. Round is a routine that looks at GameState once per
 * step, deals cards, lets the dealer play and shows the outcome; the button handlers change the
 * same state between its steps. Handlers check the state first, so a click at the wrong moment
 * does nothing, with Restart as the exception. SetUpTable stops the running routine, clears the
 * table and starts a new one, both at the start and on a restart.
 */
#include "blackjack/GameController.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"

namespace Controller {

using BlackJackModel::GameResult;
using BlackJackModel::State;

void GameController::Start() {
    SetUpTable();
}

// The handlers are added and removed in pairs, so switching the component off and on again does
// not leave a click counted twice.
void GameController::OnEnable() {
    if (PlusBetBtn) PlusBetBtn->onClick.Add(this, &GameController::PlusBet);
    if (MinusBetBtn) MinusBetBtn->onClick.Add(this, &GameController::MinusBet);
}

void GameController::OnDisable() {
    if (PlusBetBtn) PlusBetBtn->onClick.Remove(this, &GameController::PlusBet);
    if (MinusBetBtn) MinusBetBtn->onClick.Remove(this, &GameController::MinusBet);
}

engine::Routine GameController::Round() {
    while (true) {
        switch (GameState.State) {
            // Nothing to do until a button handler changes the state.
            case State::Betting:
            case State::WaitForPlayerToAct:
                break;
            case State::DealFirstCardToPlayer:
                // The state moves on only after the card has arrived. Until then it is not
                // WaitForPlayerToAct, so Hit, Stand and Double are ignored during the deal.
                co_await PlayerController->AddCard(deck.Deal());
                GameState.State = State::DealSecondCardToPlayer;
                break;
            case State::DealSecondCardToPlayer:
                co_await PlayerController->AddCard(deck.Deal());
                GameState.State = State::CheckBlackjack;
                break;
            case State::CheckBlackjack:
                CheckBlackjackStep();
                break;
            case State::DealTwoCardsToDealer:
                co_await DealerController->AddCard(deck.Deal());
                co_await DealerController->AddCard(deck.Deal());
                GameState.State = State::WaitForPlayerToAct;
                break;
            case State::WaitForDealerToAct:
                // DealerTurn draws at most one card and leaves the state alone unless the round
                // ends, so this case runs again on the next step.
                co_await DealerTurn();
                break;
            case State::ProcessResult:
                ProcessResultStep();
                break;
            case State::WaitForRestart:
                // Ends the routine for good; a new round needs SetUpTable to start another.
                co_return;
        }
        // Gives control back once per step. Without it the waiting states would loop forever and
        // no click could be handled.
        co_await engine::NextFrame();
    }
}

// Runs on the player's first two cards, before the dealer has any. A blackjack ends the round at
// once, and a pair opens the split offer.
void GameController::CheckBlackjackStep() {
    const BlackJackModel::Hand& hand = player().Hand;
    if (IsBlackjack(hand)) {
        // The split test compares ranks, not points: a ten and a king have ranks 10 and 13 and get
        // no offer.
        EndRound(GameResult::DealerLoseToBlackjack);
    } else if (hand.Size() == 2 && hand.cards[0].rank == hand.cards[1].rank) {
        engine::Log::Info("need to split hand!");
        if (SplitPanel) SplitPanel->SetActive(true);
        // The same state as a normal turn, but the open panel makes PlayerMayAct false, so play
        // goes on only through HandSplitter, PlayerChooseNo or a restart.
        GameState.State = State::WaitForPlayerToAct;
    } else {
        GameState.State = State::DealTwoCardsToDealer;
    }
}

// The dealer draws until above 16, one card per step; the player's hands are
// all finished by the time the dealer acts.
engine::Routine GameController::DealerTurn() {
    // A dealer who breaks ends the round right after the draw below, so a hand that stands here
    // has not broken on a draw.
    if (DealerController->DecideAction(dealerHand())) {
        EndRound(compareHands(dealerHand(), player().ActivePlayerHand()));
        co_return;
    }
    co_await DealerController->AddCard(deck.Deal());
    if (isBreaking(dealerHand())) {
        engine::Log::Info("Dealer hand value " + std::to_string(CalculateHand(dealerHand())));
        EndRound(GameResult::DealerLose);
    }
}

void GameController::ProcessResultStep() {
    GameResult result = GameState.Data;
    std::string text;
    // After a player's blackjack the dealer has no cards, so there is none to turn over.
    if (result == GameResult::DealerLoseToBlackjack) {
        text = "Dealer Lose To Blackjack";
    } else {
        DealerController->showSecondCard();
        switch (result) {
            case GameResult::PlayerLose:
                text = "Player Lose Dealer have " + std::to_string(CalculateHand(dealerHand())) +
                       " points " + "PlayerLose";
                break;
            case GameResult::DealerLose:
                text = "Dealer Lose Player have " +
                       std::to_string(CalculateHand(player().ActivePlayerHand())) + " points " +
                       "DealerLose";
                break;
            // Any result not handled above is shown as a tie.
            default:
                text = "Tie";
                break;
        }
    }
    if (GameResultText) {
        GameResultText->text = text;
        GameResultText->gameObject().SetActive(true);
    }
    // The clean-up has to follow the text, which is worked out from the hands. The card objects
    // stay visible until SetUpTable destroys them.
    player().ResetBet();
    player().ActivePlayerHand().cards.clear();
    dealerHand().cards.clear();
    deck.Shuffle();
    GameState.State = State::WaitForRestart;
}

// Sets the state and the result together, so Round never reaches ProcessResult with a result left
// from earlier. The outcome is shown when Round next looks at the state.
void GameController::EndRound(GameResult result) {
    GameState = BlackJackModel::GameState{State::ProcessResult, result};
}

bool GameController::SplitOffered() const {
    return SplitPanel && SplitPanel->activeSelf();
}

bool GameController::PlayerMayAct() const {
    // While the split offer is open the dealer has no cards yet: it must be answered first.
    return GameState.State == State::WaitForPlayerToAct && !SplitOffered();
}

// The second hand counts only after a split; otherwise the first hand alone decides.
bool GameController::CheckCompliteHand() {
    return player().Hand.isHandComplete &&
           (!PlayerController->isHandSplited || player().Hand2.isHandComplete);
}

// After a split hand changed: a broken second hand loses the round; a finished
// first hand passes the turn to the second; with both finished the dealer acts.
void GameController::AdvanceSplitHands() {
    BlackJackModel::Player& p = player();
    if (isBreaking(p.Hand2)) {
        EndRound(GameResult::PlayerLose);
    } else if (CheckCompliteHand()) {
        GameState.State = State::WaitForDealerToAct;
    } else if (p.Hand.isHandComplete && !p.IsSecondHandActive()) {
        // Reached only while the first hand is finished and the second is still to be played, so
        // the turn passes once.
        p.ActivateSecondHand();
    }
}

void GameController::OnClickBetButton() {
    if (GameState.State != State::Betting) return;
    PlayerController->BetCash(fixedBet);
    // MinusBet has no lower limit, so the bet can be negative by the time it gets here.
    if (fixedBet < 0) return;  // refused with an error line; still betting
    GameState.State = State::DealFirstCardToPlayer;
}

void GameController::OnClickHitButton() {
    if (!PlayerMayAct()) return;
    // Taken before the card is dealt, so the checks below look at the hand that was active when
    // the button was clicked.
    BlackJackModel::Hand& active = player().ActivePlayerHand();
    // The routine is started but not awaited, and the hand is checked immediately afterwards. That
    // works only if AddCard records the card before its first wait, so keep that order when
    // changing it.
    PlayerController->StartRoutine(PlayerController->AddCard(deck.Deal()));
    if (!PlayerController->isHandSplited) {
        if (isBreaking(active)) EndRound(GameResult::PlayerLose);
        return;
    }
    // A broken hand is finished, so the turn moves on instead of waiting for a stand.
    if (isBreaking(active)) active.isHandComplete = true;
    AdvanceSplitHands();
}

void GameController::OnClickStandButton() {
    if (!PlayerMayAct()) return;
    player().ActivePlayerHand().isHandComplete = true;
    if (!PlayerController->isHandSplited) {
        GameState.State = State::WaitForDealerToAct;
        return;
    }
    AdvanceSplitHands();
}

// Places the fixed bet a second time and takes exactly one card, after which the hand is finished
// whether it broke or not.
void GameController::OnClickDoubleDownButton() {
    if (!PlayerMayAct()) return;
    BlackJackModel::Hand& active = player().ActivePlayerHand();
    PlayerController->BetCash(fixedBet);
    PlayerController->StartRoutine(PlayerController->AddCard(deck.Deal()));
    if (!PlayerController->isHandSplited) {
        if (isBreaking(active)) {
            EndRound(GameResult::PlayerLose);
        } else {
            active.isHandComplete = true;
            GameState.State = State::WaitForDealerToAct;
        }
        return;
    }
    // On a split hand the double ends that hand only; the other one is still to play.
    active.isHandComplete = true;
    AdvanceSplitHands();
}

void GameController::HandSplitter() {
    if (GameState.State != State::WaitForPlayerToAct || !SplitOffered()) return;
    BlackJackModel::Player& p = player();
    engine::Log::Info("split hands " + std::to_string(p.Hand.Size()));
    // Must run before Hand2 is read below. The size tests there log 0 for a hand without cards.
    PlayerController->SplitHand();
    SplitPanel->SetActive(false);
    int first = p.Hand.Size() > 0 ? p.Hand.cards[0].rank : 0;
    int second = p.Hand2.Size() > 0 ? p.Hand2.cards[0].rank : 0;
    engine::Log::Info("First hand card value " + std::to_string(first) +
                      " Second hand card value " + std::to_string(second));
    PlayerController->SplitBet(p.bet);
    // The dealer's two cards were held back while the offer was open. Once they are dealt, Round
    // returns to WaitForPlayerToAct and the first turn begins.
    GameState.State = State::DealTwoCardsToDealer;
}

void GameController::PlayerChooseNo() {
    if (GameState.State != State::WaitForPlayerToAct || !SplitOffered()) return;
    SplitPanel->SetActive(false);
    GameState.State = State::DealTwoCardsToDealer;
}

void GameController::PlusBet() {
    // The bet is frozen once the deal starts, so a later double adds the same amount that opened
    // the round.
    if (GameState.State != State::Betting) return;
    fixedBet += BetStep;
    ShowBetAmount();
}

void GameController::MinusBet() {
    if (GameState.State != State::Betting) return;
    fixedBet -= BetStep;
    ShowBetAmount();
}

void GameController::ShowBetAmount() {
    if (BetAmount) BetAmount->text = "Bet " + std::to_string(fixedBet);
}

void GameController::OnClickRestartButton() {
    RestartFunction();
}

// Has no state check, so a restart also breaks off a round in the middle of a deal.
void GameController::RestartFunction() {
    deck = BlackJackModel::Deck();
    SetUpTable();
}

void GameController::SetUpTable() {
    // Stopped first, because the old routine may be waiting on the slide of a card that is about
    // to be destroyed.
    round_.Stop();
    for (engine::GameObject* card : engine::GameObject::FindGameObjectsWithTag("Card"))
        engine::Destroy(*card);
    DealerController->ResetTable();
    PlayerController->ResetTable();
    if (SplitPanel) SplitPanel->SetActive(false);
    if (GameResultText) {
        GameResultText->text.clear();
        GameResultText->gameObject().SetActive(false);
    }
    // The chosen bet is not reset, so it carries over to the next round and is shown again here.
    ShowBetAmount();
    // Must come before the new routine starts: if the old state were still WaitForRestart, Round
    // would end on its first look.
    GameState = BlackJackModel::GameState{};
    round_ = StartRoutine(Round());
}

}  // namespace Controller
