#pragma once
// Reward: a named reward with its quantity and icon (an editor asset); no
// flow reads it yet.
#include <string>

struct Reward {
    std::string Name;
    int quantity = 0;
    std::string Icon;
};
