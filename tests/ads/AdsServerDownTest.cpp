// The advert credit with the reference server down just before it. Its client
// logs the failure and shows nothing, so the watched video pays nothing; once
// the server is back the next watched video pays.
#ifdef CASINO_HAS_SERVER
#include "../app/ServerDownTable.hpp"
#include "../app/main_screen/MainScreenFixture.hpp"
#include "ads/AdsScene.hpp"
#include "engine/platform/SimulatedAdsSdk.hpp"

namespace adstest {
namespace {

using apptest::DownCase;

constexpr const char* kButton = "MainCanvas/AdsVideoButton";

class AdsDown : public apptest::SwitchedDownAndBack<AdsDown, apptest::MainScreenFixture> {
protected:
    void SignIn() {
        StartApp(game.BaseUrl());
        RegisterAdsScenes();
        ClickLogin();
        ASSERT_TRUE(RunUntil([] { return Opened(app::kMainScreen); }));
    }
    void WatchVideo() {
        ASSERT_TRUE(RunUntil([] { return ButtonAt(kButton).interactable; }));
        Step(2);
        Click(ButtonAt(kButton));
        loop->RunFor(engine::Ads::Simulated()->settings().videoLength + 0.2);
    }
    static std::string Coins() { return TextAt("MainCanvas/TopBar/Score"); }

public:
    static std::vector<DownCase<AdsDown>> Cases();
};

std::vector<DownCase<AdsDown>> AdsDown::Cases() {
    return {
        {.name = "AdvertCredit",
         .reach = [](AdsDown& t) { t.SignIn(); },
         .send = [](AdsDown& t) { t.WatchVideo(); },
         .retryKinds = {},
         .landed =
             [](AdsDown&) { return Coins() == "1100" && Worker().GetUserInfo().balance == 1100; }},
    };
}

TEST_P(AdsDown, RecoversOnceTheServerIsBack) {
    Play();
}

INSTANTIATE_TEST_SUITE_P(EveryRequest, AdsDown, ::testing::ValuesIn(AdsDown::Cases()),
                         apptest::CaseName<AdsDown>);

}  // namespace
}  // namespace adstest
#endif
