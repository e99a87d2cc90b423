#pragma once
// Gym: the rules of the gym on the server's clock. The catalogue, buying a
// piece of equipment, starting a training on an owned piece, the elapsed time
// of the running one and its finish, which burns the piece's calories when the
// player trained long enough. Plain records in and out, no HTTP and no SQL:
// the caller loads the player's GymState and account inside one store
// transaction, applies one rule and saves both, so two requests of one player
// never pay or burn twice.
//
// The training runs on the server's clock alone: the client counts down for
// display and asks for the elapsed time on start-up and resume, so a pause or
// a restart of the app loses nothing. A finish is honoured from the piece's
// training time less the tolerance (the client's request time-out and a
// margin), so a client whose countdown ran a little fast is not cheated.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Record.hpp"
#include "server/Accounts.hpp"
#include "wire/Gym.hpp"

namespace server {

// The per-player gym state in the store (server/GameState.hpp, game "gym").
struct GymState {
    std::vector<std::string> owned;  // equipment names, in the order bought
    std::string training;            // the name of the piece that trains; empty: none
    int64_t startedAtMs = 0;
};
ENGINE_RECORD(GymState, owned, training, startedAtMs)

// The settings of the gym: what it sells and how early a finish still counts.
struct GymSettings {
    std::vector<Equipment> catalogue = DefaultCatalogue();
    int64_t finishToleranceMs = 12000;  // the client's 10 s request time-out and 2 s

    static std::vector<Equipment> DefaultCatalogue();
};

// Why a buy or a start is refused; each has a text for the player.
enum class GymRefusal {
    None,
    UnknownEquipment,
    AlreadyOwned,
    LevelTooLow,
    NotEnoughMoney,
    NotOwned,
    OtherTraining,
    NoTraining,
};

struct GymVerdict {
    GymRefusal refusal = GymRefusal::None;
    std::string message;
    explicit operator bool() const { return refusal == GymRefusal::None; }
};

class Gym {
public:
    static constexpr const char* kGameName = "gym";

    explicit Gym(GymSettings settings = {});

    const std::vector<Equipment>& Catalogue() const { return settings_.catalogue; }
    const Equipment* Find(const std::string& name) const;

    // The player's state as the client reads it: owned pieces in catalogue form,
    // the running piece (or none) and its length.
    UserInfoAndEquipments StateOf(const GymState& state, const UserInfo& user) const;

    // Takes exactly the price off the balance and adds the piece to the owned ones.
    GymVerdict Buy(GymState& state, Account& account, const std::string& name) const;

    // Starts a training on an owned piece now. The piece that already trains
    // starts again without its clock moving.
    GymVerdict Start(GymState& state, const std::string& name, int64_t nowMs) const;

    // Milliseconds since the running training started, at most the int range;
    // nothing while none runs.
    std::optional<int> Elapsed(const GymState& state, int64_t nowMs) const;

    // Ends the running training (there may be none): it burns the piece's calories
    // when it lasted its time less the tolerance, else nothing, and the message says
    // which. The calorie balance never goes below 0.
    FinishTrainMessage Finish(GymState& state, Account& account, int64_t nowMs) const;

    static std::string RefusalText(GymRefusal refusal, const Equipment* piece = nullptr);

private:
    GymSettings settings_;
};

// The gym state answer with `currentEquipment` written as null while nothing trains.
std::string WriteGymState(const UserInfoAndEquipments& state);
// The body naming a piece of equipment, read strictly: nothing for a body that is not
// an object or whose "equipment" is not a text.
std::optional<EquipmentName> ReadEquipmentName(std::string_view body);

}  // namespace server
