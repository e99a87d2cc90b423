/*
 * Converts the roulette records to and from JSON text, with extra checks on a spin answer before
 * it is accepted.
 */
#include "roulette/RouletteRecords.hpp"

#include "engine/core/Json.hpp"

namespace Roulette {

std::string WriteRequestRouletteBody(const RequestRouletteBody& body) {
    return engine::json::Write(body);
}

std::optional<RequestRouletteBody> ReadRequestRouletteBody(std::string_view text) {
    return engine::json::Parse<RequestRouletteBody>(text);
}

std::optional<SpinResponse> ReadSpinResponse(std::string_view text) {
    return engine::json::Parse<SpinResponse>(text);
}

app::Answer<SpinResponse> ReadSpinAnswer(std::string_view text) {
    app::Answer<SpinResponse> answer;
    answer.refusal = app::ReadRefusal(text);
    if (answer.refusal) return answer;
    auto value = engine::json::detail::ParseText(text, nullptr);
    // Text that does not parse, is not an object, lacks winningNumber or holds one outside the
    // range comes back with neither refusal nor record, so callers have to handle that third
    // outcome.
    if (!value || !value->is_object() || !value->contains("winningNumber")) return answer;
    auto spin = engine::json::Parse<SpinResponse>(*value);
    if (spin && spin->winningNumber >= kLowestNumber && spin->winningNumber <= kHighestNumber)
        answer.record = std::move(spin);
    return answer;
}

}  // namespace Roulette
