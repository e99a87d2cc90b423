#pragma once
// MenuState: the bingo lobby, the bottom state of the bingo screen's panel
// machine. It never closes and ignores the back key.
//
// Entering it shows the local coin balance, makes one bingo client per ticket
// on offer under `bingoClientsParent` (its horizontal layout switched on),
// sets them up, activates as many as the current ticket has cards, and turns
// the lobby music on and the game music off. TryActivateGame buys the current
// ticket with the local coin balance and pushes the game state.
//
// The clients, tickets and game state belong to the bingo screen: the lobby
// reaches them through the hooks of `bingo`, which the bingo screen's builder
// sets. Empty hooks do nothing: no clients, no ticket (so no game starts).
// Clients are held as Refs, so a client destroyed elsewhere drops out.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "ui/StateBase.hpp"

namespace engine {
class AudioSource;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace StateMachine {

// A ticket as the lobby sees it: its price in local coins, the clients it lets play.
struct BingoTicket {
    int price = 0;
    int countCards = 0;
};

using BingoClients = std::vector<engine::Ref<engine::Component>>;

class MenuState : public StateBase {
public:
    engine::Text* coinsCounterTxt = nullptr;
    engine::GameObject* menu = nullptr;
    engine::Transform* bingoClientsParent = nullptr;
    engine::AudioSource* additionalMenuSound = nullptr;
    engine::AudioSource* additionalGameSound = nullptr;
    StateBase* gameBingoState = nullptr;

    struct BingoLinks {
        engine::Hook<int()> GetCountTickets;
        engine::Hook<std::optional<BingoTicket>()> GetCurrentTicket;
        engine::Hook<BingoClients(int count, engine::Transform* parent)> InstantiateBingoClients;
        engine::Hook<void(const BingoClients&)> InitClients;
        // Returns the clients that take part, in order.
        engine::Hook<BingoClients(int count, const BingoClients&)> ActivateBingoClients;
        // The game state's SetActiveBingoClients.
        engine::Hook<void(const BingoClients&)> SetActiveBingoClients;
    } bingo;

    // The local coin balance the tickets are paid from (in the game, the
    // player database's coins); empty links read 0 and keep nothing.
    struct CoinLinks {
        engine::Hook<int()> Balance;
        engine::Hook<void(int)> SetBalance;
    } coins;

    void Enter(StateMachine* machine) override;
    bool CanExit() override { return false; }

    void TryActivateGame();
    void PlusCoins(int count);
    void UpdateCoinsCounter();
    void ShowMenu();
    void HideMenu();
    void SetEnableHorizontalBingoClientsParent(bool enable);

    void InitBingoClients();
    void ActivateClientsByTickets();
    BingoClients GetBingoClients() const;
    BingoClients GetActiveBingoClients() const;
    void DestroyAllBingoClients();

    // At the end of this frame: lay out the clients panel at once, then call back.
    void ForceRebuildHorizontalLayoutGroupClientsPanel(std::function<void()> callback = {});

private:
    engine::Routine RebuildClientsPanel(std::function<void()> callback);

    BingoClients bingoClients_;
    BingoClients activeClients_;
};

}  // namespace StateMachine
