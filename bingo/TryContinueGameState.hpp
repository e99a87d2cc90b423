#pragma once
// TryContinueGameState: the offer of extra balls, pushed over the game when
// the bag closes with numbers running low. While it is open (`hasActive`) the
// number loop draws nothing. Declining (its control or the back key) ends the
// game at once; a grant adds balls (SetAdditionalBalls) and flies a "+N"
// label to the balls counter (PlayAdditionalBallsAnimation), during which the
// machine is frozen; when it lands the bag reopens and the offer closes.
// A grant or a decline is taken only while the offer is open and no label
// flies, so a second click does nothing. Each new game starts without extra
// balls (StartNewGame).
#include "engine/core/GameObject.hpp"
#include "ui/StateBase.hpp"

namespace engine {
class Text;
}

namespace Bingo {

class NumbeGenerator;

class TryContinueGameState : public StateMachine::StateBase {
public:
    // Scene data.
    StateMachine::StateMachine* _stateMachine = nullptr;
    NumbeGenerator* _numbeGenerator = nullptr;
    engine::GameObject* tryContinueGamePanel = nullptr;
    std::function<engine::Text&(engine::Transform& parent)> additionalBallsTxtTemplate;
    engine::Transform* additionalBallsTxtParent = nullptr;
    engine::Transform* additionalBallsCounter = nullptr;
    float durationMoveAddBallsTxt = 0.8f;
    float delayMoveAddBallsTxt = 0.3f;
    float durationScaleAddBallsTxt = 0.8f;

    bool hasActive = false;
    bool hasBeenAdded = false;
    int additionalBalls = 0;
    int visualAdditionalBalls = 0;

    void Enter(StateMachine::StateMachine* machine) override;
    void Exit(StateMachine::StateMachine* machine) override;
    void EscapeKeyPressed() override;

    void GameOver();
    void SetAdditionalBalls(int count);
    int GetAdditionalBalls() const { return additionalBalls; }
    bool HasActive() const { return hasActive; }
    bool HasBeenAdded() const { return hasBeenAdded; }
    void SetHasBeenAddedStatus(bool has) { hasBeenAdded = has; }
    void ForceActiveValueHasActive() { hasActive = false; }
    void PlayAdditionalBallsAnimation();
    void ShowPanel();
    void HidePanel();

    // Whether a grant or a decline is taken now.
    bool CanAnswer() const;
    // The grant control's reward: `count` balls, then the flight.
    void Grant(int count);
    void StartNewGame();
    bool IsFlying() const { return _flying; }

private:
    bool _flying = false;
};

}  // namespace Bingo
