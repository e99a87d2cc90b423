/*
 * Converts the gym's records to and from JSON, and reads the plain numbers that arrive without
 * JSON. The record readers hand on whatever engine::json gives; the number readers accept only
 * text that is wholly one int, so a partial number never gets through.
 */
#include "gym/GymRecords.hpp"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>

#include "engine/core/Json.hpp"

namespace Gym {

std::string WriteEquipmentName(const EquipmentName& body) {
    return engine::json::Write(body);
}

std::optional<Equipmets> ReadEquipmets(std::string_view text) {
    return engine::json::Parse<Equipmets>(text);
}

std::optional<UserInfoAndEquipments> ReadUserInfoAndEquipments(std::string_view text) {
    return engine::json::Parse<UserInfoAndEquipments>(text);
}

std::optional<Equipment> ReadEquipment(std::string_view text) {
    return engine::json::Parse<Equipment>(text);
}

std::optional<FinishTrainMessage> ReadFinishTrainMessage(std::string_view text) {
    return engine::json::Parse<FinishTrainMessage>(text);
}

std::optional<int> ReadElapsedMs(std::string_view text) {
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return std::nullopt;
    auto last = text.find_last_not_of(" \t\r\n");
    text = text.substr(first, last - first + 1);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first non-digit without an error, so the end check is what refuses
    // "12ms"; ec covers text with no number and values outside int.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int> ReadNoticeLevel(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // Here "\r" and "\n" are trimmed only at the end: " 7\r\n" gives 7, but "\n7" gives nothing.
    auto last = text.find_last_not_of(" \t\r\n");
    if (last == std::string_view::npos) return std::nullopt;
    text = text.substr(0, last + 1);
    int level = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return level;
}

std::optional<int> TrainingLeftMs(int trainingTime, int elapsedMs) {
    // Equal times are not over yet: 5000 and 5000 leave 0, 5000 and 5001 leave nothing.
    if (trainingTime < elapsedMs) return std::nullopt;
    // Subtracts in 64 bits, since a negative elapsed time could overflow int before the cap
    // applies.
    return int(std::min<int64_t>(int64_t(trainingTime) - elapsedMs, INT_MAX));
}

std::optional<Training::RootObject> ReadWrappedCatalogue(std::string_view bareArray) {
    return engine::json::Parse<Training::RootObject>("{\"Equipments\":" + std::string(bareArray) +
                                                     "}");
}

std::string WriteTrainingEquipment(const Training::_equipment& body) {
    return engine::json::Write(body);
}

}  // namespace Gym
