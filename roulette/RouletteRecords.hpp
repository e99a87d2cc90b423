#pragma once
// Reading and writing the roulette spin's records (wire/Roulette.hpp). A
// spin answer is read error-first, so a refusal is never taken for a spin.
#include <optional>
#include <string>
#include <string_view>

#include "app/Records.hpp"
#include "wire/Roulette.hpp"

namespace Roulette {

std::string WriteRequestRouletteBody(const RequestRouletteBody& body);
std::optional<RequestRouletteBody> ReadRequestRouletteBody(std::string_view text);
std::optional<SpinResponse> ReadSpinResponse(std::string_view text);
// Error-first: the refusal when the answer is one, else the spin when it reads
// as one: an object with a winningNumber of 0..36 (anything else would land
// the ball on a made-up pocket).
app::Answer<SpinResponse> ReadSpinAnswer(std::string_view text);

}  // namespace Roulette
