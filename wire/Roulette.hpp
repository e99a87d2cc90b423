#pragma once
// The roulette spin's records: the body posted to wire::kRouletteSpin (one Bet
// per chip on the table, the covered numbers 0..36 ascending) and the answer
// (the winning number, the prize and the player after the spin).
//
// Stakes and numbers are 64-bit on the wire for both sides: the client's fit
// in an int either way, and the server must see a value out of range as
// itself, to refuse it, rather than wrapped into a valid one. The client reads
// the answer error-first and plays only a number on the wheel
// (roulette/RouletteApi.hpp); the server reads the body strictly and says what
// is wrong with it (server/Roulette.hpp).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Record.hpp"

namespace Roulette {

inline constexpr int kLowestNumber = 0;
inline constexpr int kHighestNumber = 36;

struct Bet {
    std::vector<int64_t> numbers;
    int64_t bet = 0;
};
ENGINE_RECORD(Bet, numbers, bet)

struct RouletteUserInfo {
    std::string name;
    std::string familyName;
    int rouletteBalance = 0;
    int level = 0;
    int progress = 0;
};
ENGINE_RECORD(RouletteUserInfo, name, familyName, rouletteBalance, level, progress)

}  // namespace Roulette

struct RequestRouletteBody {
    std::vector<Roulette::Bet> bets;
};
ENGINE_RECORD(RequestRouletteBody, bets)

struct SpinResponse {
    int winningNumber = 0;
    int wonAmount = 0;
    Roulette::RouletteUserInfo userDto;
};
ENGINE_RECORD(SpinResponse, winningNumber, wonAmount, userDto)

namespace wire {

inline constexpr const char* kRouletteSpin = "/api/roulette/spin";

}  // namespace wire
