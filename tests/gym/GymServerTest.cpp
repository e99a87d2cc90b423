// The gym panel against the reference server: a new guest buys the free
// equipment, trains, comes back from a pause to the server's elapsed time and
// burns the equipment's calories when the countdown ends.
#ifdef CASINO_HAS_SERVER
#include <atomic>

#include "GymFixture.hpp"
#include "engine/core/Runtime.hpp"
#include "server/GameServer.hpp"

namespace gymtest {
namespace {

class GymOnServer : public GymFixture {
protected:
    void SetUp() override {
        GymFixture::SetUp();
        server::ServerConfig config;
        config.dbPath = ":memory:";
        config.logRequests = false;
        config.clock = [this] {
            return std::chrono::system_clock::now() + std::chrono::milliseconds(offsetMs.load());
        };
        game = std::make_unique<server::GameServer>(std::move(config));
        std::string error;
        ASSERT_TRUE(game->Start(&error)) << error;
    }
    void TearDown() override {
        GymFixture::TearDown();
        game.reset();
    }
    // Both clocks: the loop's frames and the server's.
    void Play(double seconds) {
        offsetMs += int64_t(seconds * 1000);
        loop->RunFor(seconds);
    }

    std::atomic<int64_t> offsetMs{0};
    std::unique_ptr<server::GameServer> game;
};

TEST_F(GymOnServer, AGuestBuysTheFreeEquipmentTrainsAndBurnsItsCalories) {
    engine::PlayerPrefs::DeleteKey("Player_id");
    StartApp(game->BaseUrl());
    RegisterGymScenes();
    ClickLogin();
    ASSERT_TRUE(RunUntil([] {
        return Opened(app::kMainScreen) && GymApi::instance &&
               GymApi::instance->UserEquipments.has_value();
    }));
    ASSERT_TRUE(game->SetUserBalances(Worker().GetUserInfo().username, 1000, 500));
    Worker().UpdateUserInfo();
    ASSERT_TRUE(RunUntil([] { return Worker().GetUserInfo().caloriesBalance == 500; }));

    GoToGym();
    Tap(0);
    ASSERT_TRUE(Usable("BuyButton"));
    Press("BuyButton");
    ASSERT_TRUE(RunUntil([] { return Api().CheckBuyed(0); }));
    EXPECT_EQ(Worker().GetUserInfo().balance, 1000);

    Tap(0);
    Press("TrainButton");
    ASSERT_TRUE(RunUntil([] { return TimerPanelShown(); }));
    EXPECT_EQ(TimerText(), "01:00");
    const Equipment piece = Api().AllEquipmets->equipments[0];

    // Paused for 40 s: the frames stop, the server's clock goes on.
    engine::Runtime::SendApplicationPause(true);
    offsetMs += 40'000;
    engine::Runtime::SendApplicationPause(false);
    ASSERT_TRUE(RunUntil([] { return GymApi::Timer() <= 20'000; }, 120));
    EXPECT_GT(GymApi::Timer(), 18'000);

    Play(22);
    ASSERT_TRUE(RunUntil([] { return PopupOpen(); }, 300));
    EXPECT_EQ(PopupText(), "Train was finished.\nYour burn: " + std::to_string(piece.burnCalories));
    EXPECT_EQ(Worker().GetUserInfo().caloriesBalance, 500 - piece.burnCalories);
    Worker().UpdateUserInfo();
    Step(10);
    EXPECT_EQ(Worker().GetUserInfo().caloriesBalance, 500 - piece.burnCalories);
    EXPECT_EQ(Worker().GetUserInfo().burnedCalories, piece.burnCalories);
}

}  // namespace
}  // namespace gymtest
#endif
