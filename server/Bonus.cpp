/*
 * Opens a player's bonus game, turns a claimed meal count into calories and closes the game, by
 * editing the Account and BonusState passed in. Finish credits only while state.open is set, so a
 * second result is judged against lastCredited alone. ReadClaim touches no state and can run
 * before either.
 */
#include "server/Bonus.hpp"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

namespace server {

Bonus::Bonus(BonusSettings settings) : settings_(settings) {}

bool Bonus::Start(Account& account, BonusState& state) const {
    if (!account.info.bonusGameAvailable) return false;
    account.info.bonusGameAvailable = false;
    state.open = true;
    state.lastCredited.reset();
    return true;
}

int Bonus::ClampMeals(int64_t claimedMeals) const {
    return static_cast<int>(std::clamp<int64_t>(claimedMeals, 0, settings_.maxMeals));
}

BonusResult Bonus::Finish(Account& account, BonusState& state, int64_t claimedMeals) const {
    BonusResult result;
    result.meals = ClampMeals(claimedMeals);
    if (!state.open) {
        // Clamped counts are compared: with a cap of 600, a credited claim of 700 followed by one
        // of 900 is a Repeat. An empty lastCredited equals no count.
        result.outcome =
            state.lastCredited == result.meals ? BonusOutcome::Repeat : BonusOutcome::NoOpenGame;
        return result;
    }
    int64_t kcal = int64_t(result.meals) * settings_.kcalPerMeal;
    int64_t balance = std::min<int64_t>(int64_t(account.info.caloriesBalance) + kcal,
                                        std::numeric_limits<int>::max());
    // Near the int maximum less than the full worth is added: 30 below it, 5 meals at 10 kcal
    // credit 30, not 50.
    result.kcal = static_cast<int>(balance - account.info.caloriesBalance);
    account.info.caloriesBalance = static_cast<int>(balance);
    state.open = false;
    state.lastCredited = result.meals;
    result.outcome = BonusOutcome::Credited;
    return result;
}

std::optional<int64_t> Bonus::ReadClaim(std::string_view body, std::string* problem) {
    auto fail = [&](const char* reason) -> std::optional<int64_t> {
        if (problem) *problem = reason;
        return std::nullopt;
    };
    auto j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("The body is not a JSON object.");
    auto calories = j.find("calories");
    if (calories == j.end()) return int64_t{0};
    if (!calories->is_number_integer()) return fail("calories must be a whole number of meals.");
    // Read as int64_t, such a value would turn negative and be clamped to 0 meals instead of the
    // cap.
    if (calories->is_number_unsigned() &&
        calories->get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) {
        return std::numeric_limits<int64_t>::max();
    }
    return calories->get<int64_t>();
}

}  // namespace server
