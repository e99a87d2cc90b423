// The daily reward endpoints over HTTP on a server clock the test sets: the
// wheel's spin, refusal and clock, the user record's flag, and the ladder's
// list and claims across UTC days, one at a time and at once.
#include <algorithm>
#include <chrono>
#include <thread>

#include "tests/server/ServerTestSupport.hpp"
#include "wire/Rewards.hpp"

namespace server::testing {
namespace {

// Milliseconds since the Unix epoch for a UTC time in December 2026; At(2, 9, 59, 59) is one
// second short of a full day after At(1, 10).
int64_t At(int day, int hour = 0, int minute = 0, int second = 0) {
    using namespace std::chrono;
    auto date = sys_days{year{2026} / December / day};
    return duration_cast<milliseconds>(date.time_since_epoch() + hours(hour) + minutes(minute) +
                                       seconds(second))
        .count();
}

// Runs a server whose clock is now_, so a test moves time by assigning to it instead of waiting.
// Each test starts at 10:00 UTC on 1 December as a new guest.
class DailyApi : public ServerTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check a server
        // would still be started.
        if (IsSkipped()) return;
        ServerConfig config = TestConfig(nullptr);
        config.seed = 5;
        // now_ is read anew at each call, and it is atomic because the server may read it on its
        // own threads while the test writes.
        config.clock = [this] {
            return std::chrono::system_clock::time_point(std::chrono::milliseconds(now_.load()));
        };
        StartServer(config);
        token_ = api_->Guest();
    }

    Answer Spin() { return api_->Post("/api/daily/spin", "123", Bearer(), "text/plain"); }
    Answer Time() { return api_->Get("/api/daily/time", Bearer()); }
    Answer Ladder() { return api_->Get("/api/daily/bonus", Bearer()); }
    Answer Claim(const std::string& body) {
        return api_->Put("/api/daily/bonus", body, Bearer(), "application/json");
    }
    Answer ClaimDay(int day) { return Claim(Json{{"awardDay", day}}.dump()); }
    int Balance() { return api_->Info(token_).json().value("balance", -1); }
    // Built from token_ on each call, so a test that replaces token_ speaks as someone else from
    // then on.
    httplib::Headers Bearer() const { return ApiClient::Bearer(token_); }

    std::atomic<int64_t> now_{At(1, 10)};
    std::string token_;
};

TEST_P(DailyApi, ASpinPaysItsSegmentOnceADay) {
    EXPECT_TRUE(api_->Info(token_).json().value("dailySpinAvailable", false));
    EXPECT_EQ(Time().body, "86400");
    auto answer = Spin();
    ASSERT_EQ(answer.status, 200) << answer.body;
    Json spin = answer.json();
    int position = spin.value("position", -1);
    ASSERT_GE(position, 0);
    ASSERT_LT(position, 12);
    EXPECT_EQ(spin.value("amount", 0), wire::kWheelSegments[size_t(position)].amount);
    EXPECT_EQ(Balance(), 1000 + spin.value("amount", 0));
    EXPECT_FALSE(api_->Info(token_).json().value("dailySpinAvailable", true));
    // The route answers the seconds since the last spin, capped at 86400: 0 right after it, 86399
    // a second before the next one, and 86400 when a spin is free.
    EXPECT_EQ(Time().body, "0");

    now_ = At(2, 9, 59, 59);
    EXPECT_EQ(Time().body, "86399");
    auto early = Spin();
    // A refused spin also answers 200; only the body tells it from a paid one, by "error" in place
    // of "position".
    EXPECT_EQ(early.status, 200);
    EXPECT_EQ(early.json().value("message", ""),
              "The wheel turns once a day. Next spin in 00:00:01.");
    EXPECT_TRUE(early.json().contains("error"));
    EXPECT_EQ(Balance(), 1000 + spin.value("amount", 0));

    now_ = At(2, 10);
    // The user record sees the new day by itself, before any daily route is asked.
    EXPECT_TRUE(api_->Info(token_).json().value("dailySpinAvailable", false));
    EXPECT_EQ(Time().body, "86400");
    auto again = Spin();
    EXPECT_TRUE(again.json().contains("position")) << again.body;
    now_ = At(9);
    EXPECT_EQ(Time().body, "86400");
}

TEST_P(DailyApi, TheWheelAndTheLadderRefuseAStranger) {
    token_ = "unknown";
    EXPECT_EQ(Spin().status, 401);
    EXPECT_EQ(Time().status, 401);
    EXPECT_EQ(Ladder().status, 401);
    auto claim = ClaimDay(1);
    EXPECT_EQ(claim.status, 401);
    // A refused claim carries 503 in its body whatever the HTTP status, which is 401 here and 409
    // for a known player.
    EXPECT_EQ(claim.json().value("status", 0), 503);
}

TEST_P(DailyApi, TheLadderCountsDaysAndPaysEachOnce) {
    auto first = Ladder().json();
    EXPECT_EQ(first.value("winStreak", 0), 1);
    EXPECT_EQ(first.value("lastSignInDate", ""), "2026-12-01");
    ASSERT_EQ(first["historyAwards"].size(), 30u);
    EXPECT_TRUE(first["historyAwards"][0].value("awardAvailable", false));
    EXPECT_EQ(first["historyAwards"][0]["award"].value("wonBonus", 0), 100);
    EXPECT_FALSE(first["historyAwards"][1].value("awardAvailable", true));

    now_ = At(1, 23, 59);
    EXPECT_EQ(Ladder().json().value("winStreak", 0), 1);
    // Only 14 hours after the first read, but past midnight: the streak goes by UTC date, not by
    // 24-hour spans.
    now_ = At(2, 0, 1);
    EXPECT_EQ(Ladder().json().value("winStreak", 0), 2);

    auto paid = ClaimDay(2);
    EXPECT_EQ(paid.status, 200) << paid.body;
    EXPECT_EQ(Balance(), 1200);
    auto twice = ClaimDay(2);
    EXPECT_EQ(twice.status, 409);
    EXPECT_EQ(twice.json().value("status", 0), 503);
    EXPECT_FALSE(twice.json().value("message", "").empty());
    // Day 3 is ahead of the streak of 2, days 0 and 31 lie outside the ladder's 30, and the last
    // two bodies hold a day of the wrong type and no JSON at all.
    for (const std::string body : {R"({"awardDay":3})", R"({"awardDay":0})", R"({"awardDay":31})",
                                   R"({"awardDay":"1"})", "not json"}) {
        auto refused = Claim(body);
        EXPECT_EQ(refused.status, 409) << body;
        EXPECT_EQ(refused.json().value("status", 0), 503) << body;
    }
    EXPECT_EQ(Balance(), 1200);

    // Day 1 stays claimable while the streak holds, and lapses after a missed day.
    now_ = At(3, 12);
    auto ladder = Ladder().json();
    EXPECT_EQ(ladder.value("winStreak", 0), 3);
    EXPECT_TRUE(ladder["historyAwards"][0].value("awardAvailable", false));
    EXPECT_FALSE(ladder["historyAwards"][1].value("awardAvailable", true));
    // Nothing was asked on 4 December, so the streak falls back to 1 and day 3 is out of reach.
    now_ = At(5, 12);
    EXPECT_EQ(ClaimDay(3).status, 409);  // the claim applies the rollover itself
    EXPECT_EQ(Ladder().json().value("winStreak", 0), 1);
    EXPECT_EQ(Balance(), 1200);
}

TEST_P(DailyApi, DayThirtyIsFollowedByDayOne) {
    for (int day = 1; day <= 30; ++day) {
        // int64_t is needed because 29 days are 2505600000 ms, more than a 32-bit int holds. The
        // ladder is read on each day, since a missed one would restart the streak.
        now_ = At(1) + (day - 1) * int64_t(86400000);
        Ladder();
    }
    EXPECT_EQ(ClaimDay(30).status, 200);
    // The 29 days before went unclaimed, so the 3000 above the starting 1000 are day 30's award
    // alone.
    EXPECT_EQ(Balance(), 4000);
    now_ = At(31);
    auto ladder = Ladder().json();
    EXPECT_EQ(ladder.value("winStreak", 0), 1);
    EXPECT_TRUE(ladder["historyAwards"][0].value("awardAvailable", false));
}

TEST_P(DailyApi, TwoClaimsAtOncePayOnce) {
    // Reading the ladder first settles the day's rollover, so the eight threads race for the claim
    // alone.
    Ladder();
    std::vector<int> statuses(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < statuses.size(); ++i) {
        threads.emplace_back([this, &statuses, i] {
            ApiClient client(server_->Port());
            statuses[i] =
                client.Put("/api/daily/bonus", R"({"awardDay":1})", Bearer(), "application/json")
                    .status;
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), 1);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 409), 7);
    EXPECT_EQ(Balance(), 1100);
}

TEST_P(DailyApi, TwoSpinsAtOncePayOnce) {
    std::vector<std::string> bodies(6);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < bodies.size(); ++i) {
        threads.emplace_back([this, &bodies, i] {
            ApiClient client(server_->Port());
            bodies[i] = client.Post("/api/daily/spin", "123", Bearer(), "text/plain").body;
        });
    }
    for (auto& t : threads) t.join();
    int spins = 0;
    int amount = 0;
    for (const auto& body : bodies) {
        auto json = Json::parse(body, nullptr, false);
        // Refusals answer 200 too, so the paid spin is known by its "position". A body that is not
        // JSON parses to a discarded value, in which contains finds nothing.
        if (json.contains("position")) {
            ++spins;
            amount = json.value("amount", 0);
        }
    }
    EXPECT_EQ(spins, 1);
    EXPECT_EQ(Balance(), 1000 + amount);
}

SERVER_TEST_ON_BOTH_BACKENDS(DailyApi);

}  // namespace
}  // namespace server::testing
