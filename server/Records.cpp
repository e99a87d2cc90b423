#include "server/Records.hpp"

#include <nlohmann/json.hpp>

#include <limits>

namespace server {
namespace {

using nlohmann::ordered_json;

ordered_json UserInfoJson(const UserInfo& r) {
    ordered_json j;
    j["username"] = r.username;
    j["familyName"] = r.familyName;
    j["name"] = r.name;
    j["caloriesBalance"] = r.caloriesBalance;
    j["balance"] = r.balance;
    j["freeSpins"] = r.freeSpins;
    j["lastBet"] = r.lastBet;
    j["level"] = r.level;
    j["progress"] = r.progress;
    j["bonusGameProgress"] = r.bonusGameProgress;
    j["burnedCalories"] = r.burnedCalories;
    j["slotAvailable"] = r.slotAvailable;
    j["dailySpinAvailable"] = r.dailySpinAvailable;
    j["bonusGameAvailable"] = r.bonusGameAvailable;
    return j;
}

std::string Dump(const ordered_json& j) {
    // Replacing invalid UTF-8 keeps a stored oddity from turning an answer into a fault.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The body as a JSON object, or nothing when it is not one.
std::optional<nlohmann::json> ReadObject(std::string_view body) {
    auto j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

// False when the key is present with a value that is not a string.
bool ReadString(const nlohmann::json& object, const char* key, std::string& out) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// False when the value is not a whole number; one above the 64-bit range reads as its maximum.
bool ReadInteger(const nlohmann::json& value, int64_t& out) {
    if (!value.is_number_integer()) return false;
    if (value.is_number_unsigned() &&
        value.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) {
        out = std::numeric_limits<int64_t>::max();
    } else {
        out = value.get<int64_t>();
    }
    return true;
}

std::optional<RouletteBet> ReadRouletteBet(const nlohmann::json& object, std::string& problem) {
    if (!object.is_object()) {
        problem = "Each bet must be an object with numbers and bet.";
        return std::nullopt;
    }
    RouletteBet bet;
    if (auto numbers = object.find("numbers"); numbers != object.end()) {
        if (!numbers->is_array()) {
            problem = "numbers must be an array of whole numbers.";
            return std::nullopt;
        }
        for (const auto& number : *numbers) {
            int64_t value = 0;
            if (!ReadInteger(number, value)) {
                problem = "numbers must be an array of whole numbers.";
                return std::nullopt;
            }
            bet.numbers.push_back(value);
        }
    }
    if (auto stake = object.find("bet"); stake != object.end() && !ReadInteger(*stake, bet.bet)) {
        problem = "bet must be a whole number of coins.";
        return std::nullopt;
    }
    return bet;
}

}  // namespace

std::string ToJson(const UserInfo& record) {
    return Dump(UserInfoJson(record));
}

std::string ToJson(const std::vector<UserScoreInfo>& rows) {
    ordered_json array = ordered_json::array();
    for (const auto& row : rows) array.push_back(UserInfoJson(row));
    return Dump(array);
}

std::string ToJson(const Error& r) {
    ordered_json j;
    j["error"] = r.error;
    j["error_descrition"] = r.error_descrition;
    j["message"] = r.message;
    j["status"] = r.status;
    return Dump(j);
}

std::string ToJson(const LoginResponse& r) {
    ordered_json j;
    j["access_token"] = r.access_token;
    j["token_type"] = r.token_type;
    j["refresh_token"] = r.refresh_token;
    j["expires_in"] = r.expires_in;
    j["scope"] = r.scope;
    j["jti"] = r.jti;
    return Dump(j);
}

std::string ToJson(const GameVisits& r) {
    ordered_json j;
    j["name"] = r.name;
    j["visits"] = r.visits;
    return Dump(j);
}

std::string ToJson(const RouletteSpinResponse& r) {
    ordered_json user;
    user["name"] = r.userDto.name;
    user["familyName"] = r.userDto.familyName;
    user["rouletteBalance"] = r.userDto.rouletteBalance;
    user["level"] = r.userDto.level;
    user["progress"] = r.userDto.progress;
    ordered_json j;
    j["winningNumber"] = r.winningNumber;
    j["wonAmount"] = r.wonAmount;
    j["userDto"] = std::move(user);
    return Dump(j);
}

std::optional<UserToken> ReadUserToken(std::string_view body) {
    auto object = ReadObject(body);
    if (!object) return std::nullopt;
    UserToken record;
    if (!ReadString(*object, "playToken", record.playToken) ||
        !ReadString(*object, "username", record.username)) {
        return std::nullopt;
    }
    return record;
}

std::optional<Query> ReadQuery(std::string_view body) {
    auto object = ReadObject(body);
    if (!object) return std::nullopt;
    Query record;
    if (!ReadString(*object, "query", record.query)) return std::nullopt;
    return record;
}

std::optional<RequestRouletteBody> ReadRouletteBody(std::string_view body, std::string* problem) {
    std::string reason;
    auto fail = [&](std::string text) -> std::optional<RequestRouletteBody> {
        if (problem) *problem = std::move(text);
        return std::nullopt;
    };
    auto object = ReadObject(body);
    if (!object) return fail("The body is not a JSON object.");
    RequestRouletteBody record;
    auto bets = object->find("bets");
    if (bets == object->end()) return record;
    if (!bets->is_array()) return fail("bets must be an array of bets.");
    for (const auto& item : *bets) {
        auto bet = ReadRouletteBet(item, reason);
        if (!bet) return fail(reason);
        record.bets.push_back(std::move(*bet));
    }
    return record;
}

}  // namespace server
