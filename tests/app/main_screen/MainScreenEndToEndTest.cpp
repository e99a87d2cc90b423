// The hub against the reference game server: a guest signs in, the server's
// calorie balance (set through its test-only admin endpoint) decides the
// slot machine and bingo gates, and the scoreboard finds the guest's own row.
#ifdef CASINO_HAS_SERVER
#include "MainScreenFixture.hpp"
#include "app/AppHooks.hpp"
#include "app/ScoreBoard.hpp"
#include "engine/net/WebRequest.hpp"
#include "server/GameServer.hpp"

namespace apptest {
namespace {

using Kind = app::ExceptionsSystem::ExceptionType;

// Runs the hub against a real server instead of canned answers. SetUp leaves a signed-in guest on
// the hub, and SetCalories changes that guest's record on the server, so the gates are tested with
// values that went through the network.
class MainScreenOnServer : public MainScreenFixture {
protected:
    void SetUp() override {
        MainScreenFixture::SetUp();
        server::ServerConfig config;
        config.dbPath = ":memory:";
        config.testAdmin = true;
        config.logRequests = false;
        gameServer = std::make_unique<server::GameServer>(config);
        // The server has to be running before StartApp, which is handed its address. A failed
        // ASSERT in SetUp makes the test body be skipped, while TearDown still runs.
        ASSERT_TRUE(gameServer->Start());
        StartApp(gameServer->BaseUrl());
        ClickLogin();
        ASSERT_TRUE(RunUntil([] { return Opened(app::kMainScreen); }));
        Step();
        // The id is known only after the login, and SetCalories puts it into its query, so an
        // empty one stops the test here.
        playerId = engine::PlayerPrefs::GetString("Player_id");
        ASSERT_FALSE(playerId.empty());
    }
    // Reverse order of SetUp: the app's side is wound down first and the server it talks to goes
    // last.
    void TearDown() override {
        MainScreenFixture::TearDown();
        gameServer.reset();
    }

    // Sets the guest's calories on the server, then lets the hub read them back.
    void SetCalories(int calories) {
        // An ASSERT that fails in this helper returns from the helper only, not from the calling
        // test.
        auto request =
            engine::WebRequest::Put(gameServer->BaseUrl() + "/api/test/user?username=" + playerId +
                                        "&caloriesBalance=" + std::to_string(calories),
                                    "");
        request.Start();
        ASSERT_TRUE(RunUntil([&] { return request.IsDone(); }));
        ASSERT_EQ(request.ResponseCode(), 200) << request.Text();
        Worker().UpdateUserInfo();
        // The refresh finishes some frames later, so the loop waits for the value itself to
        // arrive. The extra Step then lets the hub copy it into its label.
        ASSERT_TRUE(RunUntil([&] { return Worker().GetUserInfo().caloriesBalance == calories; }));
        Step();
        EXPECT_EQ(TextAt("MainCanvas/TopBar/Kcal"), std::to_string(calories));
    }

    void BackToHub() {
        app::ScenesController::instance->LoadScene(app::kMainScreen);
        ASSERT_TRUE(RunUntil([] { return Opened(app::kMainScreen); }));
        Step();
    }

    // Looks at the whole chain of parents, so a button inside a hidden window counts as hidden. A
    // null component counts as not shown.
    static bool Shown(engine::Component* component) {
        return component && component->gameObject().activeInHierarchy();
    }

    std::unique_ptr<server::GameServer> gameServer;
    std::string playerId;
};

TEST_F(MainScreenOnServer, BelowTwoThousandKcalTheSlotMachineOpensAtTwoThousandTheGymIsOffered) {
    // 1999 is the last balance that still opens a game, and 2000 the first that is stopped.
    SetCalories(1999);
    OpenGame("SlotMachineBttn", "CasinoScreen");
    BackToHub();

    SetCalories(2000);
    for (const char* game : {"SlotMachineBttn", "BingoBttn"}) {
        Click(Game(game));
        ASSERT_TRUE(PopupOpen()) << game;
        EXPECT_EQ(PopupText(), app::MainScreenManager::kGoToGymText);
        EXPECT_EQ(Window().CurrentExceptionType, Kind::GoToGym);
        EXPECT_TRUE(Shown(Window().GoToGymButton));
        EXPECT_FALSE(Shown(Window().WatchAdsButton));
        // The gate answered with the message and did not start loading the game.
        EXPECT_TRUE(Opened(app::kMainScreen));
        // The popup stands over the hub: it is closed before the next game is tried.
        if (std::string(game) != "BingoBttn") Click(*Window().TrueButton);
    }
    // The go-to-gym button does what the false button does: it goes to the gym.
    Click(*Window().GoToGymButton);
    EXPECT_FALSE(PopupOpen());
    EXPECT_EQ(Window().CurrentExceptionType, Kind::None);
    EXPECT_TRUE(Find("MainCanvas/goFromGymBttn").activeSelf());
    EXPECT_FALSE(Find("MainCanvas/goToGymBttn").activeSelf());

    // The true button only closes the message.
    Click(ButtonAt("MainCanvas/goFromGymBttn"));
    Click(Game("SlotMachineBttn"));
    Click(*Window().TrueButton);
    EXPECT_FALSE(PopupOpen());
    EXPECT_TRUE(Find("MainCanvas/goToGymBttn").activeSelf());
    EXPECT_TRUE(Opened(app::kMainScreen));
}

// The balance of 2500 is over the gate's limit as in the test above, but a running training
// changes the message and what its buttons do.
TEST_F(MainScreenOnServer, WithATrainingRunningTheGateAsksToFinishItAndWatchAdsUpdatesTheTraining) {
    int updates = 0;
    app::AppHooks::IsTrainingInProgress = [] { return true; };
    app::AppHooks::UpdateTrainingAction = [&updates] { ++updates; };
    SetCalories(2500);

    Click(Game("BingoBttn"));
    ASSERT_TRUE(PopupOpen());
    // The kind depends on the game tapped here, unlike GoToGym, which both games share.
    EXPECT_EQ(Window().CurrentExceptionType, Kind::BingoNotFinishTrain);
    EXPECT_EQ(Window().MessageTextWithTimer->text, "You need to finish training first!");
    EXPECT_TRUE(Shown(Window().MessageTextWithTimer));
    EXPECT_TRUE(Shown(Window()._TimerLabel));
    // This message uses the text with the timer, so the plain text must be hidden or both would
    // show at once.
    EXPECT_FALSE(Shown(Window().MessageText));
    EXPECT_TRUE(Shown(Window().WatchAdsButton));
    Click(*Window().WatchAdsButton);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(PopupOpen());

    Click(Game("SlotMachineBttn"));
    EXPECT_EQ(Window().CurrentExceptionType, Kind::SlotNotFinishTrain);
    // The false button takes the same path as the ads button, so the count goes from 1 to 2.
    Click(*Window().FalseButton);
    EXPECT_EQ(updates, 2);

    // The roulette has no gate: it opens at 2500 kcal with the training still running.
    OpenGame("RouletteBttn", "RouletteScreen");
}

TEST_F(MainScreenOnServer, TheScoreboardShowsTheGuestsOwnRowAndHeader) {
    SetCalories(1234);
    Click(ButtonAt("MainCanvas/BottomBar/ScoreBoardButton"));
    auto& board = *Find("MainCanvas/ScoreBoardPanel").GetComponent<app::ScoreBoard>();
    // Both conditions are needed: before the request starts nothing is in flight but there are no
    // rows yet, and rows alone would not prove that the other requests are done.
    ASSERT_TRUE(RunUntil([&] { return !board.Rows().empty() && engine::net::InFlight() == 0; }));
    Step();
    const auto& record = Worker().GetUserInfo();
    auto rows = board.Rows();
    // The guest is the one player this server knows, which also makes the rank in the header 1.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->UserName->text, record.name);
    // The row shows the calories set above, while the header further down shows the money balance.
    EXPECT_EQ(rows[0]->userBalance->text, "1234");
    EXPECT_TRUE(rows[0]->YellowGlow->activeSelf());
    EXPECT_FALSE(rows[0]->BlackGlow->activeSelf());
    EXPECT_EQ(TextAt("MainCanvas/ScoreBoardPanel/Box/Header/Rank"), "1");
    EXPECT_EQ(TextAt("MainCanvas/ScoreBoardPanel/Box/Header/Name"), record.name);
    EXPECT_EQ(TextAt("MainCanvas/ScoreBoardPanel/Box/Header/MoneyBalance"),
              std::to_string(record.balance));
    EXPECT_FALSE(PopupOpen());
}

}  // namespace
}  // namespace apptest
#endif
