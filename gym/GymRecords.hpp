#pragma once
// Reading and writing the gym's records (wire/Gym.hpp) on the client. Answers
// that may carry a refusal are read error-first (app/Records.hpp), so a
// refusal is never taken for a gym state or a bought piece.
#include <optional>
#include <string>
#include <string_view>

#include "app/Records.hpp"
#include "wire/Gym.hpp"

namespace Gym {

std::string WriteEquipmentName(const EquipmentName& body);
std::optional<Equipmets> ReadEquipmets(std::string_view text);
std::optional<UserInfoAndEquipments> ReadUserInfoAndEquipments(std::string_view text);
std::optional<Equipment> ReadEquipment(std::string_view text);
std::optional<FinishTrainMessage> ReadFinishTrainMessage(std::string_view text);
// The elapsed time: a bare decimal integer in the int range, blanks around allowed.
std::optional<int> ReadElapsedMs(std::string_view text);
// The level after a level-up notice's mark: a decimal integer in the int range,
// blanks before it and blanks or line ends after it allowed.
std::optional<int> ReadNoticeLevel(std::string_view text);
// The milliseconds left of a training of `trainingTime` ms once `elapsedMs` have
// passed (at most INT_MAX); nothing when it is over.
std::optional<int> TrainingLeftMs(int trainingTime, int elapsedMs);

// The older client's catalogue: a bare array, wrapped under "Equipments" first.
std::optional<Training::RootObject> ReadWrappedCatalogue(std::string_view bareArray);
std::string WriteTrainingEquipment(const Training::_equipment& body);

}  // namespace Gym
