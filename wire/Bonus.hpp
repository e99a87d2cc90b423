#pragma once
// The bonus feeding game's records: the result the client posts to
// wire::kBonus when the game ends (the number of meals eaten) and the notice
// the server answers to the start. The start (PUT wire::kBonus) carries a
// body the server ignores; the result is answered with the user record
// (wire/Session.hpp). The client uses neither answer beyond its log.
//
// The server reads `calories` strictly (a whole number; see server/Bonus.hpp)
// and decides what the meals are worth.
#include <string>

#include "engine/core/Record.hpp"

namespace Bonus {

struct Body {
    int calories = 0;
};
ENGINE_RECORD(Body, calories)

// `opened`: a game is now open for this player; false when none was available.
struct StartNotice {
    bool opened = false;
    std::string message;
};
ENGINE_RECORD(StartNotice, opened, message)

}  // namespace Bonus

namespace wire {

// PUT starts a game, POST sends its result.
inline constexpr const char* kBonus = "/api/bonus";
// Test-only (the server's test-admin switch): PUT ?username=&bonusGameAvailable=true|false.
inline constexpr const char* kTestBonus = "/api/test/bonus";

}  // namespace wire
