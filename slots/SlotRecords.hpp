#pragma once
// Reading and writing the slot machine's records (wire/Slots.hpp). Answers
// are read error-first, so a refusal is never taken for a spin, and a spin
// answer counts only with the field and the user record it must carry.
#include <optional>
#include <string>
#include <string_view>

#include "app/Records.hpp"
#include "wire/Slots.hpp"

namespace SlotMachine {

std::string WriteBet(const Bet& body);
std::optional<Bet> ReadBet(std::string_view text);
// The refusal, else the spin when the text is an object with "gameField" and "userInfo".
app::Answer<GameData> ReadGameDataAnswer(std::string_view text);
app::Answer<Amounts> ReadAmountsAnswer(std::string_view text);

}  // namespace SlotMachine
