// The gym over HTTP against an in-process server with a clock the test moves:
// the catalogue, buying, starting, the elapsed time, the finish and its
// tolerance, refusals that change nothing, and parallel requests.
#include <set>
#include <thread>

#include "server/Gym.hpp"
#include "tests/server/ServerTestSupport.hpp"

namespace server::testing {
namespace {

using std::chrono::milliseconds;

class GymApi : public ServerTest {
protected:
    // The clock stands still between the test's own steps, so a finish one
    // millisecond short of the tolerance stays short however slow the machine.
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped()) return;
        ServerConfig config = TestConfig(nullptr);
        auto frozen = std::chrono::system_clock::now();
        config.clock = [this, frozen] { return frozen + milliseconds(clockOffsetMs_.load()); };
        StartServer(std::move(config));
        token_ = api_->Guest();
    }

    // An empty token stands for the test's own player.
    httplib::Headers Auth(const std::string& token = {}) {
        return ApiClient::Bearer(token.empty() ? token_ : token);
    }
    Answer Catalogue() { return api_->Get("/api/training/equipments", Auth()); }
    Answer State() { return api_->Get("/api/training/user/equipments", Auth()); }
    Answer Buy(const std::string& name) {
        return api_->Post("/api/training/equipment/buy", Json{{"equipment", name}}.dump(), Auth());
    }
    // Refusals come back as HTTP 200 too, so a caller has to look at the body to know whether the
    // training began.
    Answer Start(const std::string& name) {
        return api_->Put("/api/training/start", Json{{"equipment", name}}.dump(), Auth(),
                         "application/json");
    }
    Answer Time() { return api_->Get("/api/training/time", Auth()); }
    // The elapsed time read from its bare answer; the server's clock also runs by itself.
    int64_t ElapsedMs() {
        // A refusal is also a 200, but its body is a JSON object on which stoll throws, so call
        // this only while a training runs.
        auto answer = Time();
        EXPECT_EQ(answer.status, 200);
        return std::stoll(answer.body);
    }
    // Allowed difference in either direction: an expected 20'000 passes from 18'000 to 22'000.
    static constexpr int64_t kWallSlackMs = 2000;
    Answer Finish() { return api_->Put("/api/training/finish", "1", Auth()); }

    Json Info() { return api_->Info(token_).json(); }
    void SetBalances(int coins, int kcal) {
        // A failed ASSERT here leaves only this helper; the calling test goes on with the old
        // balances.
        ASSERT_TRUE(server_->SetUserBalances(UsernameOf(token_), coins, kcal));
    }
    // The index counts from 0, so Entry(4) is the piece of level 5. Each call fetches the
    // catalogue again.
    Json Entry(int index) { return Catalogue().json()["equipments"][index]; }

    std::string token_;
};

TEST_P(GymApi, CatalogueHasOneRisingEntryPerButton) {
    auto answer = Catalogue();
    ASSERT_EQ(answer.status, 200) << answer.body;
    Json list = answer.json()["equipments"];
    ASSERT_EQ(list.size(), 6u);
    std::set<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& piece = list[i];
        names.insert(piece["name"].get<std::string>());
        EXPECT_EQ(piece["level"], int(i) + 1);
        EXPECT_GE(int(piece["trainingTime"]), 60'000);
        EXPECT_LE(int(piece["trainingTime"]), 600'000);
        if (i == 0) {
            EXPECT_EQ(piece["price"], 0);
        }
        if (i > 0) {
            for (const char* key : {"price", "trainingTime", "burnCalories"})
                EXPECT_GT(int(piece[key]), int(list[i - 1][key])) << key << " of " << i;
        }
    }
    EXPECT_EQ(names.size(), 6u);
}

TEST_P(GymApi, AFreshPlayerOwnsNothingAndTrainsNothing) {
    auto answer = State();
    ASSERT_EQ(answer.status, 200) << answer.body;
    Json state = answer.json();
    EXPECT_EQ(state["training"], false);
    EXPECT_TRUE(state.contains("currentEquipment"));
    EXPECT_TRUE(state["currentEquipment"].is_null());
    EXPECT_TRUE(state["equipments"].empty());
    EXPECT_EQ(state["user"]["username"], UsernameOf(token_));
}

TEST_P(GymApi, BuyingTakesThePriceAndAnswersTheEntry) {
    SetBalances(1000, 0);
    Json free = Entry(0);
    auto answer = Buy(free["name"]);
    ASSERT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(answer.json(), free);
    EXPECT_EQ(Info()["balance"], 1000);
    EXPECT_EQ(State().json()["equipments"], Json::array({free}));
}

TEST_P(GymApi, RefusedBuysChargeNothingAndSayWhy) {
    SetBalances(100, 0);
    ASSERT_EQ(Buy(Entry(0)["name"]).status, 200);
    struct Case {
        std::string name;
        std::string message;
    };
    const Case cases[] = {
        {"no-such-thing", "There is no such equipment in the gym."},
        {Entry(0)["name"], "You already own this equipment."},
        {Entry(4)["name"], "Available at level 5"},
    };
    for (const auto& c : cases) {
        auto answer = Buy(c.name);
        EXPECT_EQ(answer.status, 409) << c.name;
        EXPECT_EQ(answer.json()["status"], 409) << c.name;
        EXPECT_EQ(answer.json()["message"], c.message) << c.name;
    }
    EXPECT_EQ(Info()["balance"], 100);
    EXPECT_EQ(State().json()["equipments"].size(), 1u);

    for (const char* body : {"", "not json", "[]", "{\"equipment\":5}", "{\"equipment\":null}"}) {
        auto answer = api_->Post("/api/training/equipment/buy", body, Auth());
        EXPECT_EQ(answer.status, 400) << body;
    }
    EXPECT_EQ(Info()["balance"], 100);
}

TEST_P(GymApi, StartRefusalsAre200WithAStatusAndKeepTheTraining) {
    SetBalances(0, 500);
    std::string free = Entry(0)["name"];
    auto notOwned = Start(free);
    ASSERT_EQ(notOwned.status, 200);
    EXPECT_EQ(notOwned.json()["status"], 409);
    EXPECT_EQ(notOwned.json()["message"], "Buy this equipment first.");

    ASSERT_EQ(Buy(free).status, 200);
    auto started = Start(free);
    ASSERT_EQ(started.status, 200);
    EXPECT_FALSE(started.json().contains("error")) << started.body;
    AdvanceClock(milliseconds(20'000));

    auto again = Start(free);
    EXPECT_EQ(again.status, 200);
    EXPECT_FALSE(again.json().contains("error")) << again.body;
    EXPECT_NEAR(ElapsedMs(), 20'000, kWallSlackMs);

    auto unknown = Start("no-such-thing");
    EXPECT_EQ(unknown.json()["status"], 409);
    auto malformed = api_->Put("/api/training/start", "{\"equipment\":[1]}", Auth());
    EXPECT_EQ(malformed.status, 200);
    EXPECT_EQ(malformed.json()["status"], 400);

    Json state = State().json();
    EXPECT_EQ(state["training"], true);
    EXPECT_EQ(state["currentEquipment"], Entry(0));
    EXPECT_EQ(state["trainingTime"], Entry(0)["trainingTime"]);
    EXPECT_EQ(Info()["caloriesBalance"], 500);
}

TEST_P(GymApi, TimeIsTheElapsedMillisecondsOrARefusal) {
    auto none = Time();
    EXPECT_EQ(none.status, 200);
    EXPECT_EQ(none.json()["status"], 409);
    EXPECT_EQ(none.json()["message"], "No training is running.");

    std::string free = Entry(0)["name"];
    ASSERT_EQ(Buy(free).status, 200);
    ASSERT_EQ(Start(free).status, 200);
    EXPECT_NEAR(ElapsedMs(), 0, kWallSlackMs);
    AdvanceClock(milliseconds(40'000));
    EXPECT_NEAR(ElapsedMs(), 40'000, kWallSlackMs);
}

TEST_P(GymApi, AFinishBurnsFromTheTimeLessTheTolerance) {
    const int64_t tolerance = GymSettings{}.finishToleranceMs;
    struct Case {
        int64_t elapsedMs;
        int kcalBefore;
        int burned;
    };
    Json free = Entry(0);
    const int time = free["trainingTime"];
    const int burn = free["burnCalories"];
    const Case cases[] = {
        {time - tolerance - 1, 500, 0}, {time - tolerance, 500, burn},
        {time + 60'000, 500, burn},     {0, 500, 0},
        {time, burn / 2, burn},  // the balance stops at 0
    };
    ASSERT_EQ(Buy(free["name"]).status, 200);
    int burnedTotal = 0;
    for (const auto& c : cases) {
        SetBalances(0, c.kcalBefore);
        ASSERT_EQ(Start(free["name"]).status, 200);
        AdvanceClock(milliseconds(c.elapsedMs));
        auto answer = Finish();
        ASSERT_EQ(answer.status, 200) << answer.body;
        EXPECT_EQ(answer.json()["burnedCalories"], c.burned) << c.elapsedMs;
        EXPECT_FALSE(answer.json()["message"].get<std::string>().empty());
        burnedTotal += c.burned;
        Json info = Info();
        EXPECT_EQ(info["caloriesBalance"], std::max(0, c.kcalBefore - c.burned)) << c.elapsedMs;
        EXPECT_EQ(info["burnedCalories"], burnedTotal) << c.elapsedMs;
        EXPECT_EQ(State().json()["training"], false);
    }
}

TEST_P(GymApi, AFinishWithNothingRunningBurnsNothing) {
    SetBalances(0, 500);
    auto answer = Finish();
    ASSERT_EQ(answer.status, 200);
    EXPECT_EQ(answer.json()["burnedCalories"], 0);
    EXPECT_EQ(answer.json()["message"], "No training is running.");
    EXPECT_EQ(Info()["caloriesBalance"], 500);
}

TEST_P(GymApi, TheTrainingSurvivesARestartOfTheServer) {
    auto config = TestConfig(&clockOffsetMs_);
    config.dbPath = LastingDatabase();
    StartServer(config);
    token_ = api_->Guest();
    std::string free = Entry(0)["name"];
    ASSERT_EQ(Buy(free).status, 200);
    ASSERT_EQ(Start(free).status, 200);
    AdvanceClock(milliseconds(30'000));
    server_->Stop();
    StartServer(config);
    EXPECT_EQ(State().json()["training"], true);
    EXPECT_NEAR(ElapsedMs(), 30'000, kWallSlackMs);
}

TEST_P(GymApi, ParallelBuysPayOnceAndParallelFinishesBurnOnce) {
    ASSERT_EQ(Buy(Entry(0)["name"]).status, 200);
    // A second player buys the same entry from eight connections at once: one is sold.
    std::string second = api_->Guest();
    std::atomic<int> bought{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            ApiClient client(server_->Port());
            auto answer =
                client.Post("/api/training/equipment/buy", Json{{"equipment", "treadmill"}}.dump(),
                            ApiClient::Bearer(second));
            if (answer.status == 200) ++bought;
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(bought, 1);

    SetBalances(0, 500);
    ASSERT_EQ(Start("treadmill").status, 200);
    AdvanceClock(milliseconds(60'000));
    threads.clear();
    std::atomic<int> burns{0};
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            ApiClient client(server_->Port());
            auto answer = client.Put("/api/training/finish", "1", ApiClient::Bearer(token_));
            if (Json::parse(answer.body, nullptr, false).value("burnedCalories", 0) > 0) ++burns;
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(burns, 1);
    EXPECT_EQ(Info()["caloriesBalance"], 500 - int(Entry(0)["burnCalories"]));
}

TEST_P(GymApi, EveryEndpointWantsAToken) {
    httplib::Headers bad = ApiClient::Bearer("not-a-token");
    EXPECT_EQ(api_->Get("/api/training/equipments", bad).status, 401);
    EXPECT_EQ(api_->Get("/api/training/user/equipments", bad).status, 401);
    EXPECT_EQ(
        api_->Post("/api/training/equipment/buy", "{\"equipment\":\"treadmill\"}", bad).status,
        401);
    EXPECT_EQ(api_->Put("/api/training/start", "{\"equipment\":\"treadmill\"}", bad).status, 401);
    EXPECT_EQ(api_->Get("/api/training/time", bad).status, 401);
    EXPECT_EQ(api_->Put("/api/training/finish", "1", bad).status, 401);
    EXPECT_EQ(api_->Put("/api/training/time/update", "1", Auth()).status, 404);
}

SERVER_TEST_ON_BOTH_BACKENDS(GymApi);

}  // namespace
}  // namespace server::testing
