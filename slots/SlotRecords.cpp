/*
 * Converts the slot machine's bets and answers to and from JSON text; in both answer readers the
 * refusal is tried first, and an answer with neither refusal nor record means the text could not
 * be read.
 */
#include "slots/SlotRecords.hpp"

#include "engine/core/Json.hpp"

namespace SlotMachine {

std::string WriteBet(const Bet& body) {
    return engine::json::Write(body);
}

std::optional<Bet> ReadBet(std::string_view text) {
    return engine::json::Parse<Bet>(text);
}

app::Answer<GameData> ReadGameDataAnswer(std::string_view text) {
    app::Answer<GameData> answer;
    answer.refusal = app::ReadRefusal(text);
    if (answer.refusal) return answer;
    auto value = engine::json::detail::ParseText(text, nullptr);
    // Checked on the raw value before the typed parse, so an unrelated object cannot pass as a
    // spin.
    if (!value || !value->is_object() || !value->contains("gameField") ||
        !value->contains("userInfo"))
        return answer;
    answer.record = engine::json::Parse<GameData>(*value);
    return answer;
}

app::Answer<Amounts> ReadAmountsAnswer(std::string_view text) {
    app::Answer<Amounts> answer;
    answer.refusal = app::ReadRefusal(text);
    if (!answer.refusal) answer.record = engine::json::Parse<Amounts>(text);
    return answer;
}

}  // namespace SlotMachine
