/*
 * Turns wire records into JSON text and request bodies into records. Writing, and reading the
 * token and the board query, goes straight to engine::json. The roulette body is read by hand,
 * which lets a refusal say what is wrong: ReadRouletteBody takes the object from ReadObject and
 * hands each bet to ReadRouletteBet. The first problem ends the reading, and no partly read list
 * is returned.
 */
#include "server/Records.hpp"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Json.hpp"

namespace server {
namespace {

// The body as a JSON object, or nothing when it is not one.
std::optional<nlohmann::json> ReadObject(std::string_view body) {
    // With exceptions turned off, malformed text comes back as a discarded value, so bad input
    // ends in nullopt and not in a throw.
    auto j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

// False when the value is not a whole number; one above the 64-bit range reads as its maximum.
bool ReadInteger(const nlohmann::json& value, int64_t& out) {
    // A float fails here even when it is whole, such as 2.0.
    if (!value.is_number_integer()) return false;
    // Converting an unsigned value above the signed maximum would wrap it to a negative one.
    // 9223372036854775808 becomes 9223372036854775807 instead, which Roulette::Check still refuses
    // as a number or a stake.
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
    // A missing key leaves the list empty and passes here; Roulette::Check refuses it later. A
    // null is present but no array, so it fails here.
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
    return engine::json::Write(record);
}

std::string ToJson(const std::vector<UserScoreInfo>& rows) {
    return engine::json::Write(rows);
}

// Every refusal carries its "error" key, even an empty one: its presence is
// what makes an answer a refusal.
std::string ToJson(const Error& record) {
    Error written = record;
    if (!written.error) written.error = "";
    return engine::json::Write(written);
}

std::string ToJson(const LoginResponse& record) {
    return engine::json::Write(record);
}

std::string ToJson(const GameVisits& record) {
    return engine::json::Write(record);
}

std::string ToJson(const RouletteSpinResponse& record) {
    return engine::json::Write(record);
}

std::optional<UserToken> ReadUserToken(std::string_view body) {
    return engine::json::Parse<UserToken>(body);
}

std::optional<Query> ReadQuery(std::string_view body) {
    return engine::json::Parse<Query>(body);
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
    // A body of {} is a valid record without bets, and Roulette::Check gives the refusal for it.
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
