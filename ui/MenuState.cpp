/*
 * Runs the lobby: it prepares the bingo clients on entry and charges for a ticket when a game
 * starts. Enter makes the clients first and then activates some of them, and TryActivateGame hands
 * the active ones to the game. Both client lists hold references that may die elsewhere, so they
 * are filtered or tested for life before use.
 */
#include "ui/MenuState.hpp"

#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/Text.hpp"
#include "ui/Alive.hpp"
#include "ui/StateMachine.hpp"

namespace StateMachine {

namespace {

// Copies the living entries in their order and leaves the stored list as it was.
BingoClients Alive(const BingoClients& clients) {
    BingoClients alive;
    for (const auto& client : clients)
        if (Project::Utilities::IsAlive(client)) alive.push_back(client);
    return alive;
}

}  // namespace

void MenuState::Enter(StateMachine* machine_) {
    StateBase::Enter(machine_);
    UpdateCoinsCounter();
    InitBingoClients();
    // Must follow InitBingoClients, because it picks from the list made there.
    ActivateClientsByTickets();
    if (additionalMenuSound) additionalMenuSound->Play();
    if (additionalGameSound) additionalGameSound->Stop();
}

// Nothing is taken unless the game can start: a ticket, a game state and a
// machine that accepts the push.
void MenuState::TryActivateGame() {
    auto ticket = bingo.GetCurrentTicket();
    if (!ticket || !gameBingoState || !machine || !machine->GetStatusTransition()) return;
    const int balance = coins.Balance();
    // A balance equal to the price is enough: with 30 coins and a price of 30, the ticket is
    // bought and 0 remain.
    if (balance < ticket->price) return;
    coins.SetBalance(balance - ticket->price);
    UpdateCoinsCounter();
    // The clients are handed over before the push, so the game state already has them when it is
    // entered.
    bingo.SetActiveBingoClients(GetActiveBingoClients());
    machine->AddState(gameBingoState);
}

void MenuState::PlusCoins(int count) {
    // A negative count takes coins away, and no lower limit is applied here.
    coins.SetBalance(coins.Balance() + count);
    UpdateCoinsCounter();
}

void MenuState::UpdateCoinsCounter() {
    if (coinsCounterTxt) coinsCounterTxt->text = std::to_string(coins.Balance());
}

void MenuState::ShowMenu() {
    if (menu) menu->SetActive(true);
}

void MenuState::HideMenu() {
    if (menu) menu->SetActive(false);
}

void MenuState::SetEnableHorizontalBingoClientsParent(bool enable) {
    if (!bingoClientsParent) return;
    if (auto* layout = bingoClientsParent->GetComponent<engine::HorizontalLayoutGroup>())
        layout->SetEnabled(enable);
}

void MenuState::InitBingoClients() {
    SetEnableHorizontalBingoClientsParent(true);
    bingoClients_ = bingo.InstantiateBingoClients(bingo.GetCountTickets(), bingoClientsParent);
    bingo.InitClients(bingoClients_);
}

void MenuState::ActivateClientsByTickets() {
    auto ticket = bingo.GetCurrentTicket();
    // Without a current ticket the count is 0, so the hook is still called and asked for no
    // clients.
    activeClients_ = bingo.ActivateBingoClients(ticket ? ticket->countCards : 0, bingoClients_);
}

BingoClients MenuState::GetBingoClients() const {
    return Alive(bingoClients_);
}

BingoClients MenuState::GetActiveBingoClients() const {
    return Alive(activeClients_);
}

void MenuState::DestroyAllBingoClients() {
    // Active clients are not destroyed separately: the activation hook picks them from this same
    // list, so clearing the second list is enough.
    for (auto& client : bingoClients_)
        if (Project::Utilities::IsAlive(client)) engine::Destroy(client->gameObject());
    bingoClients_.clear();
    activeClients_.clear();
}

void MenuState::ForceRebuildHorizontalLayoutGroupClientsPanel(std::function<void()> callback) {
    StartRoutine(RebuildClientsPanel(std::move(callback)));
}

// The callback is taken by value, so the routine owns it while suspended; a reference could dangle
// once the caller returns.
engine::Routine MenuState::RebuildClientsPanel(std::function<void()> callback) {
    // Waiting until the end of the frame lets the layout include changes made later in this frame.
    co_await engine::EndOfFrame{};
    if (bingoClientsParent)
        if (auto* layout = bingoClientsParent->GetComponent<engine::HorizontalLayoutGroup>())
            layout->Rebuild();
    // Runs even when there was no parent or layout to rebuild, so a caller waiting on it still
    // goes on.
    if (callback) callback();
}

}  // namespace StateMachine
