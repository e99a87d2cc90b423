/*
 * RewardChecker asks CheckRewardTime each frame; the answer travels as an event argument, while
 * the text waits in the static TimeLeftText. The check must therefore come before TimeLeftUpdate,
 * whose listeners read that text. FormatRewardTime and ParseRewardTime are two directions of one
 * local-time form, so a change to one needs the same change in the other.
 */
#include "rewards/AvailabilityReward.hpp"

#include <fmt/format.h>

#include <cstdio>
#include <ctime>

#include "app/PlayerDatabase.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/PlayerPrefs.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "rewards/GetRewardTest.hpp"
#include "rewards/RewardsRecords.hpp"

using engine::Log;

std::string AvailabilityReward::FormatRewardTime(TimePoint time) {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(time.time_since_epoch()).count();
    // Division truncates towards zero, so times before 1970 need a correction to round down: −1 ms
    // becomes second −1 with fraction 999.
    std::time_t seconds = std::time_t(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
    int fraction = int((ms % 1000 + 1000) % 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}.{:03}", local.tm_mon + 1, local.tm_mday,
                       local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec, fraction);
}

std::optional<AvailabilityReward::TimePoint> AvailabilityReward::ParseRewardTime(
    const std::string& text) {
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, fraction = 0;
    char tail = 0;
    // Seven conversions mean that each field was read; a leftover character would fill tail and
    // make eight. The length test also refuses shortened fields such as 1/2/2024, which %2d alone
    // would accept.
    if (text.size() != 23 ||
        std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d.%3d%c", &month, &day, &year, &hour,
                    &minute, &second, &fraction, &tail) != 7)
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59 ||
        fraction < 0 || year < 1970)
        return std::nullopt;
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving time applies on that date.
    local.tm_isdst = -1;
    std::time_t seconds = std::mktime(&local);
    // mktime rolls impossible dates over instead of failing: 02/30/2024 becomes March 1, so the
    // changed day gives it away.
    if (seconds == std::time_t(-1) || local.tm_mday != day) return std::nullopt;
    return std::chrono::system_clock::from_time_t(seconds) + std::chrono::milliseconds(fraction);
}

std::optional<bool> AvailabilityReward::CheckRewardTime(std::string* failure) {
    lastTimeReward = engine::PlayerPrefs::GetString(GetRewardTest::kLastTimeRewardKey, "");
    if (lastTimeReward.empty()) {
        TimeLeftText = kFirstReward;
        return true;
    }
    auto stored = ParseRewardTime(lastTimeReward);
    if (!stored) {
        if (failure) *failure = "can't read the stored time '" + lastTimeReward + "'";
        // TimeLeftText is left alone here, so the panel goes on showing the previous text.
        return std::nullopt;
    }
    using namespace std::chrono;
    auto elapsed = Project::PlayerData::PlayerDatabase::deviceNow() - *stored;
    if (elapsed >= hours(24)) {
        TimeLeftText = kRewardReady;
        return true;
    }
    // The time left without its fraction of a second.
    auto left = duration_cast<milliseconds>(hours(24) - elapsed).count();
    // In the last second the division gives 0: with 500 ms left, zero seconds are formatted
    // although the reward is not yet due.
    TimeLeftText = Rewards::FormatTimeSpan(left / 1000);
    return false;
}

void RewardChecker::Update() {
    std::string failure;
    auto available = AvailabilityReward::CheckRewardTime(&failure);
    if (available)
        RewardIsAvailable(*available);
    else
        Log::Error("Rewards Available" + failure);
    // Raised after a failed check as well, whereas RewardIsAvailable is skipped then and the
    // button keeps its state.
    TimeLeftUpdate();
}

void RewardPanel::OnEnable() {
    // −1 equals neither false nor true, so the first event after enabling sets up the button
    // handler whatever its value.
    _status = -1;
    RewardChecker::RewardIsAvailable.Add(this, &RewardPanel::ChangeButtonStatus);
    RewardChecker::TimeLeftUpdate.Add(this, &RewardPanel::ChangeRewardInfoText);
}

void RewardPanel::OnDisable() {
    RewardChecker::RewardIsAvailable.Remove(this, &RewardPanel::ChangeButtonStatus);
    RewardChecker::TimeLeftUpdate.Remove(this, &RewardPanel::ChangeRewardInfoText);
}

void RewardPanel::ChangeRewardInfoText() {
    if (rewardInfoText) rewardInfoText->text = AvailabilityReward::TimeLeftText;
}

void RewardPanel::ChangeButtonStatus(bool status) {
    if (RewardBttnText)
        RewardBttnText->text =
            status ? RewardIsAvailableButtonText : RewardIsNotAvailableButtonText;
    // The event comes every frame, so the click handler is replaced just when the status changes.
    // The caption above is written each time.
    if (!rewardBttn || _status == int(status)) return;
    _status = int(status);
    // Without this the old handler would stay, and one click would both open the wheel and run the
    // plain close.
    rewardBttn->onClick.RemoveAll();
    if (status)
        rewardBttn->onClick.Add(this, &RewardPanel::OpenWheelFortune);
    else
        rewardBttn->onClick.Add(this, &RewardPanel::CloseWindow);
}

void RewardPanel::OpenWheelFortune() {
    if (FortunePanel) FortunePanel->SetActive(true);
    gameObject().SetActive(false);
}

void RewardPanel::CloseWindow() {
    gameObject().SetActive(false);
}
