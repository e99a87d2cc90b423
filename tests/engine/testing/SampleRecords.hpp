#pragma once
// Records as the game declares them: the header sees only json_fwd, the .cpp
// defines the readers and writers with ENGINE_JSON_RECORD.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace sample {

struct Item {
    std::string name;
    int count = 0;
};
void to_json(nlohmann::ordered_json& j, const Item& v);
void from_json(const nlohmann::ordered_json& j, Item& v);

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
void to_json(nlohmann::ordered_json& j, const Player& v);
void from_json(const nlohmann::ordered_json& j, Player& v);

}  // namespace sample
