#pragma once
// LevelCompleteRewardsState: the delivery after a game, pushed over the lobby
// by level complete. The machine is frozen throughout (the back key does
// nothing). Each active client in turn, later ones later and higher, gets its
// served dish flown from the shop (an unserved one a hidden empty plate),
// smiles and pays (or frowns), and walks off; after the last one the lobby
// gets fresh clients for the current ticket. A screen left mid-delivery books
// at once the coins of served clients not yet paid, once.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"
#include "ui/StateBase.hpp"

namespace StateMachine {
class MenuState;
}

namespace Bingo {

class BingoClient;
class SegmetsAnimator;

class LevelCompleteRewardsState : public StateMachine::StateBase {
public:
    // Scene data.
    StateMachine::StateMachine* _stateMachine = nullptr;
    StateMachine::MenuState* _menuState = nullptr;
    SegmetsAnimator* _segmetsAnimator = nullptr;
    engine::Transform* shopOrder = nullptr;
    engine::Transform* endValueForMoveClient = nullptr;
    engine::Prefab orderRewardTemplate;
    engine::GameObject* levelCompleteRewardsPanel = nullptr;
    std::vector<engine::Transform*> pathOrders;
    std::string emptyOrder;
    float durationSegmentAnimation = 0.8f;
    float delaySegmentAnimation = 0.4f;
    float durationMovementClient = 0.8f;
    float delayMovementClient = 0.3f;
    float jumpPower = 60;
    int numJumps = 1;

    int numberCompletedTasks = 0;

    void Enter(StateMachine::StateMachine* machine) override;
    void Exit(StateMachine::StateMachine* machine) override;
    void SetNumberCompletedTasks(int number) { numberCompletedTasks = number; }
    bool IsDelivering() const { return _delivering; }

    void OnDestroy() override;

private:
    void Deliver();
    void Landed(BingoClient* client);
    void WalkedOff();
    void Finish();
    void SetShopLayout(bool enable);

    std::vector<engine::Ref<BingoClient>> _clients;
    int _walking = 0;
    bool _delivering = false;
};

}  // namespace Bingo
