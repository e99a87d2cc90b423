#pragma once
// Project::PlayerData::PlayerDatabase: the device-local values of the player —
// a local coin balance (used by the bingo lobby, separate from the server's
// balance), reward counters, free spins, feature flags and the time read from
// a daytime server — all kept in the preference store.
//
// Every operation is static and reads or writes the store at once; the few
// cached fields are refreshed on each read. A component so that a scene can
// hold the one instance; `Instance()` falls back to the first loaded one.
// Runs on the frame loop; GetServerTime blocks it until the time server has
// answered, closed, or timed out.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Statics.hpp"

namespace Project::PlayerData {

class PlayerDatabase : public engine::Component {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static constexpr const char* CurrencyBalanceAlias = "CurrencyBalanceCoinsAlias";
    static constexpr const char* AvailableFreeSpinsAlias = "availableFreeSpinsRobot";
    static constexpr const char* StackableRewardsOpenedCountAlias = "stackableRewardsOpenedRobot";
    static constexpr const char* StackableRewardsWheelSpinOpenedCountAlias =
        "stackableRewardsWheelSpinOpenedRobot";
    static constexpr const char* StackableCounterAlias = "stackableCounterRobot";
    static constexpr const char* LastStackableDayAlias = "lastStackableDayRobot";
    static constexpr const char* ServerTimeAlias = "serverTimeAlias";
    static constexpr const char* LocalTimeLastRequestServerTimeAlias =
        "localTimeLastRequestServerTime";
    static constexpr const char* ServeTimeStartTimerEnergyAlias = "serverTimeStartTimerEnergyAlias";
    static constexpr const char* LocalTimeStartTimerEnergyAlias = "localTimeStartTimerAlias";
    static constexpr const char* IsWeeklyRewardsAlias = "isWeeklyRewardsEnableRobot";
    static constexpr const char* IsWheelSpinAlias = "isWheelSpinEnableRobot";
    static constexpr int DefaultCurrencyBalance = 100;

    std::string boostersText;

    static PlayerDatabase* Instance();

    static int PlayerCurrencyBalanceCoins();
    static void SetPlayerCurrencyBalanceCoins(int value);
    static void IncreaseCurrencyBalanceCoins(int value);
    static void SetNormalUserData();
    static inline engine::Event<int> OnCurrencyBalanceChanged;
    static int playerCurrencyBalance() { return playerCurrencyBalance_; }

    static int StackableRewardsOpenedCount();
    static void SetStackableRewardsOpenedCount(int value);
    static int StackableRewardsWheelSpinOpenedCount();
    static void SetStackableRewardsWheelSpinOpenedCount(int value);
    static int StackableStreak();
    static void SetStackableStreak(int value);

    static int AvailbaleFreeSpins();
    static void SetAvailbaleFreeSpins(int value);
    static void GiveFreeSpin(int value);
    static bool HasFreeSpin();
    static void UseFreeSpin();

    static bool IsWeeklyRewardsEnabled();
    static void SetIsWeeklyRewardsEnabled(bool value);
    static bool IsWheelSpinEnabled();
    static void SetIsWheelSpinEnabled(bool value);

    static std::string LastServerTime();
    static void SetLastServerTime(const std::string& value);
    static std::string LastLocalTimeServerRequest();
    static void SetLastLocalTimeServerRequest(const std::string& value);
    static std::string ServerTimeStartTimerEnergy();
    static void SetServerTimeStartTimerEnergy(const std::string& value);
    static std::string LocalTimeStartTimerEnergy();
    static void SetLocalTimeStartTimerEnergy(const std::string& value);

    static int DaysSinceLastStackable();
    static void SetDaysSinceLastStackable(int value);

    static std::optional<std::string> GetServerTime();
    static int GetDaysSince(const std::string& key);
    static void SetDaysSince(const std::string& key, int days);
    static void ClearPlayerData();

    // Settings of the daytime query, and the device clock (tests replace it).
    static inline std::string timeServerHost = "time.nist.gov";
    static inline int timeServerPort = 13;
    static inline int timeServerTimeoutSeconds = 3;
    static inline std::function<TimePoint()> deviceNow = [] {
        return std::chrono::system_clock::now();
    };

    // The stored date-time text form ("yyyy-MM-dd HH:mm:ss", device-local time).
    static std::string FormatDateTime(TimePoint time);
    static std::optional<TimePoint> ParseDateTime(const std::string& text);
    // Reads the NIST daytime answer: 17 characters at index 7, "yy-MM-dd HH:mm:ss", UTC.
    static std::optional<TimePoint> ParseDaytimeAnswer(const std::string& answer);

    void OnEnable() override;

private:
    static int DaysBetween(TimePoint from, TimePoint to);

    static inline PlayerDatabase* instance_ = nullptr;
    static inline int playerCurrencyBalance_ = 0;
    static inline engine::StaticReset reset_{[] {
        instance_ = nullptr;
        playerCurrencyBalance_ = 0;
        OnCurrencyBalanceChanged.Clear();
    }};
};

}  // namespace Project::PlayerData
