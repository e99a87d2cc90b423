/*
 * Runs an offer as a state of the machine: Enter shows the panel and accepts answers, and
 * CanAnswer guards both of them. Declining closes the state and then ends the game through the
 * number generator. A grant counts the balls, freezes transitions and sends off a label, whose
 * landing undoes the freeze, reopens the bag and closes the state.
 */
#include "bingo/TryContinueGameState.hpp"

#include <string>

#include "bingo/NumbeGenerator.hpp"
#include "engine/anim/Tweens.hpp"
#include "engine/ui/Text.hpp"
#include "ui/StateMachine.hpp"

namespace Bingo {

void TryContinueGameState::Enter(StateMachine::StateMachine* machine_) {
    StateBase::Enter(machine_);
    _stateMachine = machine_;
    ShowPanel();
    hasActive = true;
    hasBeenAdded = true;
}

// hasBeenAdded stays set here, so it still tells that the offer was made after it has closed.
void TryContinueGameState::Exit(StateMachine::StateMachine* machine_) {
    StateBase::Exit(machine_);
    HidePanel();
    hasActive = false;
}

void TryContinueGameState::EscapeKeyPressed() {
    StateBase::EscapeKeyPressed();
    GameOver();
}

bool TryContinueGameState::CanAnswer() const {
    return hasActive && !_flying && _stateMachine && _stateMachine->GetStatusTransition();
}

void TryContinueGameState::GameOver() {
    if (!CanAnswer()) return;
    _stateMachine->CloseLastState();
    if (_numbeGenerator) _numbeGenerator->GameOver();
}

// The total grows while the label shows only the latest grant: 5 and then 3 give 8 balls and a
// "+3".
void TryContinueGameState::SetAdditionalBalls(int count) {
    additionalBalls += count;
    visualAdditionalBalls = count;
}

void TryContinueGameState::Grant(int count) {
    if (!CanAnswer()) return;
    SetAdditionalBalls(count);
    PlayAdditionalBallsAnimation();
}

void TryContinueGameState::StartNewGame() {
    additionalBalls = 0;
    visualAdditionalBalls = 0;
}

void TryContinueGameState::ShowPanel() {
    if (tryContinueGamePanel) tryContinueGamePanel->SetActive(true);
}

void TryContinueGameState::HidePanel() {
    if (tryContinueGamePanel) tryContinueGamePanel->SetActive(false);
}

void TryContinueGameState::PlayAdditionalBallsAnimation() {
    if (!_stateMachine) return;
    _flying = true;
    _stateMachine->NotCanTransition();
    HidePanel();
    auto land = [this] {
        _flying = false;
        // Transitions are allowed again before the state is closed below, since the freeze would
        // otherwise still be on.
        _stateMachine->CanTransition();
        if (_numbeGenerator) {
            _numbeGenerator->UpdateNumbersCounter();
            _numbeGenerator->SetCanGetNumber(true);
        }
        _stateMachine->CloseLastState();
    };
    // With no label to fly, the landing steps run at once, so the grant still reopens the bag.
    if (!additionalBallsTxtTemplate || !additionalBallsTxtParent || !additionalBallsCounter) {
        land();
        return;
    }
    auto& label = additionalBallsTxtTemplate(*additionalBallsTxtParent);
    label.text = "+" + std::to_string(visualAdditionalBalls);
    label.transform().SetLocalPosition({});
    label.gameObject().SetActive(true);
    engine::Ref<engine::GameObject> made(&label.gameObject());
    engine::Ref<TryContinueGameState> self(this);
    // Both tweens share one delay, so the label shrinks as it travels; by default it lands 0.3 +
    // 0.8 = 1.1 s after the grant.
    engine::Tweens::Scale(label.transform(), 0.f, durationScaleAddBallsTxt)
        .SetDelay(delayMoveAddBallsTxt);
    engine::Tweens::Move(label.transform(), additionalBallsCounter->position(),
                         durationMoveAddBallsTxt)
        .SetDelay(delayMoveAddBallsTxt)
        .OnComplete([self, made, land] {
            if (auto* object = made.Get()) engine::Destroy(*object);
            // land uses this state directly, so it runs only if the state still exists.
            if (self.Get()) land();
        });
}

}  // namespace Bingo
