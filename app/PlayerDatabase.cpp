/*
 * Keeps player values in the preference store and works out day counts from server time rather
 * than from the device clock alone. GetServerTime fetches a stamp, ParseDaytimeAnswer turns it
 * into a time point, and the result is stored as local text beside the device time of the request.
 * SetDaysSince writes a day stamp based on that stored time, and GetDaysSince later compares the
 * two, asking the server again when the stored time is from another day. Coin changes go through
 * one setter that saves and then raises the change event.
 */
#include "app/PlayerDatabase.hpp"

#include <ctime>
#include <iomanip>
#include <sstream>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/net/TcpClient.hpp"
#include "engine/store/PlayerPrefs.hpp"

namespace Project::PlayerData {

using engine::PlayerPrefs;

namespace {

std::string Flag(bool value) {
    return value ? "True" : "False";
}
bool ReadFlag(const char* key) {
    // A missing key reads as false, as does any text other than exactly "True", so Flag and
    // ReadFlag must keep the same spelling.
    return PlayerPrefs::GetString(key, "False") == "True";
}

std::tm LocalTm(PlayerDatabase::TimePoint time) {
    std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int y, int m, int d) {
    // January and February count as months 10 and 11 of the year before, which puts the leap day
    // at the end of the counted year. 2024-03-01 gives era 5, yoe 24, doy 0 and doe 8766, so
    // 730485 + 8766 - 719468 = 19783.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int64_t LocalDay(PlayerDatabase::TimePoint time) {
    auto tm = LocalTm(time);
    return DaysFromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

}  // namespace

PlayerDatabase* PlayerDatabase::Instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<PlayerDatabase>(true);
    return instance_;
}

void PlayerDatabase::OnEnable() {
    instance_ = this;
    boostersText.clear();
    playerCurrencyBalance_ = PlayerCurrencyBalanceCoins();
}

int PlayerDatabase::PlayerCurrencyBalanceCoins() {
    playerCurrencyBalance_ = PlayerPrefs::GetInt(CurrencyBalanceAlias, DefaultCurrencyBalance);
    return playerCurrencyBalance_;
}

void PlayerDatabase::SetPlayerCurrencyBalanceCoins(int value) {
    // Read before the write, because the event carries old minus new: going from 100 to 130 sends
    // -30, and a spend sends a positive number.
    int old = PlayerCurrencyBalanceCoins();
    PlayerPrefs::SetInt(CurrencyBalanceAlias, value);
    PlayerPrefs::Save();
    playerCurrencyBalance_ = value;
    OnCurrencyBalanceChanged.Invoke(old - value);
}

void PlayerDatabase::IncreaseCurrencyBalanceCoins(int value) {
    SetPlayerCurrencyBalanceCoins(PlayerCurrencyBalanceCoins() + value);
}

void PlayerDatabase::SetNormalUserData() {
    SetPlayerCurrencyBalanceCoins(7);
}

int PlayerDatabase::StackableRewardsOpenedCount() {
    return PlayerPrefs::GetInt(StackableRewardsOpenedCountAlias);
}
void PlayerDatabase::SetStackableRewardsOpenedCount(int value) {
    PlayerPrefs::SetInt(StackableRewardsOpenedCountAlias, value);
}
int PlayerDatabase::StackableRewardsWheelSpinOpenedCount() {
    return PlayerPrefs::GetInt(StackableRewardsWheelSpinOpenedCountAlias);
}
void PlayerDatabase::SetStackableRewardsWheelSpinOpenedCount(int value) {
    PlayerPrefs::SetInt(StackableRewardsWheelSpinOpenedCountAlias, value);
}
int PlayerDatabase::StackableStreak() {
    return PlayerPrefs::GetInt(StackableCounterAlias);
}
void PlayerDatabase::SetStackableStreak(int value) {
    PlayerPrefs::SetInt(StackableCounterAlias, value);
    PlayerPrefs::Save();
}

int PlayerDatabase::AvailbaleFreeSpins() {
    return PlayerPrefs::GetInt(AvailableFreeSpinsAlias);
}
void PlayerDatabase::SetAvailbaleFreeSpins(int value) {
    PlayerPrefs::SetInt(AvailableFreeSpinsAlias, value);
}
void PlayerDatabase::GiveFreeSpin(int value) {
    SetAvailbaleFreeSpins(AvailbaleFreeSpins() + value);
    PlayerPrefs::Save();
}
bool PlayerDatabase::HasFreeSpin() {
    return AvailbaleFreeSpins() > 0;
}
void PlayerDatabase::UseFreeSpin() {
    if (!HasFreeSpin()) return;
    SetAvailbaleFreeSpins(AvailbaleFreeSpins() - 1);
    PlayerPrefs::Save();
}

bool PlayerDatabase::IsWeeklyRewardsEnabled() {
    return ReadFlag(IsWeeklyRewardsAlias);
}
void PlayerDatabase::SetIsWeeklyRewardsEnabled(bool value) {
    PlayerPrefs::SetString(IsWeeklyRewardsAlias, Flag(value));
    PlayerPrefs::Save();
}
bool PlayerDatabase::IsWheelSpinEnabled() {
    return ReadFlag(IsWheelSpinAlias);
}
void PlayerDatabase::SetIsWheelSpinEnabled(bool value) {
    PlayerPrefs::SetString(IsWheelSpinAlias, Flag(value));
    PlayerPrefs::Save();
}

std::string PlayerDatabase::LastServerTime() {
    return PlayerPrefs::GetString(ServerTimeAlias);
}
void PlayerDatabase::SetLastServerTime(const std::string& value) {
    PlayerPrefs::SetString(ServerTimeAlias, value);
    PlayerPrefs::Save();
}
std::string PlayerDatabase::LastLocalTimeServerRequest() {
    return PlayerPrefs::GetString(LocalTimeLastRequestServerTimeAlias);
}
void PlayerDatabase::SetLastLocalTimeServerRequest(const std::string& value) {
    PlayerPrefs::SetString(LocalTimeLastRequestServerTimeAlias, value);
    PlayerPrefs::Save();
}
std::string PlayerDatabase::ServerTimeStartTimerEnergy() {
    return PlayerPrefs::GetString(ServeTimeStartTimerEnergyAlias);
}
void PlayerDatabase::SetServerTimeStartTimerEnergy(const std::string& value) {
    PlayerPrefs::SetString(ServeTimeStartTimerEnergyAlias, value);
    PlayerPrefs::Save();
}
std::string PlayerDatabase::LocalTimeStartTimerEnergy() {
    return PlayerPrefs::GetString(LocalTimeStartTimerEnergyAlias);
}
void PlayerDatabase::SetLocalTimeStartTimerEnergy(const std::string& value) {
    PlayerPrefs::SetString(LocalTimeStartTimerEnergyAlias, value);
    PlayerPrefs::Save();
}

int PlayerDatabase::DaysSinceLastStackable() {
    return GetDaysSince(LastStackableDayAlias);
}
void PlayerDatabase::SetDaysSinceLastStackable(int value) {
    SetDaysSince(LastStackableDayAlias, value);
}

std::string PlayerDatabase::FormatDateTime(TimePoint time) {
    auto tm = LocalTm(time);
    std::ostringstream out;
    out << std::put_time(&tm, "%Y-%m-%d %H:%M:%S");
    return out.str();
}

std::optional<PlayerDatabase::TimePoint> PlayerDatabase::ParseDateTime(const std::string& text) {
    std::tm tm{};
    std::istringstream in(text);
    in >> std::get_time(&tm, "%Y-%m-%d %H:%M:%S");
    // The length check refuses trailing text, which get_time alone would leave unread.
    if (in.fail() || text.size() != 19) return std::nullopt;
    // -1 lets mktime decide whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    if (t == -1) return std::nullopt;
    return std::chrono::system_clock::from_time_t(t);
}

std::optional<PlayerDatabase::TimePoint> PlayerDatabase::ParseDaytimeAnswer(
    const std::string& answer) {
    // Seven characters of lead-in and the 17 of the stamp; a shorter answer would not fill the
    // fixed offsets used below.
    if (answer.size() < 7 + 17) return std::nullopt;
    std::string stamp = answer.substr(7, 17);
    static constexpr const char* kShape = "dd-dd-dd dd:dd:dd";
    for (size_t i = 0; i < stamp.size(); ++i) {
        bool digit = stamp[i] >= '0' && stamp[i] <= '9';
        if ((kShape[i] == 'd') != digit) return std::nullopt;
        if (!digit && stamp[i] != kShape[i]) return std::nullopt;
    }
    auto num = [&](size_t at) { return (stamp[at] - '0') * 10 + (stamp[at + 1] - '0'); };
    int year = 2000 + num(0), month = num(3), day = num(6);
    int hour = num(9), minute = num(12), second = num(15);
    // Second 60 is let through for a leap second and simply carries into the next minute below.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    // The stamp is UTC, so the seconds are counted directly; mktime would read the fields as local
    // time.
    int64_t days = DaysFromCivil(year, month, day);
    auto seconds = std::chrono::seconds(days * 86400 + hour * 3600 + minute * 60 + second);
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(seconds));
}

std::optional<std::string> PlayerDatabase::GetServerTime() {
    auto answer =
        engine::TcpClient::ReadAll(timeServerHost, timeServerPort, timeServerTimeoutSeconds);
    if (!answer) {
        engine::Log::Error("Time server " + timeServerHost + " did not answer");
        return std::nullopt;
    }
    if (answer->empty()) return std::nullopt;
    auto time = ParseDaytimeAnswer(*answer);
    if (!time) return std::nullopt;
    std::string text = FormatDateTime(*time);
    // Both stamps are written only after a parsed answer, so a failed query leaves the earlier
    // pair as it was.
    SetLastServerTime(text);
    SetLastLocalTimeServerRequest(FormatDateTime(deviceNow()));
    engine::Log::Info("Server time: " + text);
    return text;
}

int PlayerDatabase::DaysBetween(TimePoint from, TimePoint to) {
    // Counts local calendar days, not 24-hour spans: 23:59 to 00:01 is 1, and a later from gives a
    // negative number.
    return static_cast<int>(LocalDay(to) - LocalDay(from));
}

int PlayerDatabase::GetDaysSince(const std::string& key) {
    auto stored = ParseDateTime(PlayerPrefs::GetString(key));
    if (!stored) {
        // With no readable stamp the count starts now: SetDaysSince asks the server and stores a
        // stamp if a server time is at hand.
        SetDaysSince(key, 0);
        return 0;
    }
    auto lastServer = ParseDateTime(LastServerTime());
    // A server time from the device's current day is enough for counting whole days, so no query
    // blocks the frame loop.
    if (lastServer && LocalDay(*lastServer) == LocalDay(deviceNow()))
        return DaysBetween(*stored, *lastServer);

    auto lastRequest = ParseDateTime(LastLocalTimeServerRequest());
    // Asks again only when the last answered request is at least three minutes old, which spaces
    // out the blocking call after a success.
    if (lastRequest && deviceNow() - *lastRequest >= std::chrono::minutes(3)) {
        if (auto now = GetServerTime())
            if (auto serverNow = ParseDateTime(*now)) return DaysBetween(*stored, *serverNow);
    }
    // Falls back to the last stored server time, even from an earlier day; without one the result
    // is 0.
    lastServer = ParseDateTime(LastServerTime());
    if (!lastServer) return 0;
    return DaysBetween(*stored, *lastServer);
}

void PlayerDatabase::SetDaysSince(const std::string& key, int days) {
    auto now = GetServerTime();
    // A failed query can still go on with an earlier stored time.
    if (!now && LastServerTime().empty()) {
        engine::Log::Info("not have time");
        return;
    }
    auto lastServer = ParseDateTime(LastServerTime());
    if (!lastServer) {
        engine::Log::Info("not have time");
        return;
    }
    auto tm = LocalTm(*lastServer);
    // The day may fall to zero or below; mktime carries it into the month before, so 3 March 2024
    // less 5 days is 27 February.
    tm.tm_mday -= days;
    tm.tm_isdst = -1;
    PlayerPrefs::SetString(
        key, FormatDateTime(std::chrono::system_clock::from_time_t(std::mktime(&tm))));
    PlayerPrefs::Save();
}

void PlayerDatabase::ClearPlayerData() {
    // Empties the whole store, so values other classes keep there, such as the music volumes, go
    // too.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    engine::Runtime::RequestQuit();
}

}  // namespace Project::PlayerData
