// Rewarded videos: the buttons follow the availability, a watched video pays
// each subscribed button once, and the open screen's checker is the one told.
#include "AdsFixture.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Text.hpp"

namespace adstest {
namespace {

using Paid = std::vector<std::string>;

// Each OpenScreen overwrites `buttons` with those of the newest screen and returns a copy of the
// list, while `paid` goes on collecting across all screens of a test. An entry has the form
// "ScreenCanvas/Reward0", so it tells which screen and which button was paid.
class AdsRewardedVideo : public AdsFixture {
protected:
    // A screen of `count` hook-made buttons in a scene of its own, opened now.
    std::vector<engine::Button*> OpenScreen(const std::string& name, int count = 2) {
        // `name` and `count` are captured by value because the builder runs when the scene is
        // loaded, not here. `buttons` is therefore filled only after LoadScene and the frame that
        // follows.
        engine::SceneManager::Register(name, [this, name, count](engine::Scene&) {
            buttons = BuildRewardScreen(name + "Canvas", count, &paid);
        });
        engine::SceneManager::LoadScene(name);
        Step();
        return buttons;
    }
    // Uses the canvas only to find the scene, then searches below every root object of that scene,
    // inactive children included, so the checker need not sit under the canvas. Gives null when
    // the canvas or the checker is missing.
    static AdRewardedVideoAvailabilityChecker* CheckerIn(const std::string& scene) {
        auto* root = engine::GameObject::Find(scene + "Canvas");
        if (!root) return nullptr;
        for (auto* object : root->scene()->GetRootGameObjects())
            if (auto* c = object->GetComponentInChildren<AdRewardedVideoAvailabilityChecker>(true))
                return c;
        return nullptr;
    }
    static EndLevelRewardedButtonEventsChanger& Changer(engine::Button& button) {
        return *button.GetComponent<EndLevelRewardedButtonEventsChanger>();
    }

    std::vector<engine::Button*> buttons;
    Paid paid;
};

TEST_F(AdsRewardedVideo, ButtonsFollowTheAvailabilityBothWays) {
    // The delay keeps the first video away until the screen is open, so the test sees the buttons
    // both before and after it arrives.
    Network().settings().loadDelay = 2;
    StartAds();
    auto screen = OpenScreen("Screen");
    int ready = 0, notReady = 0;
    // The counters are attached once the screen is open and count changes from then on. The
    // video's arrival must raise the first event once, and its loss the second once, without
    // repeating the first.
    Video().onRewardReadyEvent.Add([&] { ++ready; });
    Video().onRewardNotReadyEvent.Add([&] { ++notReady; });
    for (auto* button : screen) {
        EXPECT_FALSE(button->interactable);
        EXPECT_FALSE(Playing(*button));
    }

    WaitForVideo();
    for (auto* button : screen) {
        EXPECT_TRUE(button->interactable);
        EXPECT_TRUE(Playing(*button));
    }
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(notReady, 0);
    EXPECT_TRUE(CheckerIn("Screen")->hasAd);

    // Takes the video away again; the buttons must then be disabled and their animation stopped.
    Network().SetVideoFill(false);
    Step(2);
    for (auto* button : screen) {
        EXPECT_FALSE(button->interactable);
        EXPECT_FALSE(Playing(*button));
    }
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(notReady, 1);
}

TEST_F(AdsRewardedVideo, TheExtraButtonsLabelTakesItsColourByAvailability) {
    StartAds();
    engine::SceneManager::Register("Extra", [](engine::Scene&) {
        auto& canvas = engine::ui::MakeCanvas("ExtraCanvas");
        auto& button =
            engine::ui::MakeButton(canvas.transform(), "Button",
                                   engine::ui::UiRect::Centered({0, 0}, {300, 100}), "Watch");
        // Here the checker is added by hand and given one button and one label, instead of being
        // made through the hook. The label gets its colour before the checker's first frame, as
        // that is the colour expected back later.
        auto& checker = button.gameObject().AddComponent<AdRewardedVideoAvailabilityChecker>();
        checker.instantiatedButton = &button;
        auto* label = button.transform().Find("Text")->gameObject().GetComponent<engine::Text>();
        label->color = engine::Color::Rgb(200, 40, 40);
        checker.instantiatedLabel = label;
    });
    engine::SceneManager::LoadScene("Extra");
    Step();
    auto* label = engine::GameObject::Find("ExtraCanvas/Button/Text")->GetComponent<engine::Text>();
    auto& button = *engine::GameObject::Find("ExtraCanvas/Button")->GetComponent<engine::Button>();
    const engine::Color normal = engine::Color::Rgb(200, 40, 40);
    // Without a video only the alpha changes, to 0.5; red, green and blue stay 200, 40 and 40.
    // Once a video is there the full colour returns.
    EXPECT_EQ(label->color, (engine::Color{normal.r, normal.g, normal.b, 0.5f}));
    EXPECT_FALSE(button.interactable);

    WaitForVideo();
    EXPECT_EQ(label->color, normal);
    EXPECT_TRUE(button.interactable);
}

TEST_F(AdsRewardedVideo, WhenToldNoVideoTheCheckerAsksTheSdkOnceMore) {
    StartAds();
    OpenScreen("Screen");
    WaitForVideo();
    auto* checker = CheckerIn("Screen");
    checker->UpdateButtonsStatus(false);  // a stale report: the SDK still has its video
    // `hasAd` comes from asking the SDK again, while the buttons follow the argument, so the two
    // may differ after a stale report.
    EXPECT_TRUE(checker->hasAd);
    EXPECT_FALSE(buttons[0]->interactable);  // the buttons took the report as given
}

TEST_F(AdsRewardedVideo, TheMultiplyButtonIsLiveOnlyWithAVideoAndTheClaimButtonShown) {
    struct Case {
        bool video;
        bool claimShown;
        bool live;
    };
    // Of the four combinations only the one with both a video and a visible claim button makes the
    // multiply button live.
    const Case cases[] = {
        {true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    StartAds();
    auto& canvas = engine::ui::MakeCanvas("PairCanvas");
    auto& claim = engine::ui::MakeButton(canvas.transform(), "Claim",
                                         engine::ui::UiRect::Centered({0, 0}, {200, 80}));
    auto& multiply = engine::ui::MakeButton(canvas.transform(), "Multiply",
                                            engine::ui::UiRect::Centered({0, 100}, {200, 80}));
    auto& pulse = multiply.gameObject().AddComponent<TweenAnimation>();
    pulse.animationType = Project::Utilities::Tweens::TweenAnimationType::Scale;
    pulse.endValue = {1.1f, 1.1f, 1};
    pulse.loops = -1;
    // With autoPlay off, a playing pulse can only have been started by the checker. The loop count
    // of -1 keeps it going, so it cannot end by itself between the update and the check.
    pulse.autoPlay = false;
    auto& checker = canvas.gameObject().AddComponent<AdRewardedVideoAvailabilityChecker>();
    checker.dictionaryClaimButton = &claim;
    checker.dictionaryMultyButton = &multiply;
    Step();
    for (const auto& c : cases) {
        // The claim button's visibility is set before the update, because the checker looks at it
        // while it handles the report.
        claim.gameObject().SetActive(c.claimShown);
        checker.UpdateButtonsStatus(c.video);
        EXPECT_EQ(multiply.interactable, c.live) << c.video << c.claimShown;
        EXPECT_EQ(Playing(multiply), c.live) << c.video << c.claimShown;
    }
}

TEST_F(AdsRewardedVideo, AWatchedVideoPaysEachSubscribedButtonOnce) {
    StartAds();
    auto screen = OpenScreen("Screen");
    WaitForVideo();
    Click(*screen[0]);  // shows the video
    // The second button joins while the first one's video is already running, without showing
    // another. One reward then pays both, in the order in which they subscribed.
    Changer(*screen[1]).SubscribeToAd();
    Changer(*screen[1]).SubscribeToAd();  // twice before the reward: still one payment
    PlayVideoThrough();
    EXPECT_EQ(paid, (Paid{"ScreenCanvas/Reward0", "ScreenCanvas/Reward1"}));
    // Paying also removes the subscriptions; if one stayed behind, the next reward would pay it
    // again.
    EXPECT_EQ(Video().onAdToProvideEvent.Count(), 0u);

    // The next reward finds no subscription: nothing is paid.
    WaitForVideo();
    // Shown directly rather than by a click, so no button subscribes and the number of payments
    // must stay at 2.
    Video().ShowAdRewardedVideo();
    PlayVideoThrough();
    EXPECT_EQ(paid.size(), 2u);
}

TEST_F(AdsRewardedVideo, AShowWithoutAVideoShowsNothingAndItsSubscriptionPaysLater) {
    Network().settings().loadDelay = 2;
    StartAds();
    auto screen = OpenScreen("Screen", 1);
    // Subscribes and tries to show at once. With the load still pending the show comes to nothing,
    // but the subscription stays and is paid by the next watched video, whoever shows it.
    Changer(*screen[0]).SubscribeChestToAd();  // before any video
    Step();
    EXPECT_EQ(Count("ShowRewardedVideo"), 0);
    EXPECT_TRUE(Changer(*screen[0]).IsSubscribed());

    WaitForVideo();
    Video().ShowAdRewardedVideo();
    PlayVideoThrough();
    EXPECT_EQ(paid, (Paid{"ScreenCanvas/Reward0"}));
}

TEST_F(AdsRewardedVideo, ASkippedVideoPaysNothingAndAShownOneZeroesTheInterstitialCounter) {
    StartAds();
    auto screen = OpenScreen("Screen", 1);
    WaitForVideo();
    // Any value but 0 would do: it makes the reset visible.
    AdInterstitial::instance->AdInterstitialCounter = 4;
    Network().settings().outcome = engine::AdShowOutcome::Skip;
    Click(*screen[0]);
    // Checked before the video has run, so it is the showing that zeroes the counter and not the
    // reward, which a skipped video never gives.
    EXPECT_EQ(AdInterstitial::instance->AdInterstitialCounter, 0);
    PlayVideoThrough();
    EXPECT_TRUE(paid.empty());
}

TEST_F(AdsRewardedVideo, ARewardAfterTheScreenClosedPaysNothingThere) {
    StartAds();
    auto screen = OpenScreen("Screen", 1);
    WaitForVideo();
    Click(*screen[0]);
    // The scene is unloaded while the video is still running, and two frames let the unloading
    // finish. The video then plays to its end and its reward must find nobody to pay.
    engine::SceneManager::UnloadSceneAsync("Screen");
    Step(2);
    EXPECT_EQ(Video().onAdToProvideEvent.Count(), 0u);  // the changer took its subscription along
    PlayVideoThrough();
    EXPECT_TRUE(paid.empty());
}

TEST_F(AdsRewardedVideo, OnlyTheOpenScreensCheckerIsTold) {
    Network().settings().loadDelay = 2;
    StartAds();
    auto hubButtons = OpenScreen("Hub", 1);
    EXPECT_EQ(Video().adRewardedVideoAvailabilityChecker.Get(), CheckerIn("Hub"));

    // Opening the second screen closes the first, so the reference held by the video placement has
    // to move to the new screen's checker; otherwise the later report would go to a screen that is
    // gone.
    auto gameButtons = OpenScreen("Game", 1);  // the hub closes
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Hub"), nullptr);
    EXPECT_EQ(Video().adRewardedVideoAvailabilityChecker.Get(), CheckerIn("Game"));
    WaitForVideo();
    EXPECT_TRUE(gameButtons[0]->interactable);

    Network().SetVideoFill(false);
    Step(2);
    EXPECT_FALSE(gameButtons[0]->interactable);
    // The video is withdrawn and offered again just before the hub reopens. The new load takes 2
    // s, so the hub's button starts disabled and becomes live only when the load ends.
    Network().SetVideoFill(true);
    hubButtons = OpenScreen("Hub", 1);
    EXPECT_EQ(Video().adRewardedVideoAvailabilityChecker.Get(), CheckerIn("Hub"));
    EXPECT_FALSE(hubButtons[0]->interactable);
    WaitForVideo();
    EXPECT_TRUE(hubButtons[0]->interactable);
}

TEST_F(AdsRewardedVideo, WithTheHookEmptyAScreenGrantsOnClick) {
    Start("http://127.0.0.1:9", false);  // no adverts registered
    auto& canvas = engine::ui::MakeCanvas("Screen");
    auto& button = engine::ui::MakeButton(canvas.transform(), "Reward",
                                          engine::ui::UiRect::Centered({0, 0}, {300, 100}));
    // With nothing registered the hook returns false and adds no component to the button. The
    // return value is what tells a screen that the button has not been tied to a video.
    EXPECT_FALSE(app::AppHooks::AddRewardedVideoButton(button, [] {}));
    EXPECT_EQ(button.GetComponent<EndLevelRewardedButtonEventsChanger>(), nullptr);
    EXPECT_FALSE(app::AppHooks::IsRewardedVideoReady());
}

TEST_F(AdsRewardedVideo, AfterALongPauseRestartOneOfEachStillPays) {
    StartAds();
    engine::SceneManager::LoadSceneAsync("SplashScreen");
    Step(2);
    // Kept only to compare addresses: after the restart the old controller may be gone, so the
    // pointer must not be followed.
    auto* oldLoader = app::ScenesController::instance;
    engine::Runtime::SendApplicationPause(true);
    // Moves the clock 1800 s ahead while the app is paused, so the resume sees a long absence and
    // starts the app again.
    loop->Clock().Advance(30 * 60);
    engine::Runtime::SendApplicationPause(false);
    // The restart is complete only when a different controller has taken over, the splash screen
    // is open and a single controller is left. Checking earlier could count the old and the new
    // one together.
    ASSERT_TRUE(RunUntil([&] {
        return app::ScenesController::instance && app::ScenesController::instance != oldLoader &&
               Opened("SplashScreen") &&
               engine::FindObjectsOfType<app::ScenesController>().size() == 1;
    }));
    EXPECT_EQ(engine::FindObjectsOfType<AdRewardedVideo>().size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<AdBanner>().size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<AdInterstitial>().size(), 1u);
    // The count covers the time before and after the restart, so 1 means that the SDK was not
    // started a second time.
    EXPECT_EQ(Count("Initialize"), 1);

    // A full round after the restart, from opening a screen to being paid, shows that the
    // remaining video placement still reaches new buttons and pays once.
    auto screen = OpenScreen("Screen", 1);
    WaitForVideo();
    EXPECT_TRUE(screen[0]->interactable);
    Click(*screen[0]);
    PlayVideoThrough();
    EXPECT_EQ(paid, (Paid{"ScreenCanvas/Reward0"}));
}

}  // namespace
}  // namespace adstest
