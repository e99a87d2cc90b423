// The device-local player store: the local coin balance, free spins, day
// arithmetic against the time server, the daytime client and a preference
// file holding values of the wrong types.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "app/PlayerDatabase.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/store/PlayerPrefs.hpp"
#include "engine/testing/Loop.hpp"
#include "engine/testing/TempDir.hpp"

namespace {

using Project::PlayerData::PlayerDatabase;
using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

// A daytime server on 127.0.0.1: each connection gets `answer` and is closed,
// or, with `silent`, is held open without a word until the listener stops.
class DaytimeListener {
public:
    // Opens the listening socket, learns its port and only then starts the serving thread, so
    // Port() is valid and connections are accepted into the backlog as soon as the constructor
    // returns.
    explicit DaytimeListener(std::string answer, bool silent = false)
        : answer_(std::move(answer)), silent_(silent) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, so listeners do not clash with each other or
        // with other processes on the machine.
        addr.sin_port = 0;
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd_, 8);
        socklen_t length = sizeof addr;
        // bind leaves `addr` as it was, still with port 0; getsockname fills in the port that was
        // really assigned, in network byte order.
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &length);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    // The order matters: `stop_` is set first, shutdown then wakes a thread blocked in accept on
    // Linux, and join waits for Serve to return. Without the wake-up, join would wait for a client
    // that does not come.
    ~DaytimeListener() {
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
        // The serving thread has been joined by now, so `held_` can be read here without a lock.
        for (int held : held_) close(held);
    }
    int Port() const { return port_; }
    int Connections() const { return connections_; }

private:
    void Serve() {
        while (!stop_) {
            int client = accept(fd_, nullptr, nullptr);
            if (client < 0) return;
            // Counted before the answer is written or the socket closed, so a client that has seen
            // either one is already included in Connections().
            ++connections_;
            if (silent_) {
                // Keeping the descriptor open gives the client neither data nor an end of stream,
                // so only its own timeout can end the wait.
                held_.push_back(client);
                continue;
            }
            // An empty answer skips the write, and the client sees an immediate end of stream. The
            // negation before the void cast quiets the unused-result warning that a plain cast
            // leaves in GCC.
            if (!answer_.empty()) (void)!write(client, answer_.data(), answer_.size());
            close(client);
        }
    }

    std::string answer_;
    bool silent_;
    int fd_ = -1;
    int port_ = 0;
    // Written by the destructor's thread and read by the serving one, hence atomic, as is the
    // connection count that tests read while Serve runs.
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::vector<int> held_;
    std::thread thread_;
};

// The date has a two-digit year first: 26-12-23 09:15:30 is read by the tests below as 23 December
// 2026, 09:15:30 UTC.
constexpr const char* kNistLine = "\n61032 26-12-23 09:15:30 00 0 0 412.3 UTC(NIST) * \n";

// std::tm counts years from 1900 and months from 0, so 2026 and 12 are stored as 126 and 11.
// timegm reads the fields as UTC, which keeps the results independent of the machine's time zone.
Clock::time_point Utc(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return Clock::from_time_t(timegm(&tm));
}

// Gives each test an empty preference file in its own directory, a device clock it can set through
// `now`, and a time server that refuses connections until UseTimeServer names a listener.
class PlayerStore : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::SetLocation(dir / "preferences.json");
        PlayerDatabase::timeServerHost = "127.0.0.1";
        PlayerDatabase::timeServerPort = 1;  // nothing listens there
        PlayerDatabase::timeServerTimeoutSeconds = 1;
        // The lambda reads `now` at call time, so a test can move the clock midway. It captures
        // the fixture, so TearDown has to replace it before the fixture is destroyed.
        PlayerDatabase::deviceNow = [this] { return now; };
    }
    void TearDown() override {
        // The loop goes first, while the database settings and the preference file it may still
        // use belong to this test. The statics are then put back because they outlive the fixture.
        loop.reset();
        PlayerDatabase::timeServerHost = "time.nist.gov";
        PlayerDatabase::timeServerPort = 13;
        PlayerDatabase::timeServerTimeoutSeconds = 3;
        PlayerDatabase::deviceNow = [] { return Clock::now(); };
        engine::PlayerPrefs::SetLocation({});
    }
    void UseTimeServer(const DaytimeListener& listener) {
        // The host is already the loopback address from SetUp, so the port alone selects the
        // listener. The listener must outlive the calls that use it.
        PlayerDatabase::timeServerPort = listener.Port();
    }
    static std::string Text(Clock::time_point time) { return PlayerDatabase::FormatDateTime(time); }

    engine::testing::TempDir dir;
    // Held by pointer so that TearDown can destroy the loop before it restores the settings,
    // instead of leaving that to member destruction.
    std::unique_ptr<engine::testing::Loop> loop = std::make_unique<engine::testing::Loop>();
    Clock::time_point now = Utc(2026, 12, 23, 9, 0, 0);
};

TEST_F(PlayerStore, AFreshInstallHoldsOneHundredCoinsAndChangesReportOldMinusNew) {
    EXPECT_EQ(PlayerDatabase::PlayerCurrencyBalanceCoins(), 100);
    std::vector<int> changes;
    PlayerDatabase::OnCurrencyBalanceChanged.Add([&](int change) { changes.push_back(change); });

    PlayerDatabase::SetPlayerCurrencyBalanceCoins(70);
    PlayerDatabase::IncreaseCurrencyBalanceCoins(30);

    // The change is old minus new: 100 to 70 reports 30, and 70 back to 100 reports -30, so
    // spending is positive and earning negative.
    EXPECT_EQ(changes, (std::vector<int>{30, -30}));
    EXPECT_EQ(PlayerDatabase::PlayerCurrencyBalanceCoins(), 100);
    // Balance writes reach the disk at once: reopening the file keeps them.
    PlayerDatabase::SetNormalUserData();
    // Setting the location again makes the store read the file anew, so the 7 coins left by
    // SetNormalUserData must come from disk and not from memory.
    engine::PlayerPrefs::SetLocation(dir / "preferences.json");
    EXPECT_EQ(PlayerDatabase::PlayerCurrencyBalanceCoins(), 7);
}

TEST_F(PlayerStore, AFreeSpinIsUsedOnlyWhileOneIsLeft) {
    PlayerDatabase::UseFreeSpin();
    EXPECT_EQ(PlayerDatabase::AvailbaleFreeSpins(), 0);
    EXPECT_FALSE(PlayerDatabase::HasFreeSpin());

    PlayerDatabase::GiveFreeSpin(2);
    PlayerDatabase::UseFreeSpin();
    EXPECT_TRUE(PlayerDatabase::HasFreeSpin());
    PlayerDatabase::UseFreeSpin();
    // The two spins are gone after the second use; this third call must leave the count at 0
    // rather than take it to -1.
    PlayerDatabase::UseFreeSpin();
    EXPECT_EQ(PlayerDatabase::AvailbaleFreeSpins(), 0);
}

TEST_F(PlayerStore, DaysCountCalendarDaysUpToTodaysServerTime) {
    // `now` is 09:00, so the stored server time is 01:05 on 23 December. It is from today, so the
    // count can use it without a listener running.
    PlayerDatabase::SetLastServerTime(Text(now - 8h + 5min));  // today, shortly after midnight
    struct Case {
        Clock::time_point stored;
        int days;
    };
    // Dates are compared, not elapsed hours. 23:55 on the 22nd is just 70 minutes before the
    // server time yet counts as 1, and 01:00 on the 22nd, a little over 24 hours before, is also
    // 1. 07:00 today lies after the server time and still gives 0, not a negative count.
    const Case cases[] = {
        {now - 9h - 5min, 1},     // yesterday, late in the evening
        {now - 24h - 8h, 1},      // yesterday, just after midnight
        {now - 2h, 0},            // today
        {now - 3 * 24h - 1h, 3},  // three days ago
    };
    for (const auto& c : cases) {
        engine::PlayerPrefs::SetString(PlayerDatabase::LastStackableDayAlias, Text(c.stored));
        EXPECT_EQ(PlayerDatabase::DaysSinceLastStackable(), c.days) << Text(c.stored);
    }
}

TEST_F(PlayerStore, AnOldServerTimeAsksTheTimeServerOnlyAfterThreeMinutes) {
    DaytimeListener server(kNistLine);
    UseTimeServer(server);
    // The device clock differs from the listener's 09:15:30, so the checks at the end can tell
    // which clock each stored value came from.
    now = Utc(2026, 12, 23, 9, 20, 0);
    PlayerDatabase::SetLastServerTime(Text(now - 48h));
    engine::PlayerPrefs::SetString(PlayerDatabase::LastStackableDayAlias, Text(now - 72h));

    // One second short of the limit: the stored server time of 21 December is used, and from 20
    // December that is 1 day.
    PlayerDatabase::SetLastLocalTimeServerRequest(Text(now - 2min - 59s));
    EXPECT_EQ(PlayerDatabase::DaysSinceLastStackable(), 1) << "counted to the stored server time";
    EXPECT_EQ(server.Connections(), 0);

    // Exactly three minutes is enough to ask again. The answer moves the server time to 23
    // December, so the same stored day now counts as 3.
    PlayerDatabase::SetLastLocalTimeServerRequest(Text(now - 3min));
    EXPECT_EQ(PlayerDatabase::DaysSinceLastStackable(), 3) << "counted to the server's today";
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_EQ(PlayerDatabase::LastServerTime(), Text(Utc(2026, 12, 23, 9, 15, 30)));
    EXPECT_EQ(PlayerDatabase::LastLocalTimeServerRequest(), Text(now));
}

TEST_F(PlayerStore, StoringDaysAgoCountsBackFromTheServerTime) {
    DaytimeListener server(kNistLine);
    UseTimeServer(server);
    // No server time is stored yet, so the call has to ask the listener. Two days before its
    // answer is 21 December at the same time of day.
    PlayerDatabase::SetDaysSinceLastStackable(2);
    EXPECT_EQ(engine::PlayerPrefs::GetString(PlayerDatabase::LastStackableDayAlias),
              Text(Utc(2026, 12, 21, 9, 15, 30)));

    // An unreadable stored day starts again at the server's today.
    engine::PlayerPrefs::SetString(PlayerDatabase::LastStackableDayAlias, "yesterday-ish");
    // Reading the count also repairs the store: the text that cannot be parsed is replaced by the
    // server time, which makes the count 0.
    EXPECT_EQ(PlayerDatabase::DaysSinceLastStackable(), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetString(PlayerDatabase::LastStackableDayAlias),
              Text(Utc(2026, 12, 23, 9, 15, 30)));
}

TEST_F(PlayerStore, WithoutAnyTimeNoDayIsStored) {
    PlayerDatabase::SetDaysSinceLastStackable(2);
    // With the server refusing and no earlier server time, the setter writes nothing; it does not
    // fall back on the device clock. The count then reads as 0.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(PlayerDatabase::LastStackableDayAlias));
    EXPECT_EQ(PlayerDatabase::DaysSinceLastStackable(), 0);
}

TEST_F(PlayerStore, TheDaytimeClientReadsANistLineAndRefusesEverythingElse) {
    {
        DaytimeListener server(kNistLine);
        UseTimeServer(server);
        auto time = PlayerDatabase::GetServerTime();
        ASSERT_TRUE(time);
        EXPECT_EQ(*time, Text(Utc(2026, 12, 23, 9, 15, 30)));
        EXPECT_EQ(PlayerDatabase::LastServerTime(), *time);
        EXPECT_EQ(PlayerDatabase::LastLocalTimeServerRequest(), Text(now));
    }
    // Removes the server time stored by the good answer, since the cases below expect it to remain
    // empty after each failure.
    engine::PlayerPrefs::DeleteAll();
    struct Case {
        const char* what;
        std::string answer;
        bool silent;
    };
    const Case cases[] = {
        {"empty", "", false},
        {"malformed", "\n61032 yesterday at noon UTC(NIST) *\n", false},
        {"impossible date", "\n61032 26-13-45 29:15:30 00 0 0 412.3 UTC(NIST) * \n", false},
        {"too short", "\n61032 26-12-23", false},
        {"silent", "", true},
    };
    for (const auto& c : cases) {
        DaytimeListener server(c.answer, c.silent);
        UseTimeServer(server);
        EXPECT_FALSE(PlayerDatabase::GetServerTime()) << c.what;
        // One connection shows that the client reached the listener and refused what it got,
        // rather than failing to connect. The silent case ends through the one-second timeout from
        // SetUp.
        EXPECT_EQ(server.Connections(), 1) << c.what;
        EXPECT_EQ(PlayerDatabase::LastServerTime(), "") << c.what;
    }
    PlayerDatabase::timeServerPort = 1;
    EXPECT_FALSE(PlayerDatabase::GetServerTime()) << "nobody listening";
}

TEST_F(PlayerStore, ValuesOfTheWrongTypeReadAsTheirDefaults) {
    {
        // The inner scope closes the stream, so the text is fully written before SetLocation reads
        // the file.
        std::ofstream file(dir / "preferences.json");
        file << R"({"CurrencyBalanceCoinsAlias": "lots", "availableFreeSpinsRobot": 2.5,
                   "stackableCounterRobot": [1], "isWheelSpinEnableRobot": true,
                   "isWeeklyRewardsEnableRobot": 1, "serverTimeAlias": 20261223,
                   "lastStackableDayRobot": {"day": 1}})";
    }
    engine::PlayerPrefs::SetLocation(dir / "preferences.json");

    EXPECT_EQ(PlayerDatabase::PlayerCurrencyBalanceCoins(), 100);
    EXPECT_EQ(PlayerDatabase::AvailbaleFreeSpins(), 0);
    EXPECT_FALSE(PlayerDatabase::HasFreeSpin());
    EXPECT_EQ(PlayerDatabase::StackableStreak(), 0);
    EXPECT_FALSE(PlayerDatabase::IsWheelSpinEnabled());
    // The flags are stored as text, so neither the JSON boolean true nor the number 1 counts as
    // enabled.
    EXPECT_FALSE(PlayerDatabase::IsWeeklyRewardsEnabled());
    EXPECT_EQ(PlayerDatabase::LastServerTime(), "");
    EXPECT_EQ(PlayerDatabase::DaysSinceLastStackable(), 0);

    // The flags keep their texts, and a write replaces the bad value.
    PlayerDatabase::SetIsWheelSpinEnabled(true);
    EXPECT_TRUE(PlayerDatabase::IsWheelSpinEnabled());
    EXPECT_EQ(engine::PlayerPrefs::GetString(PlayerDatabase::IsWheelSpinAlias), "True");
    // The text "lots" reads as the default 100, so adding 5 gives 105 and stores a proper number
    // in its place.
    PlayerDatabase::IncreaseCurrencyBalanceCoins(5);
    EXPECT_EQ(PlayerDatabase::PlayerCurrencyBalanceCoins(), 105);
}

TEST_F(PlayerStore, ClearingThePlayerDataWipesEveryKeyOnDiskAndQuits) {
    engine::PlayerPrefs::SetString("Player_id", "abc");
    PlayerDatabase::GiveFreeSpin(3);
    PlayerDatabase::ClearPlayerData();
    EXPECT_TRUE(engine::Runtime::QuitRequested());
    // Loading the file again proves that the wipe reached the disk. The unrelated "Player_id" key
    // is gone too, and the balance is back at its default of 100.
    engine::PlayerPrefs::SetLocation(dir / "preferences.json");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Player_id"));
    EXPECT_EQ(PlayerDatabase::AvailbaleFreeSpins(), 0);
    EXPECT_EQ(PlayerDatabase::PlayerCurrencyBalanceCoins(), 100);
}

}  // namespace
