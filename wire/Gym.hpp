#pragma once
// The gym's records: the equipment catalogue, the player's gym state (what
// they own and what trains now), the body naming one piece of equipment, and
// the finish answer with the calories a training burned. Times are
// milliseconds, calories kcal, prices coins.
//
// `currentEquipment` is empty while nothing trains (the server writes null).
// The client reads the answers error-first (gym/GymApi.hpp); the server reads
// the one body it takes strictly (server/Gym.hpp).
//
// Training:: holds the records of the older training client
// (gym/TrainingController.hpp): it reads the catalogue as a bare array, which
// it wraps under "Equipments" itself, and takes only the names from it.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Record.hpp"
#include "wire/Session.hpp"

struct Equipment {
    std::string name;  // the identity used in requests and every match between lists
    std::string title;
    int price = 0;
    int trainingTime = 0;
    int burnCalories = 0;
    int level = 0;
};
ENGINE_RECORD(Equipment, name, title, price, trainingTime, burnCalories, level)

struct Equipmets {
    std::vector<Equipment> equipments;
};
ENGINE_RECORD(Equipmets, equipments)

struct UserInfoAndEquipments {
    app::UserInfo user;
    bool training = false;
    int trainingTime = 0;
    std::optional<Equipment> currentEquipment;
    std::vector<Equipment> equipments;
};
ENGINE_RECORD(UserInfoAndEquipments, user, training, trainingTime, currentEquipment, equipments)

struct EquipmentName {
    std::string equipment;
};
ENGINE_RECORD(EquipmentName, equipment)

struct FinishTrainMessage {
    std::string message;
    int burnedCalories = 0;
};
ENGINE_RECORD(FinishTrainMessage, message, burnedCalories)

// Declared for the server's calorie notices; no flow sends or reads one yet.
struct CaloriesMessage {
    std::string message;
};
ENGINE_RECORD(CaloriesMessage, message)

namespace Training {

// Only the name is read: the older client keeps price, time and calories to itself.
struct Equipments {
    std::string name;
};
ENGINE_RECORD(Equipments, name)

struct RootObject {
    std::vector<::Training::Equipments> Equipments;
};
ENGINE_RECORD(RootObject, Equipments)

struct _equipment {
    std::string equipment;
};
ENGINE_RECORD(_equipment, equipment)

}  // namespace Training

namespace wire {

inline constexpr const char* kTrainingEquipments = "/api/training/equipments";
inline constexpr const char* kTrainingUserEquipments = "/api/training/user/equipments";
inline constexpr const char* kTrainingEquipmentBuy = "/api/training/equipment/buy";
inline constexpr const char* kTrainingStart = "/api/training/start";
inline constexpr const char* kTrainingTime = "/api/training/time";
inline constexpr const char* kTrainingTimeUpdate = "/api/training/time/update";
inline constexpr const char* kTrainingFinish = "/api/training/finish";

}  // namespace wire
