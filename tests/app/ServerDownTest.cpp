// The session client's requests with the reference server down just before
// each one: sign-up, login, the first record read, the refresh and the play
// statistics of a scene change, the scoreboard. Each keeps its retry and
// lands once the server is back.
#ifdef CASINO_HAS_SERVER

#include <memory>

#include "ServerDownTable.hpp"
#include "app/LeaveSceneButtons.hpp"
#include "app/ScoreBoard.hpp"
#include "engine/testing/LogCapture.hpp"
#include "main_screen/MainScreenFixture.hpp"

namespace apptest {
namespace {

// A game stand-in the player can leave, as every game screen can.
void BuildLeavableGame(engine::Scene& scene) {
    BuildStandInGame(scene);
    auto& back = engine::ui::MakeButton(engine::GameObject::Find("GameCanvas")->transform(), "Back",
                                        engine::ui::UiRect::Centered({0, 0}, {200, 80}));
    back.gameObject().AddComponent<app::BackToMainScreenBttn>();
}

class SessionDown : public SwitchedDownAndBack<SessionDown, MainScreenFixture> {
protected:
    void StartApp(const std::string& url) {
        MainScreenFixture::StartApp(url);
        engine::SceneManager::Register("CasinoScreen", BuildLeavableGame);
    }
    void SignIn() {
        StartApp(game.BaseUrl());
        ClickLogin();
        ASSERT_TRUE(RunUntil([] { return Opened(app::kMainScreen); }));
        Step();
    }
    // A fresh process on the same data folder, at the splash screen.
    void Relaunch() {
        loop.reset();
        engine::SceneManager::ForgetRegistrations();
        loop = std::make_unique<engine::testing::Loop>();
        StartApp(game.BaseUrl());
    }

    engine::testing::LogCapture log;
    app::LoginResponse held;

public:
    static std::vector<DownCase<SessionDown>> Cases();
};

std::vector<DownCase<SessionDown>> SessionDown::Cases() {
    return {
        {.name = "GuestSignUp",
         .reach = [](SessionDown& t) { t.StartApp(t.game.BaseUrl()); },
         .send = [](SessionDown& t) { t.ClickLogin(); },
         .retryKinds = {"IE_RegistrationRequest"},
         .landed = [](SessionDown&) { return SessionDown::Opened(app::kMainScreen); }},
        {.name = "Login",
         .reach =
             [](SessionDown& t) {
                 t.SignIn();
                 t.Relaunch();
             },
         .send = [](SessionDown& t) { t.ClickLogin(); },
         .retryKinds = {"IE_LoginRequest"},
         .landed = [](SessionDown&) { return SessionDown::Opened(app::kMainScreen); }},
        // The login's answer starts the first read at once; here it starts from
        // the token that answer gave, in a fresh process.
        {.name = "FirstRecordRead",
         .reach =
             [](SessionDown& t) {
                 t.SignIn();
                 t.held = SessionDown::Worker().Login_data();
                 t.Relaunch();
                 SessionDown::Worker().SetLogin_data(t.held);
             },
         .send =
             [](SessionDown&) {
                 auto& worker = SessionDown::Worker();
                 worker.StartRoutine(worker.IE_GetUserInfo_AndRunMainScreen());
             },
         .retryKinds = {"IE_GetUserInfo_AndRunMainScreen"},
         .landed =
             [](SessionDown&) {
                 return SessionDown::Opened(app::kMainScreen) &&
                        SessionDown::Worker().GetUserInfo().balance == 1000;
             }},
        // Opening a game refreshes the record, and the opened game is counted.
        {.name = "RecordRefreshAndPlayStatistics",
         .reach = [](SessionDown& t) { t.SignIn(); },
         .send = [](SessionDown& t) { t.Click(SessionDown::Game("SlotMachineBttn")); },
         .retryKinds = {"IE_GetUserInfo", "IE_SendGameName"},
         .landed =
             [](SessionDown& t) {
                 return SessionDown::Worker().GetUserInfo().balance == 4321 &&
                        t.log.Contains(R"("visits":)");
             },
         .back =
             [](SessionDown& t) {
                 ASSERT_TRUE(t.game->SetUserBalances(SessionDown::Worker().GetUserInfo().username,
                                                     4321, std::nullopt));
             }},
        {.name = "Scoreboard",
         .reach = [](SessionDown& t) { t.SignIn(); },
         .send =
             [](SessionDown& t) {
                 t.Click(SessionDown::Find("MainCanvas/BottomBar/ScoreBoardButton"));
             },
         .retryKinds = {"GetScoreBoard"},
         .landed =
             [](SessionDown&) {
                 auto* board = engine::FindObjectOfType<app::ScoreBoard>();
                 return board && !board->Rows().empty();
             }},
    };
}

TEST_P(SessionDown, RecoversOnceTheServerIsBack) {
    Play();
}

INSTANTIATE_TEST_SUITE_P(EveryRequest, SessionDown, ::testing::ValuesIn(SessionDown::Cases()),
                         CaseName<SessionDown>);

}  // namespace
}  // namespace apptest

#endif
