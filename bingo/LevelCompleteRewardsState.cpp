/*
 * Hands out the orders after a game and then renews the lobby's clients. Enter locks the machine
 * and calls Deliver, which launches one flight per client; each flight ends in Landed, which
 * starts the walk, and each finished walk reports to WalkedOff. _walking counts the clients still
 * to go, and at zero Finish unlocks the machine and rebuilds the lobby. _delivering marks the span
 * in which OnDestroy still has coins to book.
 */
#include "bingo/LevelCompleteRewardsState.hpp"

#include "bingo/BingoClient.hpp"
#include "bingo/SegmetsAnimator.hpp"
#include "engine/anim/Tweens.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "rewards/AnimationRewards.hpp"
#include "rewards/ItemType.hpp"
#include "ui/MenuState.hpp"
#include "ui/StateMachine.hpp"

namespace Bingo {

void LevelCompleteRewardsState::Enter(StateMachine::StateMachine* machine_) {
    StateBase::Enter(machine_);
    _stateMachine = machine_;
    if (levelCompleteRewardsPanel) levelCompleteRewardsPanel->SetActive(true);
    // The lock comes before Deliver, because with no clients Deliver runs Finish at once, and
    // Finish lifts the lock. In the other order the machine would stay locked.
    _stateMachine->NotCanTransition();
    Deliver();
}

void LevelCompleteRewardsState::Exit(StateMachine::StateMachine* machine_) {
    if (levelCompleteRewardsPanel) levelCompleteRewardsPanel->SetActive(false);
    StateBase::Exit(machine_);
}

void LevelCompleteRewardsState::SetShopLayout(bool enable) {
    if (!shopOrder) return;
    if (auto* layout = shopOrder->GetComponent<engine::HorizontalLayoutGroup>())
        layout->SetEnabled(enable);
}

void LevelCompleteRewardsState::Deliver() {
    _clients.clear();
    if (_menuState) {
        _menuState->SetEnableHorizontalBingoClientsParent(false);
        for (const auto& client : _menuState->GetActiveBingoClients())
            if (auto* bingoClient = dynamic_cast<BingoClient*>(client.Get()))
                _clients.emplace_back(bingoClient);
    }
    SetShopLayout(true);
    _delivering = true;
    // Set before the flights start, since their callbacks count it down.
    _walking = static_cast<int>(_clients.size());
    // A lobby without clients would stay frozen: end at once.
    if (_clients.empty() || !_segmetsAnimator) {
        Finish();
        return;
    }
    for (size_t i = 0; i < _clients.size(); ++i) {
        BingoClient* client = _clients[i].Get();
        const bool served = client->GetStatusOrder();
        const std::string sprite = served ? client->GetBingoClientData().dishCompleted : emptyOrder;
        // Both the delay and the height grow with the position: with the defaults the first client
        // gets 0.4 s and 60, the third 1.2 s and 180.
        const float k = static_cast<float>(i + 1);
        engine::Ref<BingoClient> who(client);
        engine::Ref<LevelCompleteRewardsState> self(this);
        auto* target =
            client->GetTaskImage() ? &client->GetTaskImage()->transform() : &client->transform();
        auto* copy = _segmetsAnimator->PlaySegmentJumpAnimation(
            orderRewardTemplate, shopOrder, durationSegmentAnimation, delaySegmentAnimation * k,
            target, jumpPower * k, numJumps, [self, who] {
                if (auto* s = self.Get()) s->Landed(who.Get());
            });
        if (!copy) continue;
        if (auto* order = copy->GetComponent<OrderRewardBingo>()) order->Init(sprite);
        copy->SetActive(served);
    }
}

void LevelCompleteRewardsState::Landed(BingoClient* client) {
    SetShopLayout(false);
    // A client that vanished during the flight is still counted, or the delivery would never reach
    // Finish.
    if (!client) {
        WalkedOff();
        return;
    }
    if (client->GetStatusOrder()) {
        client->ActivatePositiveIcon();
        client->ClaimRewards();
    } else {
        client->ActivateNegativeIcon();
    }
    engine::Ref<engine::GameObject> walker(&client->gameObject());
    engine::Ref<LevelCompleteRewardsState> self(this);
    // Without an end mark the target is the client's own x, so the tween still completes and the
    // client is counted.
    const float x = endValueForMoveClient ? endValueForMoveClient->position().x
                                          : client->transform().position().x;
    engine::Tweens::MoveX(client->transform(), x, durationMovementClient)
        .SetDelay(delayMovementClient)
        .SetEase(engine::Ease::InOutQuad)
        .OnComplete([self, walker] {
            if (auto* object = walker.Get()) engine::Destroy(*object);
            if (auto* s = self.Get()) s->WalkedOff();
        });
}

void LevelCompleteRewardsState::WalkedOff() {
    // With three clients the count runs 2, 1, 0 and the third call finishes.
    if (--_walking <= 0) Finish();
}

void LevelCompleteRewardsState::Finish() {
    // Cleared first, so that a destroy from here on books nothing a second time.
    _delivering = false;
    _clients.clear();
    if (!_stateMachine) return;
    _stateMachine->CanTransition();
    _stateMachine->CloseStatesForState(_menuState);
    if (!_menuState) return;
    // The old clients go before new ones are made, and only then are tickets applied to the new
    // set.
    _menuState->DestroyAllBingoClients();
    _menuState->InitBingoClients();
    _menuState->ActivateClientsByTickets();
    _menuState->UpdateCoinsCounter();
}

// Leaving mid-delivery: the coins of served clients not yet paid are booked
// now, without a flight (the screen is going).
void LevelCompleteRewardsState::OnDestroy() {
    if (!_delivering) return;
    _delivering = false;
    for (auto& ref : _clients) {
        BingoClient* client = ref.Get();
        // Clients whose dish has landed were already paid through ClaimRewards, so they are
        // skipped along with the unserved ones.
        if (!client || !client->GetStatusOrder() || client->RewardsClaimed()) continue;
        client->BookRewardsNow();
    }
}

}  // namespace Bingo
