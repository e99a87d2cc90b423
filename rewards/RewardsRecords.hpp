#pragma once
// Reading the daily rewards' answers and writing the ladder's claim
// (wire/Rewards.hpp). Answers that can carry a refusal are read error-first,
// so a refusal is never taken for a prize; a prize the wheel cannot show (a
// segment off the wheel, a negative amount) is no record. The time answer is
// a bare number of seconds.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/Records.hpp"
#include "wire/Rewards.hpp"

namespace Rewards {

// Error-first: the refusal, else the prize when its position is one of the
// `segments` and its amount is not negative.
app::Answer<RewardItem> ReadRewardItemAnswer(std::string_view text, int segments);
std::optional<GradualAwardInfo> ReadGradualAwardInfo(std::string_view text);
std::string WriteAwardForRequest(const AwardForRequest& body);
// A whole number (seconds, coins), blanks around it allowed; nothing otherwise.
std::optional<int64_t> ReadWholeNumber(std::string_view text);
// The seconds left of `period` once `since` seconds have passed, capped at the
// int64_t range; 0 or less when it is over.
int64_t SecondsLeft(int64_t period, int64_t since);

// The standard time-span text of whole seconds: "hh:mm:ss", with "d." in
// front from a day up (86400 is "1.00:00:00") and "-" when negative.
std::string FormatTimeSpan(int64_t seconds);

}  // namespace Rewards
