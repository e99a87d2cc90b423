// The slot machine's and the bonus game's requests with the reference server
// down just before each one: the pay table as the screen opens, a spin, the
// bonus game's start and its result. Each keeps its retry and lands once the
// server is back.
#ifdef CASINO_HAS_SERVER
#include "../app/ServerDownTable.hpp"
#include "SlotsFixture.hpp"
#include "app/MainScreenScene.hpp"
#include "engine/net/WebRequest.hpp"
#include "engine/testing/LogCapture.hpp"
#include "slots/BonusGameController.hpp"
#include "slots/BonusGameScene.hpp"
#include "wire/Bonus.hpp"

namespace slotstest {
namespace {

using apptest::DownCase;

// Four requests go through one shared sequence, each described by a table entry: a step that
// reaches the right screen, a step that sends the request, the retry kind expected, and a check
// that its answer has landed. The reaching steps build on each other, since both the slot screen
// and the bonus game begin with a new guest in the hub. The steps are lambdas that get the fixture
// as an argument, because the table is built before any fixture exists.
class SlotDown : public apptest::SwitchedDownAndBack<SlotDown, SlotsFixture> {
protected:
    // A new guest in the hub.
    void SignIn() {
        Start(game.BaseUrl());
        engine::SceneManager::Register(app::kMainScreen, app::BuildMainScreenScene);
        SlotMachine::RegisterCasinoScene(false);
        RegisterBonusGameScene();
        ClickLogin();
        ASSERT_TRUE(RunUntil([] { return Opened(app::kMainScreen); }));
    }
    void OpenSlots() { Click(Find("MainCanvas/Games/SlotMachineBttn")); }
    void SlotsOpen() {
        SignIn();
        OpenSlots();
        // The roll button must be ready as well as the scene open, so the bet is set on a screen
        // that can already spin.
        ASSERT_TRUE(RunUntil([] { return Opened("CasinoScreen") && RollReady(); }));
        // One press brings the bet to 10, which the Spin case counts on for its final balance.
        Click(UI("Bet/MoreBttn"));
        ASSERT_EQ(Text("Bet/BetLabel"), "10");
    }
    // The bonus game opened for a guest the server's test switch made eligible.
    void BonusOpen() {
        SignIn();
        auto request = engine::WebRequest::Put(game.BaseUrl() + wire::kTestBonus +
                                                   "?username=" + Worker().GetUserInfo().username +
                                                   "&bonusGameAvailable=true",
                                               "");
        request.Start();
        // The scene is loaded only after the switch is confirmed with a 200, so the guest is
        // already eligible when the bonus game opens.
        ASSERT_TRUE(RunUntil([&] { return request.IsDone(); }, 120));
        ASSERT_EQ(request.ResponseCode(), 200) << request.Text();
        app::ScenesController::instance->LoadScene("BonusGame");
        // GameEnd has to be true here, because the start case takes its change to false as proof
        // that the start was answered.
        ASSERT_TRUE(RunUntil([] { return Opened("BonusGame") && Bonus().GameEnd; }));
    }
    void PressStart() { Click(Find("BonusGame/BonusCanvas/GameCanvas/StartButton")); }
    // The lookup is dereferenced directly, so call this only with the bonus scene open; waits test
    // Opened first for that reason.
    static BonusGameController& Bonus() { return *engine::FindObjectOfType<BonusGameController>(); }

    void Tune(server::ServerConfig& config) override { config.testAdmin = true; }
    engine::testing::LogCapture log;

public:
    static std::vector<DownCase<SlotDown>> Cases();
};

std::vector<DownCase<SlotDown>> SlotDown::Cases() {
    return {
        {.name = "PayTableAsTheScreenOpens",
         .reach = [](SlotDown& t) { t.SignIn(); },
         .send = [](SlotDown& t) { t.OpenSlots(); },
         .retryKinds = {"IE_GetAmounts"},
         .landed =
             [](SlotDown&) {
                 // The check can run before the screen exists, so the instance is tested before
                 // its amounts.
                 return Opened("CasinoScreen") && SlotMachineAPI::instance &&
                        SlotMachineAPI::instance->amounts.has_value();
             }},
        {.name = "Spin",
         .reach = [](SlotDown& t) { t.SlotsOpen(); },
         .send = [](SlotDown& t) { t.Spin(); },
         .retryKinds = {"IE_Spin_Request_to_Server"},
         .landed =
             [](SlotDown&) {
                 // A balance of 990, from 1000 less the bet of 10, already shows at the press, so
                 // the stored answer and the finished spin are required too.
                 return SlotMachineAPI::instance->gameData.has_value() && Ready() &&
                        Text("Balance/Coins") == "990";
             }},
        {.name = "BonusGameStart",
         .reach = [](SlotDown& t) { t.BonusOpen(); },
         .send = [](SlotDown& t) { t.PressStart(); },
         .retryKinds = {"StartBonusGameRequest"},
         .landed = [](SlotDown&) { return !Bonus().GameEnd; },
         // The game is played by tapping the head.
         .control = "BonusGame/BonusCanvas/GameCanvas/HeadHolder/Head"},
        {.name = "BonusGameResult",
         .reach =
             [](SlotDown& t) {
                 t.BonusOpen();
                 t.PressStart();
                 // The start must be answered before the send step, which runs half a second past
                 // the game's length so that the game ends and sends its result.
                 ASSERT_TRUE(t.RunUntil([] { return !Bonus().GameEnd; }));
             },
         .send = [](SlotDown& t) { t.loop->RunFor(Bonus().TimeOfBonusGame + 0.5, 0.25); },
         .retryKinds = {"SendBonusGameResult"},
         .landed = [](SlotDown& t) { return t.log.Contains("SendBonusGameResult: "); }},
    };
}

TEST_P(SlotDown, RecoversOnceTheServerIsBack) {
    Play();
}

INSTANTIATE_TEST_SUITE_P(EveryRequest, SlotDown, ::testing::ValuesIn(SlotDown::Cases()),
                         apptest::CaseName<SlotDown>);

}  // namespace
}  // namespace slotstest
#endif
