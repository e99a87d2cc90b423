// The adverts' start-up and placements over the simulated ad network: what
// is asked of the SDK and in which order, one instance of each placement,
// the banner's failed load, the interstitial's reload.
#include "AdsFixture.hpp"
#include "ads/AdInitializer.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/testing/LogCapture.hpp"

namespace adstest {
namespace {

using Assets::Scripts::Ads::AdInitializeProvider;
using Calls = std::vector<std::string>;

class AdsPlacements : public AdsFixture {};

TEST_F(AdsPlacements, StartUpStartsTheSdkThenLoadsAHiddenBannerAndAnInterstitial) {
    engine::testing::LogCapture log;
    StartAds();
    // The whole list is compared, so an extra, missing or reordered call fails the test.
    // HideBanner comes straight after LoadBanner, before the load has finished, which is why the
    // banner is ready but not shown further down.
    EXPECT_EQ(Network().calls(),
              (Calls{"Initialize", "ValidateIntegration", "SetMetaData AdMob_TFCD=false",
                     "SetMetaData AdMob_TFUA=false", "LoadBanner Banner Top", "HideBanner",
                     "LoadInterstitial"}));
    EXPECT_EQ(Network().appKey(), Project::Ad::kAppKey);

    loop->RunFor(1.1);
    EXPECT_TRUE(AdBanner::instance->isBannerReady);
    EXPECT_TRUE(log.Contains("Banner is loaded!"));
    EXPECT_FALSE(Network().IsBannerShown());
    EXPECT_TRUE(Network().IsInterstitialReady());
    EXPECT_TRUE(Video().GetRewardedVideoAvailabilityStatus());
    EXPECT_TRUE(app::AppHooks::IsRewardedVideoReady());

    // The adverts live beside the app root, not under it.
    auto* ads = engine::GameObject::Find("Ads");
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->scene(), &engine::SceneManager::PersistentScene());
    EXPECT_EQ(ads->parent(), nullptr);
}

TEST_F(AdsPlacements, ASecondPlacementOfAKindDestroysItsOwnObject) {
    StartAds();
    // The first instances are remembered so that the test can tell a surviving original from a
    // newcomer that took over `instance`.
    auto* banner = AdBanner::instance;
    auto* interstitial = AdInterstitial::instance;
    auto* video = AdRewardedVideo::instance;
    engine::GameObject::Create("Banner2").AddComponent<AdBanner>();
    engine::GameObject::Create("Interstitial2").AddComponent<AdInterstitial>();
    engine::GameObject::Create("Video2").AddComponent<AdRewardedVideo>();
    // The duplicates are looked up only after a frame has run, which gives their removal time to
    // take effect.
    Step();

    for (const char* name : {"Banner2", "Interstitial2", "Video2"})
        EXPECT_EQ(engine::GameObject::Find(name), nullptr) << name;
    EXPECT_EQ(AdBanner::instance, banner);
    EXPECT_EQ(AdInterstitial::instance, interstitial);
    EXPECT_EQ(AdRewardedVideo::instance, video);
    EXPECT_EQ(engine::FindObjectsOfType<AdBanner>().size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<AdRewardedVideo>().size(), 1u);
}

TEST_F(AdsPlacements, AFailedBannerIsLoadedAgainWhenDisplayed) {
    engine::testing::LogCapture log;
    // Must be set before StartAds, because the first banner load is already asked for there.
    Network().settings().bannerFill = false;
    StartAds();
    loop->RunFor(1.1);
    EXPECT_FALSE(AdBanner::instance->isBannerReady);
    EXPECT_TRUE(log.Contains("Banner failed to load!"));

    Network().settings().bannerFill = true;
    // Without a ready banner this call asks for a new load instead of displaying: the load count
    // goes from 1 to 2 and DisplayBanner stays at 0. Only a second call, once the load has
    // succeeded, shows the banner.
    AdBanner::instance->DisplayTheBanner();
    EXPECT_EQ(Count("DisplayBanner"), 0);
    EXPECT_EQ(Count("LoadBanner Banner Top"), 2);
    loop->RunFor(1.1);
    ASSERT_TRUE(AdBanner::instance->isBannerReady);
    AdBanner::instance->DisplayTheBanner();
    EXPECT_TRUE(Network().IsBannerShown());
}

TEST_F(AdsPlacements, AShownInterstitialIsFollowedByTheNextLoad) {
    StartAds();
    AdInterstitial::instance->ShowAdInterstitial();  // none ready yet: nothing is shown
    EXPECT_EQ(Count("ShowInterstitial"), 0);
    loop->RunFor(1.1);

    AdInterstitial::instance->ShowAdInterstitial();
    Step();
    EXPECT_EQ(Count("ShowInterstitial"), 1);
    // One load comes from the start-up and one follows the show, hence 2.
    EXPECT_EQ(Count("LoadInterstitial"), 2);
    // Covers the interstitial's own length and then the following load, with 0.2 s to spare.
    loop->RunFor(Network().settings().videoLength + 1.2);
    EXPECT_TRUE(Network().IsInterstitialReady());
}

TEST_F(AdsPlacements, PauseAndResumeReachTheSdk) {
    StartAds();
    engine::Runtime::SendApplicationPause(true);
    EXPECT_TRUE(Network().paused());
    engine::Runtime::SendApplicationPause(false);
    EXPECT_FALSE(Network().paused());
    // The rewarded video and the interstitial each pass it on.
    EXPECT_EQ(Count("OnApplicationPause true"), 2);
}

TEST_F(AdsPlacements, AWrongKeyLeavesTheAdvertsOffWithoutHarm) {
    // Start is called directly because StartAds also runs the first frame, in which the SDK
    // starts; the key has to be replaced before that.
    Start("http://127.0.0.1:9", false);
    RegisterAdsScenes();
    engine::FindObjectOfType<AdInitializeProvider>()->appKey = "not-a-key";
    std::vector<std::string> paid;
    auto& canvas = engine::ui::MakeCanvas("Screen");
    auto& button = engine::ui::MakeButton(canvas.transform(), "Reward",
                                          engine::ui::UiRect::Centered({0, 0}, {300, 100}));
    app::AppHooks::AddRewardedVideoButton(button, [&] { paid.push_back("paid"); });
    loop->RunFor(3);

    EXPECT_FALSE(Network().IsInitialized());
    EXPECT_FALSE(Video().GetRewardedVideoAvailabilityStatus());
    EXPECT_FALSE(button.interactable);
    // Calls the changer directly, since the button is disabled and a click could not get this far.
    // Even then no video may be asked for and nothing may be paid.
    button.GetComponent<EndLevelRewardedButtonEventsChanger>()->SubscribeChestToAd();
    loop->RunFor(5);
    EXPECT_EQ(Count("ShowRewardedVideo"), 0);
    EXPECT_TRUE(paid.empty());
}

}  // namespace
}  // namespace adstest
