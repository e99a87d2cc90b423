// The daily rewards' requests with the reference server down just before each
// one: the ladder as the hub opens, a ladder claim, a wheel spin, and the time
// since the last spin as the hub opens after it. Each keeps its retry and
// lands once the server is back.
#ifdef CASINO_HAS_SERVER
#include "../app/ServerDownTable.hpp"
#include "../app/main_screen/MainScreenFixture.hpp"
#include "rewards/RewardsScene.hpp"

namespace rewardstest {
namespace {

using apptest::DownCase;

// The path carries no day number; the cases use it for day 1, the one due for a new guest.
constexpr const char* kTile = "GradualAwardPanel/Box/Scroll/Viewport/Content/GradualAward";

class RewardsDown : public apptest::SwitchedDownAndBack<RewardsDown, apptest::MainScreenFixture> {
protected:
    // A new guest in the hub: its ladder opens by itself with day 1 due.
    void SignIn() {
        StartApp(game.BaseUrl());
        RegisterRewardsScenes();
        ClickLogin();
        // The hub counts as open only when its ladder shows as well, since the cases tap the
        // ladder next.
        ASSERT_TRUE(
            RunUntil([] { return Opened(app::kMainScreen) && Visible("GradualAwardPanel"); }));
    }
    void ClaimDayOne() {
        Tap(kTile);
        ASSERT_TRUE(RunUntil([] { return Visible("GradualAwardPanel/RewardScreen"); }));
        Tap("GradualAwardPanel/RewardScreen/Box/CollectButton");
        // Waiting for the score to include day one's 100 means the claim has gone through before
        // the caller moves on.
        ASSERT_TRUE(RunUntil([] { return Label("TopBar/Score") == "1100"; }));
    }
    void SpinTheWheel() {
        Tap("DailyRewards/DailySpinButton");
        // Returns with the wheel still turning; callers wait for PrizeShown().
        Tap("FortunePanel/WheelBox/SpinButton");
    }
    static bool PrizeShown() { return Visible("FortunePanel/RewardWindow"); }
    // The hub again in a fresh process, for the player signed in before.
    void Relaunch() {
        // Both are copied before the loop goes, and put back only after StartApp and the scene
        // registration have set up the new app.
        auto record = Worker().GetUserInfo();
        auto token = Worker().Login_data();
        // The old loop is destroyed before the new one is built; assigning straight over it would
        // have both alive for a moment. Registrations outlive the loop, so they are dropped
        // separately before the scenes are registered again.
        loop.reset();
        engine::SceneManager::ForgetRegistrations();
        loop = std::make_unique<engine::testing::Loop>();
        StartApp(game.BaseUrl());
        RegisterRewardsScenes();
        Worker().SetLogin_data(token);
        Worker().SetUserInfo(record);
    }
    // Kept apart from Relaunch() so that a case can prepare the app first and let loading the hub
    // be the step that sends the request.
    static void OpenHub() { app::ScenesController::instance->LoadScene(app::kMainScreen); }

    static bool Visible(const std::string& path) {
        // A missing object counts as not visible, so this can be polled before the screen has been
        // built.
        auto* object = engine::GameObject::Find("MainCanvas/" + path);
        return object && object->activeInHierarchy();
    }
    static std::string Label(const std::string& path) { return TextAt("MainCanvas/" + path); }
    void Tap(const std::string& path) { Click(Find("MainCanvas/" + path)); }

public:
    static std::vector<DownCase<RewardsDown>> Cases();
};

std::vector<DownCase<RewardsDown>> RewardsDown::Cases() {
    return {
        {.name = "LadderAsTheHubOpens",
         .reach =
             [](RewardsDown& t) {
                 t.SignIn();
                 // Relaunching leaves day 1 unclaimed, so the ladder has something to show when
                 // the hub opens again.
                 t.Relaunch();
             },
         .send = [](RewardsDown&) { OpenHub(); },
         .retryKinds = {"IE_GetAwardInfo"},
         .landed = [](RewardsDown&) { return Visible(kTile); }},
        {.name = "LadderClaim",
         .reach = [](RewardsDown& t) { t.SignIn(); },
         .send = [](RewardsDown& t) { t.Tap(kTile); },
         .retryKinds = {"IE_GetAward"},
         .landed =
             [](RewardsDown&) {
                 // The sum is checked along with the window, so a reward screen without the
                 // server's amount doesn't pass.
                 return Visible("GradualAwardPanel/RewardScreen") &&
                        Label("GradualAwardPanel/RewardScreen/Box/WinMoneySum") == "100";
             }},
        {.name = "WheelSpin",
         .reach =
             [](RewardsDown& t) {
                 t.SignIn();
                 // The ladder opened by itself at sign-in, so it is dealt with before the wheel is
                 // used.
                 t.ClaimDayOne();
             },
         .send = [](RewardsDown& t) { t.SpinTheWheel(); },
         .retryKinds = {"GetItemRequest"},
         .landed = [](RewardsDown&) { return PrizeShown(); },
         .frames = 20000},
        {.name = "TimeSinceTheSpinAsTheHubOpens",
         .reach =
             [](RewardsDown& t) {
                 t.SignIn();
                 t.ClaimDayOne();
                 t.SpinTheWheel();
                 // The loop is called directly with a limit of 6000 because the prize shows only
                 // after the wheel has run down.
                 ASSERT_TRUE(t.loop->RunUntil([] { return PrizeShown(); }, 6000));
                 t.Tap("FortunePanel/RewardWindow/CollectButton");
                 // The wheel has to be closed and the hub left to settle before the app is
                 // replaced.
                 ASSERT_TRUE(t.RunUntil([] { return !Visible("FortunePanel"); }));
                 t.Step(60);
                 t.Relaunch();
             },
         .send = [](RewardsDown&) { OpenHub(); },
         .retryKinds = {"GetTimeForDailySpin"},
         .landed =
             [](RewardsDown&) {
                 // Only the start of the label is compared, because the seconds depend on how long
                 // the test took: five seconds after the spin it reads 23:59:55. rfind from
                 // position 0 matches at the start of the text or not at all.
                 return Opened(app::kMainScreen) &&
                        Label("DailyRewards/DailySpinButton/Countdown/TimeToSpin")
                                .rfind("23:59:", 0) == 0;
             }},
    };
}

TEST_P(RewardsDown, RecoversOnceTheServerIsBack) {
    Play();
}

INSTANTIATE_TEST_SUITE_P(EveryRequest, RewardsDown, ::testing::ValuesIn(RewardsDown::Cases()),
                         apptest::CaseName<RewardsDown>);

}  // namespace
}  // namespace rewardstest
#endif
