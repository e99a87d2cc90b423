#pragma once
// GameState: a game's per-player state on the server, kept as one record in
// the store's game_state table under the game's name. A game declares its
// state as a plain record (engine/core/Record.hpp) and loads and saves it
// inside the handler's transaction; a player with no saved state starts from
// the record's defaults. A stored text that no longer reads (an older shape
// with a wrong type) also starts from the defaults rather than failing the
// request: the state holds progress, never balances (those stay on the
// account).
#include <string>

#include "engine/core/Json.hpp"
#include "server/store/Store.hpp"

namespace server {

template <class State>
State LoadGameState(Store::Tx& tx, int64_t accountId, const std::string& game) {
    if (auto text = tx.GameState(accountId, game)) {
        if (auto state = engine::json::Parse<State>(*text)) return *state;
    }
    return State{};
}

template <class State>
void SaveGameState(Store::Tx& tx, int64_t accountId, const std::string& game, const State& state) {
    tx.SetGameState(accountId, game, engine::json::Write(state));
}

}  // namespace server
