/*
 * Turns reward answers into records, writes the claim, and does the arithmetic and text of a
 * countdown. The functions share no state. Text that cannot be read gives an empty result, which
 * callers must test for before using the value.
 */
#include "rewards/RewardsRecords.hpp"

#include <fmt/format.h>

#include <charconv>
#include <limits>

#include "engine/core/Json.hpp"

namespace Rewards {

app::Answer<RewardItem> ReadRewardItemAnswer(std::string_view text, int segments) {
    app::Answer<RewardItem> answer;
    answer.refusal = app::ReadRefusal(text);
    if (answer.refusal) return answer;
    auto item = engine::json::Parse<RewardItem>(text);
    // A prize that fails here leaves both refusal and record empty, which sets it apart from a
    // refusal. With 8 segments, positions 0 to 7 pass.
    if (item && item->position >= 0 && item->position < segments && item->amount >= 0)
        answer.record = std::move(item);
    return answer;
}

std::optional<GradualAwardInfo> ReadGradualAwardInfo(std::string_view text) {
    return engine::json::Parse<GradualAwardInfo>(text);
}

std::string WriteAwardForRequest(const AwardForRequest& body) {
    return engine::json::Write(body);
}

std::optional<int64_t> ReadWholeNumber(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "12.5" stops at the dot and gives nothing.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int64_t SecondsLeft(int64_t period, int64_t since) {
    int64_t left = 0;
    if (__builtin_sub_overflow(period, since, &left))
        return since < 0 ? std::numeric_limits<int64_t>::max()
                         : std::numeric_limits<int64_t>::min();
    return left;
}

std::string FormatTimeSpan(int64_t seconds) {
    std::string sign = seconds < 0 ? "-" : "";
    // Adding 1 before negating keeps the lowest int64_t from overflowing. For example, -90061
    // becomes 90061 and prints as "-1.01:01:01".
    uint64_t s = seconds < 0 ? uint64_t(-(seconds + 1)) + 1 : uint64_t(seconds);
    uint64_t days = s / 86400;
    std::string text = fmt::format("{:02}:{:02}:{:02}", s / 3600 % 24, s / 60 % 60, s % 60);
    if (days > 0) text = fmt::format("{}.{}", days, text);
    return sign + text;
}

}  // namespace Rewards
