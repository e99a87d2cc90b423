// The bonus game played through the input dispatcher on the app's persistent
// root, against a scripted server: start and result requests, taps and
// arrivals, failures and retries, the way back to the slot machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../app/AppFixture.hpp"
#include "app/MusicController.hpp"
#include "app/ServerRequest.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioBackend.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/net/WebRequest.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/testing/FixtureServer.hpp"
#include "engine/testing/LogCapture.hpp"
#include "engine/ui/Input.hpp"
#include "engine/ui/Slider.hpp"
#include "slots/BonusGameController.hpp"
#include "slots/BonusGameFoodController.hpp"
#include "slots/BonusGameScene.hpp"
#include "slots/HeadControll.hpp"
#include "wire/Bonus.hpp"
#ifdef CASINO_HAS_SERVER
#include "server/GameServer.hpp"
#endif

namespace {

using engine::GameObject;
using engine::testing::Answer;
using engine::testing::FixtureServer;

// Runs the real scene on the app's root with a scripted server and a backend that records sounds.
// Tests open the scene, press start, tap and let time pass, then look at the requests the server
// received and at the scene's objects.
class BonusGameTest : public apptest::AppFixture {
protected:
    static constexpr const char* kPanel = "BonusGame/BonusCanvas/GameCanvas/";

    void SetUp() override {
        AppFixture::SetUp();
        audio = &engine::Audio::Use<engine::RecordingBackend>();
        // The answers of a round that goes well. Tests that need a failure replace a route before
        // the request is sent.
        server.Route("PUT", "/api/bonus", Answer{.body = R"({"opened":true,"message":"ok"})"});
        server.Route("POST", "/api/bonus", Answer{.body = R"({"caloriesBalance":50})"});
        server.Route("GET", "/api/users/info", Answer{.body = R"({"name":"Ann"})"});
    }

    static void RegisterScenes() {
        RegisterBonusGameScene();
        // The slot machine's stand-in: its reels are ready at once.
        engine::SceneManager::Register("CasinoScreen", [](engine::Scene&) {
            GameObject::Create("CasinoScreen");
            app::ScenesController::instance->SceneIsLoading = true;
        });
    }
    // The order matters: the login gives the requests their token, the scenes must be registered
    // before one is loaded, and the load needs some frames before Bind can find its objects.
    // ServerEnabled is set last, on the controller that now exists.
    void Open(bool serverEnabled = true) {
        Start(server.BaseUrl(), false);
        app::LoginResponse login;
        login.access_token = "tok";
        Worker().SetLogin_data(login);
        RegisterScenes();
        engine::SceneManager::LoadSceneAsync("BonusGame");
        Step(3);
        Bind();
        game->ServerEnabled = serverEnabled;
    }
    // The pointers belong to the scene that is open now, so a test that opens the scene a second
    // time has to call this again. A failed assertion here leaves only Bind, not the test that
    // called it.
    void Bind() {
        game = engine::FindObjectOfType<BonusGameController>();
        food = engine::FindObjectOfType<BonusGameFoodController>();
        head = engine::FindObjectOfType<HeadControll>();
        ASSERT_NE(game, nullptr);
        ASSERT_NE(food, nullptr);
        ASSERT_NE(head, nullptr);
    }

    static GameObject& UI(const std::string& path) { return Find(kPanel + path); }
    void PressStart() { Click(UI("StartButton")); }
    void Tap() { Click(UI("HeadHolder/Head")); }
    void Land() {
        // Waits for the flights themselves and not for a fixed time, since they last longer or
        // shorter with the point they start from. The limit ends a wait for a meal that never
        // lands.
        ASSERT_TRUE(RunUntil([&] { return food->MealsInFlight() == 0; }, 600));
    }
    void RunOutTheClock() {
        // Goes half a second past the game's time, then gives it two more frames to react to the
        // end.
        loop->RunFor(game->TimeOfBonusGame + 0.5, 0.25);
        Step(2);
    }
    std::vector<engine::testing::RecordedRequest> Sent(const std::string& method) {
        auto all = server.Requests();
        // Works on a copy of the server's log and keeps its order. Requests to other paths are
        // left out here, while RequestCount counts them too.
        std::erase_if(all,
                      [&](const auto& r) { return r.method != method || r.path != "/api/bonus"; });
        return all;
    }
    bool Won() { return game->WinCanvas->activeSelf(); }

    FixtureServer server;
    engine::RecordingBackend* audio = nullptr;
    BonusGameController* game = nullptr;
    BonusGameFoodController* food = nullptr;
    HeadControll* head = nullptr;
};

TEST_F(BonusGameTest, TheServerHearsTheStartAndTheScoreOfTheMealsThatArrived) {
    engine::testing::LogCapture log;
    Open();
    // GameEnd is true before the first start as well as after the end, so it really says that no
    // game is running.
    EXPECT_TRUE(game->GameEnd);
    EXPECT_TRUE(food->Meals.empty());
    PressStart();
    // Pressing the button only sends the request; the game and its three meals come with the
    // answer, so the test has to wait for it.
    ASSERT_TRUE(RunUntil([&] { return !game->GameEnd; }, 120));
    EXPECT_EQ(food->Meals.size(), 3u);
    EXPECT_FALSE(UI("StartButton").activeSelf());
    auto starts = Sent("PUT");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].body, "123");
    EXPECT_EQ(starts[0].Header("Authorization"), "bearer tok");
    EXPECT_TRUE(log.Contains("StartBonusGameRequest"));

    // Each meal lands before the next tap, so the count here does not depend on flights that
    // overlap.
    for (int i = 0; i < 5; ++i) {
        Tap();
        Land();
    }
    EXPECT_EQ(game->PlayerResult, 5);
    EXPECT_EQ(game->PlayerResultLabel->text, "5");
    EXPECT_GT(game->TimeSlider->value(), 0.f);
    EXPECT_FLOAT_EQ(game->TimeSlider->maxValue, 30.f);

    RunOutTheClock();
    ASSERT_TRUE(RunUntil([&] { return Sent("POST").size() == 1; }, 60));
    Step(3);
    auto results = Sent("POST");
    // The body carries the number of meals that arrived. The server's answer of 50 is not shown
    // either: the panel's label below has the same 5.
    EXPECT_EQ(results[0].body, R"({"calories":5})");
    EXPECT_EQ(results[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(results[0].Header("Authorization"), "bearer tok");
    EXPECT_TRUE(log.Contains("SendBonusGameResult: 5"));
    EXPECT_TRUE(Won());
    EXPECT_FALSE(game->GameCanvas->activeSelf());
    EXPECT_EQ(game->WinScoreLabel->text, "5");
    EXPECT_EQ(audio->Count(engine::RecordingBackend::Kind::OneShot, "BingoWin"), 1);
    EXPECT_EQ(food->transform().childCount(), 0);

    // Nothing more counts, flies or is created once the game has ended.
    BonusGameController::Eat();
    // The event was raised by hand after the end, as a late arrival would do, and must leave the
    // score as it was sent.
    EXPECT_EQ(game->PlayerResult, 5);
    Tap();
    EXPECT_EQ(food->transform().childCount(), 0);
    EXPECT_EQ(Sent("POST").size(), 1u);
}

TEST_F(BonusGameTest, BeforeTheStartATapFliesNothingAndAnArrivalDoesNotCount) {
    Open();
    Tap();
    BonusGameController::Eat();
    EXPECT_EQ(food->transform().childCount(), 0);
    EXPECT_EQ(game->PlayerResult, 0);
    // Opening the scene must not send anything by itself; the first request comes with the start
    // button.
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(BonusGameTest, FastTapsKeepThreeMealsOnScreenAndCountEachArrivalOnce) {
    Open(false);
    // With three points and three meals on screen no point is spare, so each tap depends on the
    // flying meal's point being given back before the new meal is placed.
    food->Spawns.resize(3);  // the fewest points the game works with
    PressStart();
    ASSERT_FALSE(game->GameEnd);
    engine::testing::LogCapture log;
    int mostInFlight = 0;
    for (int i = 0; i < 12; ++i) {
        Tap();
        // Checked right after each tap: the replacement is there at once and has taken the only
        // free point.
        EXPECT_EQ(food->Meals.size(), 3u);
        EXPECT_EQ(food->Spawns.size(), 0u);
        mostInFlight = std::max(mostInFlight, food->MealsInFlight());
    }
    // Proves that the taps really overlapped; if each meal had landed before the next tap, the
    // test would say nothing about fast taps.
    EXPECT_GE(mostInFlight, 3);
    Land();
    // 12 taps, 12 arrivals: meals in the air at the same time are neither lost nor counted twice.
    EXPECT_EQ(game->PlayerResult, 12);
    EXPECT_EQ(food->Meals.size(), 3u);
    EXPECT_FALSE(log.Contains("No free spawn point"));
}

TEST_F(BonusGameTest, OfflineTheGameStartsAtOnceAndSendsNothing) {
    Open(false);
    PressStart();
    // No frames are run between the press and this check, because without the server there is no
    // answer to wait for.
    EXPECT_FALSE(game->GameEnd);
    EXPECT_EQ(food->Meals.size(), 3u);
    Tap();
    Land();
    RunOutTheClock();
    EXPECT_TRUE(Won());
    EXPECT_EQ(game->WinScoreLabel->text, "1");
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(BonusGameTest, AStartWithoutAnswerStartsNoGameUntilRetrySucceeds) {
    server.Route("PUT", "/api/bonus", Answer{.neverAnswer = true});
    Open();
    PressStart();
    // One long step takes the loop's clock past the time limit, so the test need not really wait
    // for it.
    loop->Step(app::ServerRequest::TimeOut() + 1);
    Step(2);
    ASSERT_TRUE(PopupOpen());
    EXPECT_TRUE(game->GameEnd);
    // The failed start must leave the game closed, so a tap under the message creates no meal.
    Tap();
    EXPECT_EQ(food->transform().childCount(), 0);

    server.Route("PUT", "/api/bonus", Answer{.body = "not even json"});  // any answer starts it
    Click(*Window().SingleButton);
    ASSERT_TRUE(RunUntil([&] { return !game->GameEnd; }, 120));
    EXPECT_EQ(food->Meals.size(), 3u);
    // The retry is a second request of its own, not a late answer to the first one.
    EXPECT_EQ(Sent("PUT").size(), 2u);
}

TEST_F(BonusGameTest, AFailedResultIsRetriedWithTheSameScoreEvenAfterTheSceneClosed) {
    server.Route("POST", "/api/bonus",
                 Answer{.status = 409, .body = R"({"error":"no_open_game"})"});
    Open();
    PressStart();
    ASSERT_TRUE(RunUntil([&] { return !game->GameEnd; }, 120));
    Tap();
    Tap();
    Land();
    RunOutTheClock();
    ASSERT_TRUE(RunUntil([] { return PopupOpen(); }, 120));
    // The result panel opens although the server refused the score; the message about the failure
    // comes on top of it.
    EXPECT_TRUE(Won());

    Click(*Window().SingleButton);  // the retry fails again and opens a new message
    // Both conditions are needed: the request alone could be seen before its refusal has opened
    // the new message.
    ASSERT_TRUE(RunUntil([&] { return Sent("POST").size() == 2 && PopupOpen(); }, 120));

    // The scene closes under the message; its retry still holds the score.
    engine::SceneManager::UnloadSceneAsync("BonusGame");
    // From here on game, food and head point into a closed scene, so the rest of the test looks
    // only at the server and the message window.
    ASSERT_TRUE(RunUntil([] { return !SceneOpen("BonusGame"); }, 60));
    // The route has to change before the click, so that the third attempt is the one that
    // succeeds.
    server.Route("POST", "/api/bonus", Answer{.body = "{}"});
    ASSERT_TRUE(PopupOpen());
    Click(*Window().SingleButton);
    ASSERT_TRUE(RunUntil([&] { return Sent("POST").size() == 3; }, 120));
    Step(3);
    // Two meals were eaten, and each of the three attempts must send that same score, the last one
    // without the scene it came from.
    for (const auto& post : Sent("POST")) EXPECT_EQ(post.body, R"({"calories":2})");
    EXPECT_FALSE(PopupOpen());
}

TEST_F(BonusGameTest, TheResultPanelLeadsBackToTheSlotMachineWithAClick) {
    Open(false);
    PressStart();
    RunOutTheClock();
    // Drops the sounds of the round that has just ended, so that the count below covers only the
    // click.
    audio->Clear();
    Click(Find("BonusGame/BonusCanvas/WinCanvas/Box/GoToMainGameButton"));
    EXPECT_EQ(audio->Count(engine::RecordingBackend::Kind::OneShot, "btnPress"), 1);
    EXPECT_TRUE(RunUntil([] { return Opened("CasinoScreen"); }, 600));
}

TEST_F(BonusGameTest, ASecondVisitFliesOneMealPerTap) {
    Open(false);
    PressStart();
    RunOutTheClock();
    Click(Find("BonusGame/BonusCanvas/WinCanvas/Box/GoToMainGameButton"));
    ASSERT_TRUE(RunUntil([] { return Opened("CasinoScreen"); }, 600));
    app::ScenesController::instance->LoadScene("BonusGame");
    ASSERT_TRUE(RunUntil([] { return Opened("BonusGame"); }, 600));
    // The second visit has a new controller, so the pointers are fetched again and the server is
    // turned off again on the new object.
    Bind();
    game->ServerEnabled = false;
    // The events are static and outlive the scene. If the first visit's handlers had stayed, the
    // count would be 2 and one tap would fly two meals or one arrival count twice.
    EXPECT_EQ(BonusGameController::AddClick.Count(), 1u);
    EXPECT_EQ(BonusGameController::Eat.Count(), 1u);
    PressStart();
    Tap();
    EXPECT_EQ(food->MealsInFlight(), 1);
    Land();
    EXPECT_EQ(game->PlayerResult, 1);
}

TEST_F(BonusGameTest, AStopNoticeEndsTheGameAtItsNextFrame) {
    Open(false);
    PressStart();
    game->BonusGameMessage("1");
    Step();
    // Another message must not end the game; only the stop value does, and not before the next
    // frame.
    EXPECT_FALSE(game->GameEnd);
    game->BonusGameMessage(BonusGameController::kStopBonusGame);
    Step(2);
    EXPECT_TRUE(Won());
}

TEST_F(BonusGameTest, TheBackgroundTurnsAndTheSoundsFollowTheSoundVolume) {
    Open(false);
    float lines = game->Lines->localRotation();
    float centre = game->CentralPart->localRotation();
    loop->RunFor(2.0);
    // In two seconds the lines turn by -30 degrees and the centre by 20, which is 15 and 10
    // degrees a second in opposite directions.
    EXPECT_NEAR(game->Lines->localRotation() - lines, -30.f, 0.5f);
    EXPECT_NEAR(game->CentralPart->localRotation() - centre, 20.f, 0.5f);

    app::MusicController::instance->SetSoundVolume(0.2f);
    // The sources take over the new volume during a frame, so one has to pass before they are
    // read.
    Step();
    for (auto* source : game->audioSources) EXPECT_FLOAT_EQ(source->volume(), 0.2f);
    EXPECT_FLOAT_EQ(head->audioSource->volume(), 0.2f);
}

TEST_F(BonusGameTest, PressAndReleaseOnTheHeadSwapTheMouth) {
    Open(false);
    GameObject& face = UI("HeadHolder/Head");
    engine::SimulatedInput::Press(face);
    Step(2);
    // The pictures swap in this order: pressing shows the closed mouth, releasing brings back the
    // open one.
    EXPECT_FALSE(head->OpenMouseImage->activeSelf());
    EXPECT_TRUE(head->CloseMouseImage->activeSelf());
    engine::SimulatedInput::Release(face);
    Step(2);
    EXPECT_TRUE(head->OpenMouseImage->activeSelf());
    EXPECT_FALSE(head->CloseMouseImage->activeSelf());
}

TEST_F(BonusGameTest, AMealInTheTriggerStartsEatingOnlyFromWaitingAndTurnsTheHead) {
    Open(false);
    engine::testing::LogCapture log;
    auto* anim = head->anim;
    auto& holder = head->transform().parent()->gameObject();
    // Puts a meal beside the head, dx to its right or left, with its collider on, and runs three
    // frames so that the trigger can report it.
    auto drop = [&](float dx) {
        auto& meal = engine::Instantiate(food->mealTemplate, &food->transform());
        meal.transform().SetPosition(head->transform().position() + engine::Vec3(dx, 0, 0));
        meal.GetComponent<engine::Collider2D>()->SetEnabled(true);
        Step(3);
        return &meal;
    };
    drop(-30);
    EXPECT_EQ(anim->GetCurrentStateName(), "Head_eating");
    EXPECT_FALSE(head->Tap->activeSelf());
    EXPECT_FALSE(head->Tap2->activeSelf());
    // The meal came from the left, so the head's holder is mirrored; one from the right turns it
    // back to 1.
    EXPECT_EQ(holder.transform().localScale(), engine::Vec3(-1, 1, 1));

    // Shown again by hand so that the second meal can prove something: it comes while the head is
    // still eating, and only a start from waiting would hide the hint. The head still turns and
    // the entry is still logged.
    head->Tap->SetActive(true);
    drop(30);
    EXPECT_TRUE(log.Contains("I am Eating"));
    EXPECT_TRUE(head->Tap->activeSelf());
    EXPECT_EQ(holder.transform().localScale(), engine::Vec3(1, 1, 1));
    EXPECT_EQ(log.Count("Enter"), 2);

    // The eating state plays the head's sound and ends in waiting again.
    EXPECT_TRUE(head->audioSource->isPlaying());
    loop->RunFor(1.0);
    EXPECT_EQ(anim->GetCurrentStateName(), "Head_waitig");
    EXPECT_GE(audio->Count(engine::RecordingBackend::Kind::Stop), 1);
}

TEST_F(BonusGameTest, TheEyesBlinkEveryOneOrTwoSeconds) {
    Open(false);
    std::vector<double> changes;
    bool open = head->OpenEyesImage->activeSelf();
    // 200 steps of 0.05 seconds are 10 seconds, so even with gaps of 2 seconds there are more than
    // the three changes asked for below.
    for (int i = 0; i < 200; ++i) {
        loop->Step(0.05);
        bool now = head->OpenEyesImage->activeSelf();
        // Exactly one of the two pictures is shown at any step, never both and never none.
        EXPECT_NE(now, head->CloseEyesImage->activeSelf());
        if (now != open) changes.push_back(engine::Time::RealTime());
        open = now;
    }
    ASSERT_GE(changes.size(), 3u);
    for (size_t k = 1; k < changes.size(); ++k) {
        double gap = changes[k] - changes[k - 1];
        // The changes are seen only at steps of 0.05 seconds, so a gap may be off by a step or
        // two; 0.11 allows for that and still tells 1 from 2.
        EXPECT_TRUE(std::abs(gap - 1) < 0.11 || std::abs(gap - 2) < 0.11) << gap;
    }
}

#ifdef CASINO_HAS_SERVER
// The whole round against the reference server, signed in as a guest whom the
// server's test switch made eligible.
class BonusGameOnTheServer : public BonusGameTest {
protected:
    void SetUp() override {
        BonusGameTest::SetUp();
        server::ServerConfig config;
        // The database lies in the test's own directory, so each run begins without accounts from
        // an earlier one.
        config.dbPath = (dir / "server.db").string();
        config.logRequests = false;
        // Needed for MakeAvailable, which uses the server's test request to open the bonus game
        // without 25 paid spins.
        config.testAdmin = true;
        reference = std::make_unique<server::GameServer>(config);
        std::string why;
        ASSERT_TRUE(reference->Start(&why)) << why;
    }
    void MakeAvailable(const std::string& username) {
        auto request =
            engine::WebRequest::Put(reference->BaseUrl() + wire::kTestBonus +
                                        "?username=" + username + "&bonusGameAvailable=true",
                                    "");
        request.Start();
        // The request finishes while the loop runs frames, so it is polled that way instead of
        // being waited for in place.
        ASSERT_TRUE(RunUntil([&] { return request.IsDone(); }, 120));
        ASSERT_EQ(request.ResponseCode(), 200) << request.Text();
    }
    std::unique_ptr<server::GameServer> reference;
};

TEST_F(BonusGameOnTheServer, TheMealsEatenAreCreditedAsTenKcalEachAndTheGameIsUsedUp) {
    Start(reference->BaseUrl());
    RegisterScenes();
    ClickLogin();
    ASSERT_TRUE(RunUntil([] { return Opened("MainScreen"); }));
    // The guest's name is known only after the login, so this has to follow the opening of the
    // main screen and come before the game's start request.
    MakeAvailable(Worker().GetUserInfo().username);

    app::ScenesController::instance->LoadScene("BonusGame");
    ASSERT_TRUE(RunUntil([] { return Opened("BonusGame"); }));
    Bind();
    PressStart();
    ASSERT_TRUE(RunUntil([&] { return !game->GameEnd; }, 120));
    for (int i = 0; i < 4; ++i) {
        Tap();
        Land();
    }
    // Capturing starts before the clock runs out, because the line with the score is logged when
    // the game ends.
    engine::testing::LogCapture log;
    RunOutTheClock();
    ASSERT_TRUE(RunUntil([&] { return log.Contains("SendBonusGameResult: 4"); }, 120));
    EXPECT_FALSE(PopupOpen());

    Click(Find("BonusGame/BonusCanvas/WinCanvas/Box/GoToMainGameButton"));
    ASSERT_TRUE(RunUntil([] { return Opened("CasinoScreen"); }));
    // Four meals at 10 kcal make 40, credited by the server and not by the game. The app learns of
    // it from a later answer, so the test waits for the value.
    ASSERT_TRUE(RunUntil([] { return Worker().GetUserInfo().caloriesBalance == 40; }, 120));
    EXPECT_FALSE(Worker().GetUserInfo().bonusGameAvailable);
}
#endif

}  // namespace
