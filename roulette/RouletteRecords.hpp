#pragma once
// The wire records of the roulette spin: the body posted to
// "/api/roulette/spin" (one Roulette::Bet per chip on the table, the covered
// numbers 0..36 ascending) and the answer (the winning number, the prize and
// the player after the spin). Keys are the field names, written in
// declaration order; readers never throw: anything unreadable is "no record".
// A spin answer is read error-first, so a refusal is never taken for a spin.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Records.hpp"

namespace Roulette {

struct Bet {
    std::vector<int> numbers;
    int bet = 0;
};

struct RouletteUserInfo {
    std::string name;
    std::string familyName;
    int rouletteBalance = 0;
    int level = 0;
    int progress = 0;
};

void to_json(nlohmann::ordered_json& j, const Bet& v);
void from_json(const nlohmann::ordered_json& j, Bet& v);
void to_json(nlohmann::ordered_json& j, const RouletteUserInfo& v);
void from_json(const nlohmann::ordered_json& j, RouletteUserInfo& v);

}  // namespace Roulette

struct RequestRouletteBody {
    std::vector<Roulette::Bet> bets;
};

struct SpinResponse {
    int winningNumber = 0;
    int wonAmount = 0;
    Roulette::RouletteUserInfo userDto;
};

void to_json(nlohmann::ordered_json& j, const RequestRouletteBody& v);
void from_json(const nlohmann::ordered_json& j, RequestRouletteBody& v);
void to_json(nlohmann::ordered_json& j, const SpinResponse& v);
void from_json(const nlohmann::ordered_json& j, SpinResponse& v);

namespace Roulette {

inline constexpr int kLowestNumber = 0;
inline constexpr int kHighestNumber = 36;

std::string WriteRequestRouletteBody(const RequestRouletteBody& body);
std::optional<RequestRouletteBody> ReadRequestRouletteBody(std::string_view text);
std::optional<SpinResponse> ReadSpinResponse(std::string_view text);
// Error-first: the refusal when the answer is one, else the spin when it reads
// as one: an object with a winningNumber of 0..36 (anything else would land
// the ball on a made-up pocket).
app::Answer<SpinResponse> ReadSpinAnswer(std::string_view text);

}  // namespace Roulette
