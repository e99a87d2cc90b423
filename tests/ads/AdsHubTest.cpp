// The hub's video button against the reference server: a watched video pays
// 100 coins once, a second within the server's interval is refused and says
// so, a closed video pays nothing; the credit's answers as a table against a
// fixture server; the advert panel takes the screen while a video shows.
#include "../app/main_screen/MainScreenFixture.hpp"
#include "AdsFixture.hpp"
#include "ads/HubVideoButton.hpp"
#include "app/InternetAccessChecker.hpp"
#include "engine/testing/FixtureServer.hpp"
#include "engine/testing/LogCapture.hpp"
#include "wire/Routes.hpp"
#ifdef CASINO_HAS_SERVER
#include "server/GameServer.hpp"
#endif

namespace adstest {
namespace {

using Project::Ad::HubVideoButton;

constexpr const char* kButton = "MainCanvas/AdsVideoButton";

class HubVideo : public apptest::MainScreenFixture {
protected:
    // The adverts are registered after the app has started but before the main screen opens, so
    // that their hub placement is known when the screen is built. Ann's 1000 coins are the balance
    // the tests compare with.
    void OpenHub(const std::string& url) {
        StartApp(url);
        RegisterAdsScenes();
        OpenMainScreen(Record("Ann", 1000, 0));
    }

    // Lets one test open the hub several times. The old loop is destroyed and the scene
    // registrations are dropped before a new loop is made, so the next OpenHub registers
    // everything from the start.
    void FreshProcess() {
        loop.reset();
        engine::SceneManager::ForgetRegistrations();
        loop = std::make_unique<engine::testing::Loop>();
    }

    static engine::Button& VideoButton() { return ButtonAt(kButton); }
    static std::string Status() { return TextAt(std::string(kButton) + "/Status"); }
    static std::string Coins() { return TextAt("MainCanvas/TopBar/Score"); }
    static engine::GameObject& Panel() { return Find("Ads/AdsCanvas/VideoPanel"); }
    static engine::SimulatedAdsSdk& Network() { return *engine::Ads::Simulated(); }

    // Takes the button becoming interactable as the sign that a video has loaded. A failed
    // ASSERT_TRUE leaves only this helper: the test is marked as failed, but its caller goes on
    // with the next line.
    void WaitForVideo() {
        ASSERT_TRUE(RunUntil([] { return VideoButton().interactable; }));
        Step(2);
    }
    void WatchVideo() {
        WaitForVideo();
        Click(VideoButton());
        // Runs 0.2 s past the video's length, so that its end and the reward fall inside the run.
        loop->RunFor(Network().settings().videoLength + 0.2);
    }
};

TEST_F(HubVideo, TheButtonWaitsForAVideoAndItsStatusLineSaysSo) {
    // Set before the hub opens, because the first load begins with the adverts' start. With a
    // delay of 2 s the load is still pending three frames later, when the loading state is
    // checked.
    Network().settings().loadDelay = 2;
    OpenHub("http://127.0.0.1:9");
    Step(3);
    EXPECT_FALSE(VideoButton().interactable);
    EXPECT_EQ(Status(), HubVideoButton::kLoadingText);
    EXPECT_TRUE(Find(std::string(kButton) + "/Loading").activeInHierarchy());

    WaitForVideo();
    EXPECT_EQ(Status(), HubVideoButton::kWatchText);
    EXPECT_FALSE(Find(std::string(kButton) + "/Loading").activeInHierarchy());
}

TEST_F(HubVideo, WhileAVideoShowsThePanelTakesTheScreenAndItsCloseButtonEndsItUnpaid) {
    engine::testing::FixtureServer fixture;
    fixture.Route("PUT", wire::kTrainingBalanceUpdate, engine::testing::Answer{.body = "{}"});
    // A length of 5 s makes the countdown easy to follow: it reads 5 when the panel opens and 3
    // after running 2 s, so about 3 s are left when the close button is clicked.
    Network().settings().videoLength = 5;
    OpenHub(fixture.BaseUrl());
    WaitForVideo();
    EXPECT_FALSE(Panel().activeInHierarchy());

    Click(VideoButton());
    Step();
    ASSERT_TRUE(Panel().activeInHierarchy());
    EXPECT_EQ(TextAt("Ads/AdsCanvas/VideoPanel/SecondsLeft"), "5");
    loop->RunFor(2);
    EXPECT_EQ(TextAt("Ads/AdsCanvas/VideoPanel/SecondsLeft"), "3");

    Click(ButtonAt("MainCanvas/BottomBar/ScoreBoardButton"));  // under the panel: not reached
    EXPECT_FALSE(Find("MainCanvas/ScoreBoardPanel").activeInHierarchy());

    Click(Find("Ads/AdsCanvas/VideoPanel/CloseButton"));
    Step();
    EXPECT_FALSE(Panel().activeInHierarchy());
    // Six seconds go past the point where the closed video would have ended by itself, so a reward
    // that still came late would show up as a request.
    loop->RunFor(6);
    EXPECT_EQ(fixture.RequestCount(), 0u);  // no credit asked for
}

// What the credit's answer does: every answer ends in a re-read, only a
// refusal changes the status line, and nothing is paid twice.
TEST_F(HubVideo, EveryCreditAnswerIsReadBackAndOnlyARefusalIsShown) {
    struct Case {
        const char* name;
        engine::testing::Answer answer;
        std::string status;
    };
    // The first three answers leave the invitation in place, even with an empty or unreadable
    // body. Of the two 409 answers, the one with a message shows that message and the one without
    // falls back to kRefusedText.
    const Case cases[] = {
        {"paid", {.body = R"({"balance":1100})"}, HubVideoButton::kWatchText},
        {"empty", {.body = ""}, HubVideoButton::kWatchText},
        {"not JSON",
         {.body = "<html>busy</html>", .contentType = "text/html"},
         HubVideoButton::kWatchText},
        {"refused",
         {.status = 409,
          .body = R"({"error":"too_soon","message":"Please try again later.","status":409})"},
         "Please try again later."},
        {"refused, no message",
         {.status = 409, .body = R"({"error":"too_soon"})"},
         HubVideoButton::kRefusedText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::FixtureServer fixture;
        fixture.Route("PUT", wire::kTrainingBalanceUpdate, c.answer);
        fixture.Route("GET", wire::kUsersInfo,
                      engine::testing::Answer{.body = R"({"name":"Ann","balance":1000})"});
        OpenHub(fixture.BaseUrl());
        WatchVideo();
        // Two requests are expected, the credit and then the re-read of the user. The 2 s that
        // follow also give a surplus request time to arrive, which the exact count of 2 would
        // catch.
        ASSERT_TRUE(RunUntil([&] { return fixture.RequestCount() >= 2; }));
        loop->RunFor(2);  // the next video is there: the status line shows its text
        EXPECT_EQ(Status(), c.status);
        auto requests = fixture.Requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].path, wire::kTrainingBalanceUpdate);
        EXPECT_EQ(requests[0].body, "1");
        EXPECT_EQ(requests[0].Header("Authorization"), "bearer tok");
        EXPECT_EQ(requests[1].path, wire::kUsersInfo);
        EXPECT_FALSE(PopupOpen());

        // Only the refused cases come here. The click must put the invitation back into the
        // checker's stored text, or the old refusal would stay on the status line for the next
        // video.
        if (c.status != HubVideoButton::kWatchText) {
            Click(VideoButton());  // trying again: the invitation is back
            EXPECT_EQ(Find(std::string(kButton) + "/Status")
                          .GetComponent<Project::Ad::OnButtonInternetChecker>()
                          ->connectionAvailableText,
                      HubVideoButton::kWatchText);
        }
        // Runs while this case's server still exists, since `fixture` is destroyed only at the end
        // of the loop body. The next case then starts with a new loop and a new server.
        FreshProcess();
    }
}

TEST_F(HubVideo, ANetworkErrorIsLoggedWithoutAPopup) {
    OpenHub("http://127.0.0.1:9");
    // Created after the hub has opened, so that messages from the start-up cannot satisfy or spoil
    // the checks below.
    engine::testing::LogCapture log;
    WatchVideo();
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Error", engine::LogLevel::Error); }));
    // A few more frames after the logged error give a popup or a success message the chance to
    // appear before their absence is checked.
    Step(5);
    EXPECT_FALSE(PopupOpen());
    EXPECT_FALSE(log.Contains("done"));
    EXPECT_EQ(Coins(), "1000");
}

#ifdef CASINO_HAS_SERVER
class HubVideoOnServer : public HubVideo {
protected:
    // Replaces OpenHub's made-up record with a real login, so the balance on screen comes from the
    // server. The in-memory database gives each test a new server without earlier credits.
    void SetUp() override {
        HubVideo::SetUp();
        server::ServerConfig config;
        config.dbPath = ":memory:";
        config.logRequests = false;
        gameServer = std::make_unique<server::GameServer>(config);
        ASSERT_TRUE(gameServer->Start());
        StartApp(gameServer->BaseUrl());
        RegisterAdsScenes();
        ClickLogin();
        ASSERT_TRUE(RunUntil([] { return Opened(app::kMainScreen); }));
        Step();
    }
    void TearDown() override {
        // The base is torn down first, while the server it talks to still exists; the server goes
        // last.
        HubVideo::TearDown();
        gameServer.reset();
    }
    std::unique_ptr<server::GameServer> gameServer;
};

// Login gives 1000 coins and the first video makes them 1100. The second is watched to its end as
// well, but the server refuses its credit, so the balance must stay at 1100 both in the label and
// in the worker's user record.
TEST_F(HubVideoOnServer, AVideoPaysAHundredCoinsOnceInTheServersInterval) {
    ASSERT_EQ(Coins(), "1000");
    WatchVideo();
    ASSERT_TRUE(RunUntil([] { return Coins() == "1100"; }));
    EXPECT_EQ(Worker().GetUserInfo().balance, 1100);

    WatchVideo();
    ASSERT_TRUE(RunUntil([] { return Status() == "Please try again later."; }));
    // Waits on after the refusal is shown, so that a late re-read or credit would still be seen in
    // the coins.
    loop->RunFor(1);
    EXPECT_EQ(Coins(), "1100");
    EXPECT_EQ(Worker().GetUserInfo().balance, 1100);
    EXPECT_FALSE(PopupOpen());
}
#endif

}  // namespace
}  // namespace adstest
