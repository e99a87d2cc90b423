// Trainings against a fixture server: the countdown and its one finish, the
// restore after a restart or a pause, the finish's calories and popup, the
// space key, the scene guard, refusals of the start, and bad gym states.
#include "GymFixture.hpp"
#include "app/MusicController.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/Input.hpp"

namespace gymtest {
namespace {

using Kind = app::ExceptionsSystem::ExceptionType;

// The tests run the gym against scripted answers: both pieces are owned, the start is accepted,
// and the state and elapsed time are whatever a test sets. Those must be set before the gym opens,
// because the app reads them on the way in. OpenOwning does this and walks to the gym, and StartOn
// then begins a training. Results are read from the timer, the gym shown, the music, the popup and
// the requests recorded. Fresh() separates several app runs within one test.
class Training : public GymFixture {
protected:
    void SetUp() override {
        GymFixture::SetUp();
        server.Route("PUT", "/api/training/start", Answer{.body = "{}"});
        // The last number is the training time in milliseconds: 90 s for piece 0, 60 s for piece
        // 1. The 300 of piece 1 is what its finish burns.
        SetCatalogue(Json::array({Piece(0, 1, 0, 90'000), Piece(1, 2, 300, 60'000)}));
    }
    // Owns both pieces; `training`, when given, runs and has run `elapsedMs`.
    void OpenOwning(const Json& training = nullptr, int elapsedMs = 0) {
        SetState(GymState(catalogue, training));
        SetElapsed(elapsedMs);
        OpenGym();
        GoToGym();
    }
    // Returns once the timer panel shows, which means the start was accepted. The refusal test
    // therefore taps and presses by itself.
    void StartOn(int index) {
        Tap(index);
        ASSERT_TRUE(Usable("TrainButton"));
        Press("TrainButton");
        ASSERT_TRUE(RunUntil([] { return TimerPanelShown(); }, 300));
    }
    // A missing source or clip gives an empty string, so a comparison fails instead of reading
    // through null.
    static std::string Music() {
        auto* source = app::MusicController::instance->audioSource;
        return source && source->clip() ? source->clip()->name() : "";
    }
};

TEST_F(Training, TheCountdownShowsMinutesAndSecondsAndFinishesOnce) {
    OpenOwning();
    StartOn(0);
    EXPECT_EQ(TimerText(), "01:30");
    EXPECT_EQ(ShownGym(), "Gym0");
    EXPECT_EQ(Music(), "Back2");
    auto body = Json::parse(server.Requests().back().body);
    EXPECT_EQ(body, Json({{"equipment", "piece0"}}));
    // A third of the 90 s: a finish sent this early would be wrong.
    loop->RunFor(30);
    EXPECT_EQ(Sent("PUT", "/api/training/finish"), 0u);
    ASSERT_TRUE(RunUntil([] { return GymApi::Timer() < 0; }, 60 * 100));
    EXPECT_TRUE(WaitSent("PUT", "/api/training/finish"));
    // Two seconds beyond the end leave room for a second finish to show up, which the count of 1
    // then rules out.
    loop->RunFor(2);
    EXPECT_EQ(Sent("PUT", "/api/training/finish"), 1u);
    EXPECT_EQ(server.Requests().back().body, "1");
}

TEST_F(Training, TimesShowMinutesAndSecondsOnly) {
    EXPECT_EQ(GymApi::FormatTime(90'000), "01:30");
    // 3'723'000 ms is 1 h 2 min 3 s, and the hour is dropped. Below, 59'999 is cut to 59 s rather
    // than rounded up, and a negative time shows as zero.
    EXPECT_EQ(GymApi::FormatTime(3'723'000), "02:03");
    EXPECT_EQ(GymApi::FormatTime(59'999), "00:59");
    EXPECT_EQ(GymApi::FormatTime(-1), "00:00");
}

TEST_F(Training, ARestartTakesTheServersElapsedTime) {
    OpenOwning(Piece(1, 2, 300, 60'000), 40'000);
    ASSERT_TRUE(RunUntil([] { return TimerPanelShown(); }));
    // 60'000 - 40'000 leaves 20'000. The lower bound allows a second for the frames that pass
    // while waiting.
    EXPECT_GT(GymApi::Timer(), 19'000);
    EXPECT_LE(GymApi::Timer(), 20'000);
    EXPECT_EQ(TimerText(), GymApi::FormatTime(GymApi::Timer()));
    EXPECT_EQ(ShownGym(), "Gym1");
    EXPECT_EQ(Music(), "Back2");
    loop->RunFor(5);
    EXPECT_EQ(Sent("PUT", "/api/training/finish"), 0u);
    Fresh();

    // Exactly its time: the timer resumes at 0 and finishes on the next frame.
    server.ClearRequests();
    OpenOwning(Piece(1, 2, 300, 60'000), 60'000);
    ASSERT_TRUE(WaitSent("PUT", "/api/training/finish"));
    Fresh();

    // Past its time: the finish goes at once and the idle gym shows.
    server.ClearRequests();
    SetState(GymState(catalogue, Piece(1, 2, 300, 60'000)));
    SetElapsed(70'000);
    // 70 s into a 60 s training leaves less than nothing. OpenOwning is not used, because it opens
    // the gym with the wait for its state.
    OpenGym(/*waitForState=*/false);
    ASSERT_TRUE(WaitSent("PUT", "/api/training/finish"));
    EXPECT_EQ(Sent("GET", "/api/training/time"), 1u);
    EXPECT_EQ(ShownGym(), "Idle");
    EXPECT_FALSE(TimerPanelShown());
}

TEST_F(Training, AResumeTakesTheServersTimeOverTheLocalCount) {
    OpenOwning();
    StartOn(1);
    loop->RunFor(5);
    // After 5 s the local count stands near 55'000, while the server will report 50 s gone and so
    // 10'000 left. A timer at or under 10'000 this soon can only come from its answer.
    SetElapsed(50'000);
    engine::Runtime::SendApplicationPause(true);
    Step();
    // Going into the pause asks for nothing; the request belongs to the resume.
    EXPECT_EQ(Sent("GET", "/api/training/time"), 0u);
    engine::Runtime::SendApplicationPause(false);
    ASSERT_TRUE(WaitSent("GET", "/api/training/time"));
    ASSERT_TRUE(RunUntil([] { return GymApi::Timer() <= 10'000; }, 120));
    EXPECT_GT(GymApi::Timer(), 9'000);
    EXPECT_EQ(TimerText(), "00:10");
}

TEST_F(Training, AFinishTakesTheBurnedCaloriesAndSaysSo) {
    // Less than the 300 the piece burns, so the balance must stop at 0 instead of going to -150.
    user.caloriesBalance = 150;
    OpenOwning();
    StartOn(1);
    // Taken before the finish, since the counter has to grow when the calories change.
    int counter = Worker().UserInfoStatus;
    // The space key ends the training at once, without playing its 60 s.
    engine::SimulatedInput::Key(engine::KeyCode::Space);
    ASSERT_TRUE(RunUntil([] { return PopupOpen(); }, 300));
    EXPECT_EQ(PopupText(), "Train was finished.\nYour burn: 300");
    EXPECT_EQ(Window().CurrentExceptionType, Kind::Complete);
    EXPECT_EQ(Worker().GetUserInfo().caloriesBalance, 0);
    EXPECT_GT(Worker().UserInfoStatus, counter);
    EXPECT_FALSE(Api().IsTraining());
    EXPECT_EQ(ShownGym(), "Idle");
    EXPECT_FALSE(TimerPanelShown());
    EXPECT_EQ(Music(), "Back1");
    Click(*Window().SingleButton);
    EXPECT_FALSE(PopupOpen());
}

TEST_F(Training, SpaceSendsAFinishEvenWithNothingRunning) {
    OpenOwning();
    engine::SimulatedInput::Key(engine::KeyCode::Space);
    EXPECT_TRUE(WaitSent("PUT", "/api/training/finish"));
}

TEST_F(Training, WhileTrainingOnlyTheRouletteOpens) {
    // With this many calories the hub itself stops the games. The later drop to 100 gets past the
    // hub and reaches the gym's own check, which answers with a different popup.
    user.caloriesBalance = 2500;
    OpenOwning();
    StartOn(0);
    Click(ButtonAt("MainCanvas/goFromGymBttn"));
    for (const char* game : {"SlotMachineBttn", "BingoBttn"}) {
        SCOPED_TRACE(game);
        Click(Game(game));
        ASSERT_TRUE(RunUntil([] { return PopupOpen(); }, 30));
        EXPECT_EQ(PopupText(), "You need to finish training first!");
        EXPECT_EQ(Window()._TimerLabel->text, TimerText());
        Click(*Window().FalseButton);
        EXPECT_TRUE(Opened(app::kMainScreen));
    }
    // Under the maximum the slot machine is let through by the hub, and stopped by the gym.
    Worker().EditUserInfo().caloriesBalance = 100;
    Step(2);
    Click(Game("SlotMachineBttn"));
    ASSERT_TRUE(RunUntil([] { return PopupOpen(); }, 30));
    EXPECT_EQ(Window().CurrentExceptionType, Kind::WatchAds);
    // The gym remembers the scene the player was heading for when it stopped the way.
    EXPECT_EQ(Api().nextSceneName, "CasinoScreen");
    Click(*Window().FalseButton);
    // Two seconds make sure that closing the popup does not let the scene load late.
    loop->RunFor(2);
    EXPECT_TRUE(Opened(app::kMainScreen));
    OpenGame("RouletteBttn", "RouletteScreen");
}

TEST_F(Training, AStartRefusedInItsAnswerOrByItsStatus) {
    // The refusal is carried in the body, whose `error` and `message` fields the client has to
    // notice even though the answer's own status is left at its default.
    server.Route("PUT", "/api/training/start",
                 Answer{.body = R"({"error":"gym_refused","message":"Buy this equipment first.",)"
                                R"("status":409})"});
    OpenOwning();
    Tap(0);
    Press("TrainButton");
    ASSERT_TRUE(RunUntil([] { return PopupOpen(); }));
    EXPECT_EQ(PopupText(), "Buy this equipment first.");
    EXPECT_FALSE(Api().IsTraining());
    Click(*Window().SingleButton);

    // Here the HTTP status itself fails. That counts as a lost connection and leaves a retry
    // pending, instead of showing a message from the body.
    server.Route("PUT", "/api/training/start", Answer{.status = 500, .body = "{}"});
    Tap(0);
    Press("TrainButton");
    ASSERT_TRUE(RunUntil([] { return PopupOpen(); }));
    EXPECT_EQ(Window().CurrentExceptionType, Kind::No_Server_Connection);
    EXPECT_EQ(Window().PendingRetryKinds(), std::vector<std::string>{"IE_StartTraining"});
    EXPECT_FALSE(Api().IsTraining());
}

TEST_F(Training, ATimeAnswerAfterAFinishIsIgnored) {
    // The half-second delay lets the finish overtake this answer. If it were applied, 1 s gone of
    // 60 s would bring the timer panel back with 59 s to go.
    server.Route("GET", "/api/training/time", Answer{.body = "1000", .delaySeconds = 0.5});
    SetState(GymState(catalogue, Piece(1, 2, 300, 60'000)));
    OpenGym();
    engine::SimulatedInput::Key(engine::KeyCode::Space);
    ASSERT_TRUE(RunUntil([] { return PopupOpen(); }, 300));
    // Longer than the 0.5 s delay, so the late answer has arrived before the checks.
    loop->RunFor(1.5);
    EXPECT_FALSE(TimerPanelShown());
    EXPECT_EQ(ShownGym(), "Idle");
}

TEST_F(Training, UnreadableOrStrangeStatesNeverCrash) {
    engine::testing::LogCapture log;
    // A training on a piece the catalogue does not have: the timer runs, no gym is shown.
    Json stranger = Piece(9, 1, 0, 60'000);
    OpenOwning(stranger, 10'000);
    ASSERT_TRUE(RunUntil([] { return TimerPanelShown(); }));
    EXPECT_TRUE(log.Contains("Can't get train index by name"));
    EXPECT_EQ(ShownGym(), "");
    Fresh();

    // Training without its piece, and a time that is not a number.
    Json state = GymState(catalogue);
    state["training"] = true;
    SetState(state);
    OpenGym();
    EXPECT_EQ(ShownGym(), "Idle");
    EXPECT_FALSE(Api().CheckTrainingState("CasinoScreen"));
    Fresh();

    SetState(GymState(catalogue, Piece(1, 2, 300, 60'000)));
    server.Route("GET", "/api/training/time", Answer{.body = "soon"});
    OpenGym();
    ASSERT_TRUE(RunUntil([] { return PopupOpen(); }));
    // A time that cannot be read as a number is treated like a failed request: the popup opens and
    // the same request waits to be retried.
    EXPECT_EQ(Window().PendingRetryKinds(), std::vector<std::string>{"IE_GetTime"});
}

}  // namespace
}  // namespace gymtest
