// The scene loader: refreshes, statistics, the overlay, pauses and the
// restart, and the small scene components.
#include "AppFixture.hpp"
#include "app/AppHooks.hpp"
#include "app/Heartbeat.hpp"
#include "app/LeaveSceneButtons.hpp"
#include "app/Loading.hpp"
#include "app/OnApplicationPauseEventsInvoker.hpp"
#include "app/StartAfterLoadingScene.hpp"
#include "engine/anim/Animation.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/testing/FixtureServer.hpp"
#include "engine/testing/LogCapture.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UiObjects.hpp"

namespace apptest {
namespace {

using engine::SceneManager;
using engine::testing::Answer;
using engine::testing::FixtureServer;
using engine::ui::UiRect;

// Stand-ins for the later game scenes: a canvas, a back button, a log-out
// button and two disabled components the scene starts after loading.
struct Marker : engine::Component {};

// All four game scene names are registered with this builder, so a test finds the same objects
// whichever one it opens. The buttons sit 200 units either side of the centre and are 80 tall, so
// neither covers the other when it is clicked.
void BuildGameScene(engine::Scene&) {
    auto& canvas = engine::ui::MakeCanvas("GameCanvas");
    auto& back =
        engine::ui::MakeButton(canvas.transform(), "Back", UiRect::Centered({0, 200}, {200, 80}));
    back.gameObject().AddComponent<app::BackToMainScreenBttn>();
    auto& logoutObject =
        engine::GameObject::CreateWith<engine::RectTransform>("LogOut", &canvas.transform());
    UiRect::Centered({0, -200}, {200, 80})
        .ApplyTo(static_cast<engine::RectTransform&>(logoutObject.transform()));
    logoutObject.AddComponent<engine::Image>();
    logoutObject.AddComponent<app::LogOutButton>();
    auto& starter =
        engine::GameObject::Create("Starter").AddComponent<app::StartAfterLoadingScene>();
    for (const char* name : {"First", "Second"}) {
        auto& marker = engine::GameObject::Create(name).AddComponent<Marker>();
        // A marker has to start disabled: if it began enabled, a later check that the starter
        // enabled it would pass even when the starter did nothing.
        marker.SetEnabled(false);
        starter.components.push_back(&marker);
    }
}

// Runs the app against a scripted server, at the splash screen, with a token already in place.
// Every test thus starts with an empty request log, and each request it counts comes from a scene
// change.
class SceneFlow : public AppFixture {
protected:
    // Routes and scene registrations go in before Start, so the running app finds them whenever it
    // asks. The token goes in afterwards, because it is kept by the worker of the started app.
    void SetUp() override {
        AppFixture::SetUp();
        server.Route("GET", "/api/users/info",
                     Answer{.body = R"({"username":"id","name":"Ann","balance":7})"});
        server.Route("PUT", "/api/statistics/update", Answer{.body = "{}"});
        server.Route("PUT", "/api/token/create", Answer{.body = R"({"access_token":"tok"})"});
        for (const char* name : {"CasinoScreen", "RouletteScreen", "Bingo", "BonusGame"})
            SceneManager::Register(name, BuildGameScene);
        Start(server.BaseUrl());
        // Setting the token by hand skips the login and the record read that follows it, which
        // Reads() would otherwise count.
        app::LoginResponse login;
        login.access_token = "tok";
        Worker().SetLogin_data(login);
    }

    // Looks the instance up on each call, because a restart replaces it. Don't keep the reference
    // across a restart.
    app::ScenesController& Loader() { return *app::ScenesController::instance; }

    // Asks for a scene and waits until the loader has finished.
    void Open(const std::string& name) {
        Loader().LoadScene(name);
        // A failed ASSERT leaves Open but not the calling test, which carries on with its own
        // checks. The scene name in the message tells which change got stuck.
        ASSERT_TRUE(RunUntil([&] { return Opened(name); })) << name;
        // One more frame after the loader reports the end, so that whatever is due on the
        // following frame has also run.
        Step();
    }

    // Counts over the whole request log, which the tests here don't clear, so the expected numbers
    // grow through a test instead of starting again at each scene.
    size_t Reads() {
        size_t n = 0;
        for (auto& r : server.Requests()) n += r.path == "/api/users/info";
        return n;
    }
    // Keeps the order of the request log. A request without a name gives an empty string instead
    // of being dropped, so it would still spoil a comparison with the expected list.
    std::vector<std::string> Statistics() {
        std::vector<std::string> names;
        for (auto& r : server.Requests())
            if (r.path == "/api/statistics/update") names.push_back(r.Param("name").value_or(""));
        return names;
    }
    // A request that should not happen can't be waited for, so tests run the loop for a fixed 0.2
    // seconds before they compare counts.
    void Settle() { loop->RunFor(0.2); }

    FixtureServer server;
};

// The count by step: splash to main 0, main to roulette 0, roulette to main 1, main to bingo 2.
// Leaving the roulette does read the record; entering it is what doesn't.
TEST_F(SceneFlow, LeavingTheSplashScreenOrEnteringTheRouletteReadsNoRecord) {
    Open("MainScreen");
    Settle();
    EXPECT_EQ(Reads(), 0u);
    Open("RouletteScreen");
    Settle();
    EXPECT_EQ(Reads(), 0u);
    Open("MainScreen");
    Settle();
    EXPECT_EQ(Reads(), 1u);
    Open("Bingo");
    Settle();
    EXPECT_EQ(Reads(), 2u);
}

TEST_F(SceneFlow, OnlyTheThreeGameScenesReportPlayStatistics) {
    for (const char* name : {"MainScreen", "RouletteScreen", "MainScreen", "CasinoScreen",
                             "BonusGame", "Bingo", "SplashScreen"}) {
        if (std::string(name) == "CasinoScreen") {
            Loader().LoadScene(name);
            ASSERT_TRUE(RunUntil([] { return SceneOpen("CasinoScreen"); }));
            Loader().SceneIsLoading = true;
            ASSERT_TRUE(RunUntil([] { return Opened("CasinoScreen"); }));
        } else {
            Open(name);
        }
    }
    Settle();
    // Seven changes give three names, in the order of opening. The bonus game is opened between
    // the casino and bingo, so a report from it would show up between "slots" and "bingo". The
    // casino reports as "slots".
    EXPECT_EQ(Statistics(), (std::vector<std::string>{"roulette", "slots", "bingo"}));
    for (auto& r : server.Requests()) {
        if (r.path == "/api/statistics/update") {
            EXPECT_EQ(r.Header("Authorization"), "Bearer tok");
        }
    }
}

// The lock, the flag and the overlay are checked straight after LoadScene with no frame in
// between, so the loader has to set them within the call. A tap in the same frame must already be
// refused.
TEST_F(SceneFlow, TheLoaderLocksInputShowsTheOverlayAndClosesTheOldScene) {
    engine::testing::LogCapture log;
    Loader().LoadScene("MainScreen");
    EXPECT_TRUE(Loader().isLoadingScene);
    EXPECT_FALSE(InputEnabled());
    EXPECT_TRUE(Loader().Loading->activeSelf());
    ASSERT_TRUE(RunUntil([] { return Opened("MainScreen"); }));
    EXPECT_FALSE(Loader().Loading->activeSelf());
    EXPECT_TRUE(InputEnabled());
    EXPECT_TRUE(log.Contains("SplashScreen unloading..."));
    // The main screen has no starter component, so the loader logs this and goes on. The missing
    // space is part of the text being matched.
    EXPECT_TRUE(log.Contains("StartAfterLoadingScenenot found"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "MainScreen");
}

TEST_F(SceneFlow, TheCasinoKeepsTheOverlayUntilItsReelsAreReady) {
    Open("MainScreen");
    Loader().LoadScene("CasinoScreen");
    loop->RunFor(5);
    EXPECT_TRUE(SceneOpen("CasinoScreen"));
    EXPECT_TRUE(SceneOpen("MainScreen"));
    EXPECT_TRUE(Loader().Loading->activeSelf());
    EXPECT_TRUE(Loader().isLoadingScene);
    // Plays the part of the reels reporting that they are ready, which lets the loader close the
    // old scene and hide the overlay.
    Loader().SceneIsLoading = true;
    ASSERT_TRUE(RunUntil([] { return Opened("CasinoScreen"); }));
    EXPECT_FALSE(Loader().Loading->activeSelf());
}

TEST_F(SceneFlow, TwoQuickBackTapsOpenTheMainScreenOnce) {
    Open("RouletteScreen");
    int mainLoads = 0;
    // Added after the roulette has opened, so just the loads caused by the taps are counted. The
    // key made of this and "count" is what finds the handler again for removal.
    SceneManager::sceneLoaded.Add(engine::HandlerKey{this, "count"},
                                  [&](engine::Scene& s) { mainLoads += s.name() == "MainScreen"; });
    engine::testing::LogCapture log;
    auto& back = Find("GameCanvas/Back");
    Click(back);
    EXPECT_TRUE(Loader().isLoadingScene);
    // The locked dispatcher refuses the second tap; a second request that gets
    // through anyway is dropped with a log line.
    Click(back);
    Loader().LoadScene("MainScreen");
    EXPECT_TRUE(log.Contains("Trying loading more then 1 scene"));
    ASSERT_TRUE(RunUntil([] { return Opened("MainScreen"); }));
    // Gives a second load that was queued by mistake time to happen before the count is compared.
    Settle();
    EXPECT_EQ(mainLoads, 1);
    SceneManager::sceneLoaded.Remove(engine::HandlerKey{this, "count"});
}

// The hook returns true to refuse a change. It has to be asked before the loader locks anything,
// since the flag and the input are checked right after the call.
TEST_F(SceneFlow, ARunningTrainingRefusesTheChangeAndLeavesInputOn) {
    Open("MainScreen");
    std::vector<std::string> asked;
    app::AppHooks::CheckTrainingStatus = [&](const std::string& name) {
        asked.push_back(name);
        return name == "CasinoScreen";
    };
    Loader().LoadScene("CasinoScreen");
    EXPECT_FALSE(Loader().isLoadingScene);
    EXPECT_TRUE(InputEnabled());
    // Three seconds of frames rule out a change that was merely put off.
    loop->RunFor(3);
    EXPECT_TRUE(Opened("MainScreen"));
    Open("Bingo");
    // Each request asks once, whether it is then refused or allowed. The first change to the main
    // screen is missing from the list because the hook was not set yet.
    EXPECT_EQ(asked, (std::vector<std::string>{"CasinoScreen", "Bingo"}));
}

TEST_F(SceneFlow, GameScenesStartTheirComponentsOneFrameApartAfterLoading) {
    Open("MainScreen");
    Loader().LoadScene("Bingo");
    // Waits for the scene to be open, not for the loader to finish, because the components start
    // while the loader is still at work. Waiting for Opened would miss the frame in which just the
    // first one is enabled.
    ASSERT_TRUE(RunUntil([] { return SceneOpen("Bingo"); }));
    auto* first = Find("First").GetComponent<Marker>();
    auto* second = Find("Second").GetComponent<Marker>();
    EXPECT_TRUE(first->enabled());
    EXPECT_FALSE(second->enabled());
    Step();
    EXPECT_TRUE(second->enabled());
    ASSERT_TRUE(RunUntil([] { return Opened("Bingo"); }));
}

// Opening bingo leaves the count at 0 and leaving it brings the count to 1, so the clearing
// belongs to the unloading and not to the loading.
TEST_F(SceneFlow, ClosingBingoClearsItsEvents) {
    int cleared = 0;
    app::AppHooks::ClearAllBingoEvents = [&] { ++cleared; };
    Open("Bingo");
    EXPECT_EQ(cleared, 0);
    Open("MainScreen");
    EXPECT_EQ(cleared, 1);
}

TEST_F(SceneFlow, LogOutClearsTheRecordAndReturnsToTheSplashScreen) {
    int sessionsCleared = 0;
    app::AppHooks::ClearSessionData = [&] { ++sessionsCleared; };
    Open("RouletteScreen");
    // Entering the roulette reads no record, so one is put in by hand; otherwise the name would be
    // empty before the log-out and the check below would prove nothing.
    app::UserInfo user;
    user.name = "Ann";
    Worker().SetUserInfo(user);
    // The refresh that the change back starts answers late, so the cleared
    // record can be seen first.
    server.Route(
        "GET", "/api/users/info",
        Answer{.body = R"({"username":"id","name":"Ann","balance":7})", .delaySeconds = 0.5});
    engine::testing::LogCapture log;
    Click(Find("GameCanvas/LogOut"));
    // Read right after the click with no frame in between, so the log-out must clear the record at
    // once and not when the splash screen opens.
    EXPECT_EQ(Worker().GetUserInfo().name, "");
    server.Route("GET", "/api/users/info",
                 Answer{.body = R"({"username":"id","name":"Ann","balance":7})"});
    EXPECT_EQ(sessionsCleared, 1);
    EXPECT_TRUE(log.Contains("Clear User Data & Session Data"));
    ASSERT_TRUE(RunUntil([] { return Opened("SplashScreen"); }));
    // The change back refreshes the record with the kept token.
    ASSERT_TRUE(RunUntil([&] { return Worker().GetUserInfo().name == "Ann"; }));
    // Logging out clears the record and the session data but leaves the token, which is why the
    // refresh during the change back can still be answered.
    EXPECT_EQ(Worker().Login_data().access_token, "tok");
    // A working splash screen: the stored id logs in again.
    engine::PlayerPrefs::SetString("Player_id", "id");
    ClickLogin();
    ASSERT_TRUE(RunUntil([] { return Opened("MainScreen"); }));
}

// Examples worked out: 3725 is 1 * 3600 + 2 * 60 + 5, and 1799 is 29 * 60 + 59. The last case,
// 90000, is 25 full hours: hours run on past 24 instead of turning into days.
TEST(PauseLog, HoursUnpaddedMinutesAndSecondsTwoDigits) {
    EXPECT_EQ(app::FormatPause(3725), "1:02:05");
    EXPECT_EQ(app::FormatPause(0), "0:00:00");
    EXPECT_EQ(app::FormatPause(1799), "0:29:59");
    EXPECT_EQ(app::FormatPause(36000 + 61), "10:01:01");
    EXPECT_EQ(app::FormatPause(90000), "25:00:00");
}

TEST_F(SceneFlow, APauseUnderThirtyMinutesChangesNothing) {
    Open("MainScreen");
    auto* root = app::ScenesController::instance;
    engine::testing::LogCapture log;
    engine::Runtime::SendApplicationPause(true);
    EXPECT_TRUE(log.Contains("User Paused Game"));
    // Moves the clock without running frames, as a paused app would see it. 29 * 60 + 59.9 is
    // 1799.9 seconds, and the log must cut that to 0:29:59 rather than round it to the limit.
    loop->Clock().Advance(29 * 60 + 59.9);
    engine::Runtime::SendApplicationPause(false);
    EXPECT_TRUE(log.Contains("User Continue Game. Time Left: 0:29:59"));
    loop->RunFor(3);
    EXPECT_TRUE(Opened("MainScreen"));
    // The same pointer as before the pause shows that the root was kept, which the open main
    // screen alone would not prove.
    EXPECT_EQ(app::ScenesController::instance, root);
    // A resume with no pause before it measures nothing.
    engine::Runtime::SendApplicationPause(false);
    loop->RunFor(3);
    EXPECT_TRUE(Opened("MainScreen"));
}

TEST_F(SceneFlow, AThirtyMinutePauseRestartsAtTheSplashScreenWithAFreshRoot) {
    Open("MainScreen");
    // The old pointers serve just for comparison; the restart destroys what they point to, so they
    // must not be followed afterwards.
    auto* oldLoader = app::ScenesController::instance;
    auto* oldWorker = app::JSonWorker::instance;
    engine::testing::LogCapture log;
    engine::Runtime::SendApplicationPause(true);
    // Exactly 1800 seconds, so the limit itself already counts as long enough to restart.
    loop->Clock().Advance(30 * 60);
    engine::Runtime::SendApplicationPause(false);
    EXPECT_TRUE(log.Contains("User Continue Game. Time Left: 0:30:00"));
    // The instance is tested for null first, as there may be none between the old root and the new
    // one. The count of one makes the wait last until the old loader is really gone.
    ASSERT_TRUE(RunUntil([&] {
        return app::ScenesController::instance && app::ScenesController::instance != oldLoader &&
               Opened("SplashScreen") &&
               engine::FindObjectsOfType<app::ScenesController>().size() == 1;
    }));
    EXPECT_NE(app::JSonWorker::instance, oldWorker);
    EXPECT_EQ(engine::FindObjectsOfType<app::JSonWorker>().size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<app::ExceptionsSystem>().size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<engine::EventSystem>().size(), 1u);
    // The current event system must be the new root's own; a leftover one would keep clicks from
    // reaching the new screens.
    EXPECT_EQ(engine::EventSystem::current(), app::ScenesController::instance->eventSystem);
    // The root lives in the persistent scene, so closing a game scene doesn't take the loader with
    // it.
    EXPECT_EQ(app::ScenesController::instance->gameObject().scene(),
              &SceneManager::PersistentScene());
    EXPECT_TRUE(InputEnabled());

    // The new root works: the stored account logs in and the main screen opens.
    engine::PlayerPrefs::SetString("Player_id", "id");
    ClickLogin();
    ASSERT_TRUE(RunUntil([] { return Opened("MainScreen"); }));
    EXPECT_EQ(Worker().GetUserInfo().name, "Ann");
}

// Focus and pause signals describe the same change, so the relay acts just when its paused state
// flips. Focus lost then pause gives one pause; resume then focus regained gives one resume; a
// further focus changes nothing.
TEST_F(SceneFlow, PauseRelayRunsEachListOncePerChange) {
    auto& relay = engine::GameObject::Create("Relay")
                      .AddComponent<Project::Utilities::OnApplicationPauseEventsInvoker>();
    int paused = 0, resumed = 0;
    relay.onApplicationPause.Add([&] { ++paused; });
    relay.onApplicationResume.Add([&] { ++resumed; });
    engine::Runtime::SendApplicationFocus(false);
    engine::Runtime::SendApplicationPause(true);
    EXPECT_EQ(paused, 1);
    EXPECT_TRUE(relay.isPaused);
    engine::Runtime::SendApplicationPause(false);
    engine::Runtime::SendApplicationFocus(true);
    EXPECT_EQ(resumed, 1);
    engine::Runtime::SendApplicationFocus(true);
    EXPECT_EQ(resumed, 1);
    // Quitting runs the pause list as well, which takes the count from 1 to 2.
    engine::Runtime::SendApplicationQuit();
    EXPECT_EQ(paused, 2);
}

TEST_F(SceneFlow, TheStripScrollsWithoutEnd) {
    auto& strip = engine::ui::MakeRect(Find("AppRoot").transform(), "TestStrip",
                                       UiRect::Centered({}, {300, 10}));
    auto& scroll = strip.gameObject().AddComponent<app::Loading2>();
    auto& a = engine::ui::MakeRect(strip, "A", UiRect::Centered({}, {100, 10}));
    engine::ui::MakeRect(strip, "B", UiRect::Centered({}, {100, 10}));
    engine::ui::MakeRect(strip, "C", UiRect::Centered({}, {100, 10}));
    scroll.FirstItem = &a;
    // Reads the names in sibling order, so a child moved to the end shows up as a changed string.
    auto order = [&] {
        std::string names;
        for (int i = 0; i < strip.childCount(); ++i) names += strip.GetChild(i)->name();
        return names;
    };
    // The first frame already scrolls: 100 - 40, then 60 - 40.
    loop->Step(0.04);
    EXPECT_NEAR(a.sizeDelta.x, 60, 1e-3);
    loop->Step(0.04);
    EXPECT_NEAR(a.sizeDelta.x, 20, 1e-3);
    EXPECT_EQ(order(), "ABC");
    // Past zero: the width grows back by 294 and the second child goes last.
    loop->Step(0.04);
    // The width is 20 - 40 = -20, and adding 294 gives 274. The first child stays in front because
    // its width does the scrolling; moving B behind C turns ABC into ACB.
    EXPECT_NEAR(a.sizeDelta.x, 20 - 40 + 294, 1e-3);
    EXPECT_EQ(order(), "ACB");
    // And again, without end.
    loop->Step(0.3);
    // 0.3 seconds at 1000 units a second takes 300 off: 274 - 300 = -26, and 294 more gives 268.
    // The second child is now C, so moving it last restores ABC.
    EXPECT_NEAR(a.sizeDelta.x, 274 - 300 + 294, 1e-3);
    EXPECT_EQ(order(), "ABC");
}

TEST_F(SceneFlow, HidingTheOverlayPlaysTheClosingClipsOneEntryPerFrame) {
    auto& overlay = *Loader().loading;
    Loader().Loading->SetActive(true);
    bool done = false;
    // The coroutine takes pointers as parameters instead of captures. Parameters are copied into
    // the coroutine's frame, while captures live in the lambda object, which is gone after this
    // statement although the routine runs on.
    overlay.StartRoutine([](app::Loading* loading, bool* done) -> engine::Routine {
        co_await loading->Hiding();
        *done = true;
    }(&overlay, &done));
    auto& entries = overlay.AnimationObjects;
    ASSERT_EQ(entries.size(), 4u);
    // The first clip starts within StartRoutine, before any frame has run; the next entry follows
    // one frame later. After five frames in all the four entries are through and the routine has
    // ended.
    EXPECT_TRUE(entries[0]->IsPlaying("Green_load_back2"));
    EXPECT_FALSE(entries[1]->IsPlaying("Green_load_1"));
    Step();
    EXPECT_TRUE(entries[1]->IsPlaying("Green_load_1"));
    Step(4);
    EXPECT_TRUE(done);
}

TEST_F(SceneFlow, QuitAndTheHeartbeatReachThePlatform) {
    auto& object = engine::GameObject::Create("Buttons");
    object.AddComponent<app::ApplicationQuit>().CloseApplication();
    EXPECT_TRUE(engine::Runtime::QuitRequested());

    auto& heartbeat = object.AddComponent<Pelvon::Heartbeat>();
    // Called before the Java class is registered: the call must hand back an error that names the
    // class, not crash.
    auto missing = heartbeat.ForceHangNow();
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error.find("com.pelvon.HeartbeatWatchdog"), std::string::npos);

    auto watchdog = engine::JavaObject::Make("com.pelvon.HeartbeatWatchdog");
    std::vector<std::string> calls;
    watchdog->AddMethod("setContext", [&](engine::JavaObject&, const engine::JavaArgs& args) {
        calls.push_back("setContext:" + std::string(args.at(0).isObject() ? "activity" : "?"));
        return engine::JavaResult{};
    });
    watchdog->AddMethod("restart", [&](engine::JavaObject&, const engine::JavaArgs&) {
        calls.push_back("restart");
        return engine::JavaResult{};
    });
    int instances = 0;
    engine::JavaClass standIn("com.pelvon.HeartbeatWatchdog");
    standIn.AddStaticMethod("instance", [&](const engine::JavaArgs&) {
        // Counts the lookups. Two later calls with a count of 1 show that the component keeps the
        // object it got the first time.
        ++instances;
        return engine::JavaResult{engine::JavaValue(watchdog), {}};
    });
    engine::JavaBridge::RegisterClass(standIn);
    EXPECT_TRUE(heartbeat.ForceHangNow().ok());
    EXPECT_TRUE(heartbeat.ForceHangNow().ok());
    EXPECT_EQ(instances, 1);
    // The context is passed again before each restart, even though the object itself is reused.
    EXPECT_EQ(calls, (std::vector<std::string>{"setContext:activity", "restart",
                                               "setContext:activity", "restart"}));
}

}  // namespace
}  // namespace apptest
