#pragma once
// Bonus: the rules of the bonus feeding game on the server. Who may start a
// game (a player the slot machine made eligible), what a result may claim and
// what it is worth. Plain records in and out, with no HTTP and no SQL: the
// caller loads the account and the player's BonusState, applies a rule and
// saves both inside one store transaction, so two results of one game credit
// it once.
//
// A start with `bonusGameAvailable` clears the flag and opens one game (a
// newer start replaces an open one); without it nothing opens. A result pairs
// with the open game once and closes it. Its meals are clamped to 0 ...
// maxMeals, a cap no honest game can pass (meals per second × the longest
// game), and each meal adds kcalPerMeal to `caloriesBalance`, past the
// calorie maximum too. The same result sent again before the next start (a
// retry after a lost answer) is a repeat and credits nothing; any other
// result without an open game is refused.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Record.hpp"
#include "server/Accounts.hpp"

namespace server {

struct BonusSettings {
    int kcalPerMeal = 10;
    int maxMeals = 600;  // 10 meals a second × a 60 s game
};

// One player's bonus game on the server: an open game, and the meals last credited
// (cleared by the next opening start) so that a repeated result can be told apart.
struct BonusState {
    bool open = false;
    std::optional<int> lastCredited;
};
ENGINE_RECORD(BonusState, open, lastCredited)

enum class BonusOutcome {
    Credited,    // the open game closed, `kcal` added
    Repeat,      // the last credited result again: nothing added
    NoOpenGame,  // refused, nothing changed
};

struct BonusResult {
    BonusOutcome outcome = BonusOutcome::NoOpenGame;
    int meals = 0;  // after clamping
    int kcal = 0;   // added to the balance
};

class Bonus {
public:
    static constexpr const char* kGame = "bonus";

    explicit Bonus(BonusSettings settings = {});

    // True when a game opened (and the account's flag was cleared).
    bool Start(Account& account, BonusState& state) const;
    BonusResult Finish(Account& account, BonusState& state, int64_t claimedMeals) const;
    int ClampMeals(int64_t claimedMeals) const;

    // The claimed meals of a posted Body: nothing, with the reason in `problem`, for a
    // body that is not a JSON object or whose `calories` is not a whole number. A
    // missing key claims 0; a number past the 64-bit range reads as its maximum.
    static std::optional<int64_t> ReadClaim(std::string_view body, std::string* problem = nullptr);

    const BonusSettings& Settings() const { return settings_; }

private:
    BonusSettings settings_;
};

}  // namespace server
