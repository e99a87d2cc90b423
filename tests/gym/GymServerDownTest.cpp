// The gym's requests with the reference server down just before each one: the
// catalogue as the hub opens (the gym state follows it), a purchase, a
// training's start, its time after a pause and its finish. A failed purchase
// shows nothing and is bought by the next tap; the others keep their retry.
#ifdef CASINO_HAS_SERVER
#include <atomic>

#include "../app/ServerDownTable.hpp"
#include "GymFixture.hpp"
#include "engine/core/Runtime.hpp"

namespace gymtest {
namespace {

using apptest::DownCase;

// Each row of Cases() is one request: reach brings the app to the point just before it, send
// triggers it, retryKinds names the retries expected to be pending, and landed tells when its
// result has arrived.
class GymDown : public apptest::SwitchedDownAndBack<GymDown, GymFixture> {
protected:
    void SetUp() override {
        SwitchedDownAndBack::SetUp();
        // Without the stored id the login makes a new guest, who owns no equipment yet.
        engine::PlayerPrefs::DeleteKey("Player_id");
    }
    void Tune(server::ServerConfig& config) override {
        // The server reads real time plus offsetMs, so a test can move its clock without waiting.
        // The offset is atomic because the clock may be called from another thread.
        config.clock = [this] {
            return std::chrono::system_clock::now() + std::chrono::milliseconds(offsetMs.load());
        };
    }

    // A new guest in the hub with 500 kcal, the gym's state read.
    void SignIn() {
        StartApp(game.BaseUrl());
        RegisterGymScenes();
        ClickLogin();
        ASSERT_TRUE(RunUntil([] {
            return Opened(app::kMainScreen) && GymApi::instance &&
                   GymApi::instance->UserEquipments.has_value();
        }));
        // The balance is changed on the server only; the client shows it after UpdateUserInfo has
        // fetched the record. TrainingFinish counts down from these 500.
        ASSERT_TRUE(game->SetUserBalances(Worker().GetUserInfo().username, 1000, 500));
        Worker().UpdateUserInfo();
        ASSERT_TRUE(RunUntil([] { return Worker().GetUserInfo().caloriesBalance == 500; }));
    }
    void Buy() {
        // Tapping only when the button isn't usable lets Buy() be called again with the piece
        // still selected.
        if (!Usable("BuyButton")) Tap(0);
        Press("BuyButton");
    }
    void Training() {
        SignIn();
        GoToGym();
        Buy();
        ASSERT_TRUE(RunUntil([] { return Api().CheckBuyed(0); }));
        // The piece is tapped again after the purchase to bring up its training button.
        Tap(0);
        Press("TrainButton");
        ASSERT_TRUE(RunUntil([] { return TimerPanelShown(); }));
    }
    // The frames stop while the server's clock goes on.
    void Pause(int ms) {
        engine::Runtime::SendApplicationPause(true);
        // The clock moves between the two calls, so the time asked for on resuming already
        // includes the pause. After 40'000 ms of a one-minute training at most 20'000 remain,
        // which is what the pause case waits for.
        offsetMs += ms;
        engine::Runtime::SendApplicationPause(false);
    }
    void RunTheClock(double seconds) {
        // The server's clock goes first, so when the frames reach the end of the countdown the
        // server already counts the training as over. The finish case uses 61 seconds, one more
        // than the training lasts.
        offsetMs += int64_t(seconds * 1000);
        loop->RunFor(seconds, 0.25);
    }
    // Reads the loaded catalogue, so it may be called only once AllEquipmets holds a value.
    static int Burn() { return Api().AllEquipmets->equipments[0].burnCalories; }

    std::atomic<int64_t> offsetMs{0};
    // The signed-in record and token, kept here while CatalogueAndState replaces the app.
    app::UserInfo held;
    app::LoginResponse token;

public:
    // Public because the instantiation at namespace scope calls it. The lambdas inside it still
    // reach the protected helpers, being written in a member function.
    static std::vector<DownCase<GymDown>> Cases();
};

std::vector<DownCase<GymDown>> GymDown::Cases() {
    return {
        // The hub opens for a player already signed in, in a fresh process.
        {.name = "CatalogueAndState",
         .reach =
             [](GymDown& t) {
                 t.SignIn();
                 // Both are saved before Fresh() and put back once the new app has started, so the
                 // hub opens without a login, whose own requests would come first.
                 t.held = Worker().GetUserInfo();
                 t.token = Worker().Login_data();
                 t.Fresh();
                 t.StartApp(t.game.BaseUrl());
                 RegisterGymScenes();
                 Worker().SetLogin_data(t.token);
                 Worker().SetUserInfo(t.held);
             },
         .send = [](GymDown&) { app::ScenesController::instance->LoadScene(app::kMainScreen); },
         .retryKinds = {"IE_GetEquipments"},
         .landed =
             [](GymDown&) {
                 return Opened(app::kMainScreen) && GymApi::instance &&
                        GymApi::instance->UserEquipments.has_value();
             }},
        {.name = "Purchase",
         .reach =
             [](GymDown& t) {
                 t.SignIn();
                 t.GoToGym();
             },
         .send = [](GymDown& t) { t.Buy(); },
         .retryKinds = {},
         .landed = [](GymDown&) { return Api().CheckBuyed(0); }},
        {.name = "TrainingStart",
         .reach =
             [](GymDown& t) {
                 t.SignIn();
                 t.GoToGym();
                 t.Buy();
                 ASSERT_TRUE(t.RunUntil([] { return Api().CheckBuyed(0); }));
                 t.Tap(0);
             },
         .send = [](GymDown& t) { t.Press("TrainButton"); },
         .retryKinds = {"IE_StartTraining"},
         .landed = [](GymDown&) { return TimerPanelShown(); }},
        {.name = "TrainingTimeAfterAPause",
         .reach = [](GymDown& t) { t.Training(); },
         .send = [](GymDown& t) { t.Pause(40'000); },
         .retryKinds = {"IE_GetTime"},
         .landed = [](GymDown&) { return GymApi::Timer() <= 20'000; }},
        {.name = "TrainingFinish",
         .reach = [](GymDown& t) { t.Training(); },
         .send = [](GymDown& t) { t.RunTheClock(61); },
         .retryKinds = {"IE_FinishTraining"},
         .landed =
             [](GymDown&) {
                 // An open popup alone isn't enough, since a failed request can open one too: the
                 // type must be Complete and the calories must have gone down by the equipment's
                 // amount.
                 return PopupOpen() &&
                        Window().CurrentExceptionType ==
                            app::ExceptionsSystem::ExceptionType::Complete &&
                        Worker().GetUserInfo().caloriesBalance == 500 - Burn();
             }},
    };
}

TEST_P(GymDown, RecoversOnceTheServerIsBack) {
    Play();
}

INSTANTIATE_TEST_SUITE_P(EveryRequest, GymDown, ::testing::ValuesIn(GymDown::Cases()),
                         apptest::CaseName<GymDown>);

}  // namespace
}  // namespace gymtest
#endif
