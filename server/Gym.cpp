/*
 * Applies the gym's rules to a GymState and an Account that the caller passes in and saves
 * afterwards. Equipment is named by text throughout, and Find turns a name into its catalogue
 * entry, so price, level, length and calories come from the catalogue and not from the player's
 * state. Buy and Start run their checks first and change something only when all of them pass.
 * Finish has no refusal: it ends whatever is stored and reports the result in its message. The
 * last two functions turn the state into JSON and a request body into a name.
 */
#include "server/Gym.hpp"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

#include "engine/core/Json.hpp"

namespace server {

// The name at the front of each row is what GymState stores in `owned` and `training`, so renaming
// a piece here detaches it from players who bought it.
std::vector<Equipment> GymSettings::DefaultCatalogue() {
    return {
        {"treadmill", "Treadmill", 0, 60'000, 200, 1},
        {"bike", "Exercise bike", 500, 120'000, 300, 2},
        {"rowing", "Rowing machine", 1500, 180'000, 450, 3},
        {"boxing", "Punching bag", 3000, 300'000, 600, 4},
        {"barbell", "Barbell", 6000, 420'000, 800, 5},
        {"rings", "Gymnastic rings", 10000, 600'000, 1000, 6},
    };
}

Gym::Gym(GymSettings settings) : settings_(std::move(settings)) {}

// The pointer leads into settings_.catalogue, so it is valid only while this Gym lives. Null means
// the name is not in the catalogue.
const Equipment* Gym::Find(const std::string& name) const {
    for (const auto& piece : settings_.catalogue)
        if (piece.name == name) return &piece;
    return nullptr;
}

UserInfoAndEquipments Gym::StateOf(const GymState& state, const UserInfo& user) const {
    UserInfoAndEquipments answer;
    answer.user = user;
    // An owned name that has left the catalogue is skipped here but stays in the stored state.
    for (const auto& name : state.owned)
        if (const auto* piece = Find(name)) answer.equipments.push_back(*piece);
    if (const auto* piece = state.training.empty() ? nullptr : Find(state.training)) {
        answer.training = true;
        answer.trainingTime = piece->trainingTime;
        answer.currentEquipment = *piece;
    }
    return answer;
}

std::string Gym::RefusalText(GymRefusal refusal, const Equipment* piece) {
    switch (refusal) {
        case GymRefusal::UnknownEquipment:
            return "There is no such equipment in the gym.";
        case GymRefusal::AlreadyOwned:
            return "You already own this equipment.";
        case GymRefusal::LevelTooLow:
            // The one text that needs the piece; without it the level reads 0.
            return "Available at level " + std::to_string(piece ? piece->level : 0);
        case GymRefusal::NotEnoughMoney:
            return "Not enough money";
        case GymRefusal::NotOwned:
            return "Buy this equipment first.";
        case GymRefusal::OtherTraining:
            return "You need to finish training first!";
        case GymRefusal::NoTraining:
            return "No training is running.";
        case GymRefusal::None:
            break;
    }
    return {};
}

namespace {

GymVerdict Refuse(GymRefusal refusal, const Equipment* piece = nullptr) {
    return {refusal, Gym::RefusalText(refusal, piece)};
}

bool Owns(const GymState& state, const std::string& name) {
    return std::find(state.owned.begin(), state.owned.end(), name) != state.owned.end();
}

}  // namespace

GymVerdict Gym::Buy(GymState& state, Account& account, const std::string& name) const {
    const Equipment* piece = Find(name);
    if (!piece) return Refuse(GymRefusal::UnknownEquipment);
    if (Owns(state, name)) return Refuse(GymRefusal::AlreadyOwned);
    // Ownership is tested before level and money, so a repeated buy is told it owns the piece even
    // when the balance is now too low.
    if (account.info.level < piece->level) return Refuse(GymRefusal::LevelTooLow, piece);
    // A balance equal to the price is enough: 500 buys the bike and leaves 0.
    if (account.info.balance < piece->price) return Refuse(GymRefusal::NotEnoughMoney);
    account.info.balance -= piece->price;
    state.owned.push_back(name);
    return {};
}

GymVerdict Gym::Start(GymState& state, const std::string& name, int64_t nowMs) const {
    const Equipment* piece = Find(name);
    if (!piece) return Refuse(GymRefusal::UnknownEquipment);
    if (!Owns(state, name)) return Refuse(GymRefusal::NotOwned);
    // Success without touching startedAtMs, so a client that repeats its request keeps the time
    // already trained.
    if (state.training == name) return {};
    // A stored training whose piece is no longer in the catalogue does not block a new one; it is
    // overwritten below.
    if (!state.training.empty() && Find(state.training)) return Refuse(GymRefusal::OtherTraining);
    state.training = name;
    state.startedAtMs = nowMs;
    return {};
}

std::optional<int> Gym::Elapsed(const GymState& state, int64_t nowMs) const {
    if (state.training.empty()) return std::nullopt;
    // A clock that stepped back gives 0 instead of a negative time, and INT_MAX caps the result at
    // about 24.8 days.
    return int(std::clamp<int64_t>(nowMs - state.startedAtMs, 0, INT_MAX));
}

FinishTrainMessage Gym::Finish(GymState& state, Account& account, int64_t nowMs) const {
    FinishTrainMessage answer;
    // A stored name that Find does not know counts as no training.
    const Equipment* piece = state.training.empty() ? nullptr : Find(state.training);
    if (!piece) {
        answer.message = RefusalText(GymRefusal::NoTraining);
    } else if (nowMs - state.startedAtMs >= piece->trainingTime - settings_.finishToleranceMs) {
        answer.burnedCalories = piece->burnCalories;
        answer.message = "Training finished.";
    } else {
        answer.message = "The training was ended before its time: nothing was burned.";
    }
    // Cleared on each path, so an early finish loses the training and a second finish finds none
    // to burn.
    state.training.clear();
    state.startedAtMs = 0;
    UserInfo& user = account.info;
    user.caloriesBalance = std::max(0, user.caloriesBalance - answer.burnedCalories);
    // The sum is made in 64 bits and capped before narrowing, since an int addition could overflow
    // first.
    user.burnedCalories =
        int(std::min<int64_t>(int64_t(user.burnedCalories) + answer.burnedCalories, INT_MAX));
    return answer;
}

std::string WriteGymState(const UserInfoAndEquipments& state) {
    // The record is written and parsed again so that its fields can be picked by key; one the
    // writer left out becomes null in the answer.
    auto written = nlohmann::ordered_json::parse(engine::json::Write(state));
    nlohmann::ordered_json answer;
    for (const char* key : {"user", "training", "trainingTime", "currentEquipment", "equipments"})
        answer[key] = written.contains(key) ? written[key] : nlohmann::ordered_json();
    return answer.dump();
}

std::optional<EquipmentName> ReadEquipmentName(std::string_view body) {
    return engine::json::Parse<EquipmentName>(body);
}

}  // namespace server
