#pragma once
// BingoClientBase: makes the lobby's clients and decides who takes part. The
// lobby (StateMachine::MenuState, through its bingo links) asks it for one
// client per ticket on offer, gives each an order drawn from the orders on
// the menu (two may order the same dish), and activates as many as the
// current ticket has cards. Shuffles draw from the screen's generator, so a
// seeded run meets the same clients.
#include <vector>

#include "bingo/BingoClient.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"

namespace StateMachine {
class MenuState;
}

namespace Bingo {

class BingoClientBase : public engine::Component {
public:
    // Scene data.
    std::vector<BingoClientData> _bingoClientsData;
    std::vector<engine::Prefab> persons;
    StateMachine::MenuState* _menuState = nullptr;

    std::vector<engine::Ref<BingoClient>> _currentBingoClients;
    std::vector<engine::Ref<BingoClient>> activeClients;

    std::vector<BingoClient*> InstantiateBingoClients(int count, engine::Transform* parent);
    void InitClients(const std::vector<BingoClient*>& bingoClients);
    std::vector<BingoClient*> ActivateBingoClients(int count,
                                                   const std::vector<BingoClient*>& bingoClients);
    std::vector<BingoClient*> GetActiveBingoClients() const;
    void DestroyAllBingoClients();
    const std::vector<BingoClientData>& GetListBingoClientsData() const {
        return _bingoClientsData;
    }
};

}  // namespace Bingo
