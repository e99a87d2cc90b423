/*
 * Creates the lobby's clients, hands them orders and picks the ones that play. The expected order
 * of calls is instantiate, init, activate, with the list from the first call passed to the next
 * two. Clients are remembered as Refs, so those destroyed elsewhere are skipped when listed or
 * destroyed here.
 */
#include "bingo/BingoClientBase.hpp"

#include <algorithm>

#include "bingo/ScreenRandom.hpp"
#include "rewards/AnimationRewards.hpp"
#include "rewards/AnimationSpawner.hpp"
#include "ui/Alive.hpp"
#include "ui/MenuState.hpp"

namespace Bingo {

namespace {

template <class T>
void Shuffle(std::vector<T>& items) {
    // One draw from the screen's generator seeds a local one, even for an empty list, so an added
    // or removed Shuffle call shifts every later draw of a seeded run. The loop swaps each item
    // with one at 0..i, itself included.
    engine::RandomGenerator random;
    random.Seed(ScreenRandom::Get().Engine()());
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i)
        std::swap(items[i], items[random.Range(0, i + 1)]);
}

}  // namespace

std::vector<BingoClient*> BingoClientBase::InstantiateBingoClients(int count,
                                                                   engine::Transform* parent) {
    // Each person is used at most once per call, so a count above persons.size() gives fewer
    // clients.
    Shuffle(persons);
    std::vector<BingoClient*> made;
    for (int i = 0; i < count && i < static_cast<int>(persons.size()); ++i) {
        auto& object = engine::Instantiate(persons[i], parent);
        if (auto* client = object.GetComponent<BingoClient>()) {
            client->ForceDeactivateClient();
            made.push_back(client);
        }
    }
    // Made as A, B, C, returned as C, B, A: activation takes from the front, so the last one made
    // plays first.
    std::reverse(made.begin(), made.end());
    _currentBingoClients.assign(made.begin(), made.end());
    return made;
}

void BingoClientBase::InitClients(const std::vector<BingoClient*>& bingoClients) {
    engine::Ref<StateMachine::MenuState> menu(_menuState);
    for (auto* client : bingoClients) {
        if (!client) continue;
        Shuffle(_bingoClientsData);
        if (!_bingoClientsData.empty()) client->InitClient(_bingoClientsData.front());
        // A coin flight counts the counter up itself; without one, refresh it.
        if (auto* rewards = client->GetAnimationRewards())
            rewards->SetEventsOnClaimed([menu] {
                if (auto* lobby = menu.Get(); lobby && !AnimationSpawner::Instance)
                    lobby->UpdateCoinsCounter();
            });
    }
}

std::vector<BingoClient*> BingoClientBase::ActivateBingoClients(
    int count, const std::vector<BingoClient*>& bingoClients) {
    activeClients.clear();
    // Everyone starts fading out first; ActivateClient then stops that fade for the chosen ones
    // and fades them in.
    for (auto* client : bingoClients)
        if (client) client->DeactivateClient();
    std::vector<BingoClient*> active;
    for (int i = 0; i < count && i < static_cast<int>(bingoClients.size()); ++i) {
        if (!bingoClients[i]) continue;
        bingoClients[i]->ActivateClient();
        activeClients.emplace_back(bingoClients[i]);
        active.push_back(bingoClients[i]);
    }
    return active;
}

std::vector<BingoClient*> BingoClientBase::GetActiveBingoClients() const {
    std::vector<BingoClient*> alive;
    for (const auto& client : activeClients)
        if (Project::Utilities::IsAlive(client)) alive.push_back(client.Get());
    return alive;
}

void BingoClientBase::DestroyAllBingoClients() {
    for (auto& client : _currentBingoClients)
        if (Project::Utilities::IsAlive(client)) engine::Destroy(client->gameObject());
    _currentBingoClients.clear();
    activeClients.clear();
}

}  // namespace Bingo
