#pragma once
// Records as the game declares them: a plain struct and its key list, in a
// header that needs no JSON library.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Record.hpp"

namespace sample {

struct Item {
    std::string name;
    int count = 0;
};
ENGINE_RECORD(Item, name, count)

struct Player {
    std::string username;
    int balance = 0;
    float ratio = 0.f;
    bool active = false;
    Item favourite;
    std::vector<Item> items;
    std::optional<int> bonus;
    std::optional<std::string> note = "default note";
    int level = 7;
};
ENGINE_RECORD(Player, username, balance, ratio, active, favourite, items, bonus, note, level)

}  // namespace sample
