#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/AdsSdk.hpp"
#include "engine/platform/Haptics.hpp"
#include "engine/platform/JavaBridge.hpp"
#include "engine/platform/SimulatedAdsSdk.hpp"
#include "engine/testing/LogCapture.hpp"
#include "engine/testing/Loop.hpp"

using namespace engine;

namespace {

class PlatformTest : public ::testing::Test {
protected:
    engine::testing::Loop loop;  // resets every static at the end of the test
};

// ------------------------------------------------------------ Java bridge

TEST_F(PlatformTest, StandInClassAnswersAndEveryAccessIsLogged) {
    std::vector<std::string> seen;
    auto watchdog = JavaObject::Make("com.example.Watchdog");
    watchdog->AddMethod("setContext", [&](JavaObject&, const JavaArgs& args) {
        seen.push_back("setContext " + args.at(0).ToString());
        return JavaResult{};
    });
    watchdog->AddMethod("restart", [&](JavaObject&, const JavaArgs&) {
        seen.push_back("restart");
        return JavaResult{};
    });
    JavaClass standIn("com.example.Watchdog");
    // Hands out the same object on each call, with an empty error, which marks success.
    standIn.AddStaticMethod("instance", [&](const JavaArgs&) { return JavaResult{watchdog, {}}; });
    JavaBridge::RegisterClass(std::move(standIn));

    // This class was not registered by the test; the bridge brings it along.
    auto activity = JavaBridge::GetStatic(JavaBridge::kPlayerClass, "currentActivity");
    auto instance = JavaBridge::CallStatic("com.example.Watchdog", "instance");
    ASSERT_TRUE(activity && instance);
    EXPECT_TRUE(JavaBridge::Call(instance.value, "setContext", {activity.value}));
    EXPECT_TRUE(JavaBridge::Call(instance.value, "restart"));

    // An object turned into text reads as its class name in angle brackets.
    EXPECT_EQ(seen, (std::vector<std::string>{"setContext <android.app.Activity>", "restart"}));
    const auto& calls = JavaBridge::Calls();
    // Two static accesses and two calls on the instance, in the order they were made; registering
    // the class is not an access and leaves no entry.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, JavaCall::Kind::GetStatic);
    EXPECT_EQ(calls[0].member, "currentActivity");
    EXPECT_EQ(calls[1].kind, JavaCall::Kind::CallStatic);
    EXPECT_EQ(calls[1].className, "com.example.Watchdog");
    EXPECT_EQ(calls[2].kind, JavaCall::Kind::Call);
    EXPECT_EQ(calls[2].member, "setContext");
    EXPECT_EQ(calls[2].args, JavaArgs{activity.value});
    EXPECT_EQ(calls[3].member, "restart");
    for (auto& c : calls) EXPECT_TRUE(c.ok()) << c.member;
}

TEST_F(PlatformTest, FailedJavaAccessComesBackAsTheJavaException) {
    auto activity = JavaBridge::GetStatic(JavaBridge::kPlayerClass, "currentActivity").value;
    struct Case {
        JavaResult result;
        const char* exception;
    } cases[] = {
        {JavaBridge::CallStatic("com.example.Missing", "instance"),
         "java.lang.ClassNotFoundException: com.example.Missing"},
        {JavaBridge::GetStatic(JavaBridge::kPlayerClass, "nothing"),
         "java.lang.NoSuchFieldError: engine.desktop.Player.nothing"},
        {JavaBridge::CallStatic(JavaBridge::kPlayerClass, "quit"),
         "java.lang.NoSuchMethodError: engine.desktop.Player.quit"},
        {JavaBridge::Call(activity, "finish"),
         "java.lang.NoSuchMethodError: android.app.Activity.finish"},
        {JavaBridge::Call(JavaValue{}, "restart"), "java.lang.NullPointerException"},
    };
    for (auto& c : cases) {
        EXPECT_FALSE(c.result.ok());
        // Searching backwards from position 0 can match at the start alone, so this tests for a
        // prefix and lets further text follow the exception.
        EXPECT_EQ(c.result.error.rfind(c.exception, 0), 0u) << c.result.error;
        EXPECT_TRUE(c.result.value.isNull());
    }
    const auto& calls = JavaBridge::Calls();
    // The activity lookup at the top plus the five failures: a failed access is logged as well.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_TRUE(calls[0].ok());
    for (size_t i = 1; i < calls.size(); ++i) EXPECT_FALSE(calls[i].ok()) << calls[i].member;
}

TEST_F(PlatformTest, HapticFeedbackThroughTheActivityReachesHaptics) {
    auto activity = JavaBridge::GetStatic(JavaBridge::kPlayerClass, "currentActivity").value;
    // Follows the path Android code takes, from activity to window to decor view, with each step
    // using the object the one before returned.
    auto window = JavaBridge::Call(activity, "getWindow").value;
    auto view = JavaBridge::Call(window, "getDecorView").value;
    auto key = JavaBridge::GetStatic(JavaBridge::kHapticConstantsClass, "VIRTUAL_KEY").value;
    auto performed = JavaBridge::Call(view, "performHapticFeedback", {key});

    auto vibrator = JavaBridge::Call(activity, "getSystemService", {"vibrator"}).value;
    JavaBridge::Call(vibrator, "vibrate", {int64_t{40}});
    // Must exist before the next call, whose warning it is there to catch.
    engine::testing::LogCapture log;
    Haptics::Vibrate(-5);

    ASSERT_TRUE(performed);
    EXPECT_TRUE(performed.value.AsBool());
    const auto& calls = Haptics::Calls();
    // The feedback and the 40 ms vibration; the negative duration gave a warning and was not
    // recorded.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, HapticCall::Kind::Feedback);
    EXPECT_EQ(calls[0].feedback, 1);
    EXPECT_EQ(calls[1].kind, HapticCall::Kind::Vibrate);
    EXPECT_EQ(calls[1].milliseconds, 40);
    EXPECT_EQ(log.Count("cannot be negative", LogLevel::Warning), 1);
}

TEST_F(PlatformTest, ResetDropsStandInsAndLogsButKeepsTheBuiltIns) {
    JavaBridge::RegisterClass(JavaClass("com.example.Extra"));
    // The class has no such field, but the failed access still fills the call log, so finding it
    // empty after the reset means something.
    JavaBridge::GetStatic("com.example.Extra", "x");
    Haptics::Vibrate(10);

    Runtime::Reset();
    // The reset comes in the middle of the test, so the loop's clock is put in place again.
    Time::SetClock(&loop.Clock());

    EXPECT_FALSE(JavaBridge::HasClass("com.example.Extra"));
    EXPECT_TRUE(JavaBridge::HasClass(JavaBridge::kPlayerClass));
    EXPECT_TRUE(JavaBridge::Calls().empty());
    EXPECT_TRUE(Haptics::Calls().empty());
}

// -------------------------------------------------------------------- ads

// Writes every notification of the SDK into one journal, in arrival order.
class AdsTest : public PlatformTest {
protected:
    // The base class is built first, so the loop already exists when the simulated SDK is fetched.
    AdsTest() : sdk(*Ads::Simulated()) {
        sdk.rewardedVideoAvailabilityChanged.Add(
            [this](bool a) { journal.push_back(a ? "available" : "unavailable"); });
        sdk.rewardedVideoOpened.Add([this] { journal.push_back("opened"); });
        sdk.rewardedVideoStarted.Add([this] { journal.push_back("started"); });
        sdk.rewardedVideoEnded.Add([this] { journal.push_back("ended"); });
        sdk.rewardedVideoRewarded.Add([this](const AdPlacement& p) {
            journal.push_back("rewarded " + p.name + " " + p.rewardName + " x" +
                              std::to_string(p.rewardAmount));
        });
        sdk.rewardedVideoShowFailed.Add([this](const AdError& e) {
            journal.push_back("show failed " + std::to_string(e.code));
        });
        sdk.rewardedVideoClosed.Add([this] { journal.push_back("closed"); });
    }
    // Returns the journal and leaves it empty, so each check sees just what has arrived since the
    // last one.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    SimulatedAdsSdk& sdk;
    std::vector<std::string> journal;
};

TEST_F(AdsTest, AvailabilityArrivesAfterTheLoadDelay) {
    sdk.settings().loadDelay = 2;
    sdk.Initialize("85460dcd5");
    sdk.SetMetaData("AdMob_TFCD", "false");
    // Just short of the 2 s delay; the next run takes the total to 2.1.
    loop.RunFor(1.9);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(sdk.IsRewardedVideoAvailable());

    loop.RunFor(0.2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"available"}));
    EXPECT_TRUE(sdk.IsRewardedVideoAvailable());
    EXPECT_EQ(sdk.appKey(), "85460dcd5");
    EXPECT_EQ(sdk.metaData("AdMob_TFCD"), "false");
    // Requests are recorded with their arguments, while the queries made above leave no entry.
    EXPECT_EQ(sdk.calls(),
              (std::vector<std::string>{"Initialize", "SetMetaData AdMob_TFCD=false"}));
}

struct ShowCase {
    const char* name;
    bool fill;
    AdShowOutcome outcome;
    std::vector<std::string> afterShow;  // notifications once the show is over
};

class RewardedShow : public AdsTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(RewardedShow, ShowReportsWhatTheNetworkDid) {
    const auto& c = GetParam();
    sdk.settings().videoFill = c.fill;
    sdk.settings().outcome = c.outcome;
    sdk.settings().rewardName = "Coins";
    sdk.settings().rewardAmount = 50;
    sdk.Initialize("85460dcd5");
    // Long enough for the first load under the default delay, whether or not it brings a video.
    loop.RunFor(1.1);
    // Throws away the news of that load, which differs with the fill, so the comparison below
    // covers the show alone.
    Take();

    sdk.ShowRewardedVideo("Chest");
    EXPECT_TRUE(journal.empty());  // nothing is reported inside the request
    // Outlasts the video by a moment but not the load of the next one, so no new "available"
    // appears in the expected lists.
    loop.RunFor(sdk.settings().videoLength + 0.1);
    EXPECT_EQ(Take(), c.afterShow);
}

// The reward comes between "ended" and "closed", and a skipped video has neither an end nor a
// reward. The two failures differ by code: 520 when a loaded video fails to show, 509 when there
// was none to show.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, RewardedShow,
    ::testing::Values(
        ShowCase{
            "Watched",
            true,
            AdShowOutcome::Complete,
            {"opened", "unavailable", "started", "ended", "rewarded Chest Coins x50", "closed"}},
        ShowCase{
            "Skipped", true, AdShowOutcome::Skip, {"opened", "unavailable", "started", "closed"}},
        ShowCase{"FailedToShow", true, AdShowOutcome::Fail, {"show failed 520"}},
        ShowCase{"NoFill", false, AdShowOutcome::Complete, {"show failed 509"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, ANewVideoLoadsAfterEachShowAndFillCanBeSwitched) {
    sdk.Initialize("85460dcd5");
    loop.RunFor(1.1);
    sdk.ShowRewardedVideo();
    loop.RunFor(sdk.settings().videoLength + 0.1);
    Take();
    // The show is over, but the next video is still loading.
    EXPECT_FALSE(sdk.IsRewardedVideoAvailable());

    loop.RunFor(1.1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"available"}));

    // Withdraws a video that had already loaded, which is reported in the next step. Switching the
    // fill back on has to load one again, and that takes the full delay.
    sdk.SetVideoFill(false);
    loop.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"unavailable"}));
    EXPECT_FALSE(sdk.IsRewardedVideoAvailable());
    sdk.SetVideoFill(true);
    loop.RunFor(1.1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"available"}));
}

TEST_F(AdsTest, GameClockHoldsTheNetworkWhileTheGameIsPaused) {
    // Ties the network's delays to scaled time: five seconds at scale zero bring the load no
    // nearer.
    sdk.settings().clock = AdClock::Game;
    Time::SetTimeScale(0);
    sdk.Initialize("85460dcd5");
    loop.RunFor(5);
    EXPECT_TRUE(journal.empty());

    Time::SetTimeScale(1);
    loop.RunFor(1.1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"available"}));
}

TEST_F(AdsTest, BannerAndInterstitialFollowTheirLoads) {
    std::vector<std::string> seen;
    sdk.bannerLoaded.Add([&] { seen.push_back("banner loaded"); });
    sdk.bannerLoadFailed.Add(
        [&](const AdError& e) { seen.push_back("banner failed " + e.description); });
    sdk.interstitialReady.Add([&] { seen.push_back("interstitial ready"); });
    sdk.interstitialShowSucceeded.Add([&] { seen.push_back("interstitial shown"); });
    sdk.interstitialShowFailed.Add([&](const AdError&) { seen.push_back("interstitial failed"); });
    sdk.interstitialClosed.Add([&] { seen.push_back("interstitial closed"); });
    sdk.Initialize("85460dcd5");

    sdk.LoadBanner(BannerSize::Banner, BannerPosition::Top);
    // Asked for while the banner is still loading, and remembered: the banner arrives hidden and
    // needs DisplayBanner to be seen.
    sdk.HideBanner();
    sdk.LoadInterstitial();
    loop.RunFor(1.1);
    EXPECT_EQ(sdk.bannerState(), BannerState::Loaded);
    EXPECT_FALSE(sdk.IsBannerShown());  // hidden before it arrived
    sdk.DisplayBanner();
    EXPECT_TRUE(sdk.IsBannerShown());
    EXPECT_TRUE(sdk.IsInterstitialReady());

    sdk.ShowInterstitial();
    // Its failure is reported while the first advert is still on, which is why "interstitial
    // failed" comes before "interstitial closed" below.
    sdk.ShowInterstitial();  // the one ready advert is taken
    loop.RunFor(sdk.settings().videoLength + 0.1);
    // Acts on the load that follows; the banner already there came from the earlier one.
    sdk.settings().bannerFill = false;
    sdk.LoadBanner(BannerSize::Banner, BannerPosition::Top);
    loop.RunFor(1.1);

    EXPECT_EQ(seen,
              (std::vector<std::string>{"banner loaded", "interstitial ready", "interstitial shown",
                                        "interstitial failed", "interstitial closed",
                                        "banner failed No ads to show"}));
    EXPECT_FALSE(sdk.IsInterstitialReady());
    // The failed load leaves no banner behind, not even the one that was loaded before.
    EXPECT_EQ(sdk.bannerState(), BannerState::None);
}

TEST_F(AdsTest, RequestsBeforeInitializeFailAndAResetGivesAFreshSdk) {
    engine::testing::LogCapture log;
    sdk.ShowRewardedVideo();
    sdk.Initialize("");
    // The failure was queued by the request and needs one step to be delivered.
    loop.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"show failed 508"}));
    EXPECT_FALSE(sdk.IsInitialized());
    EXPECT_EQ(log.Count("before Initialize", LogLevel::Warning), 1);
    EXPECT_EQ(log.Count("needs an application key", LogLevel::Warning), 1);

    Runtime::Reset();
    Time::SetClock(&loop.Clock());
    // Fetched anew after the reset instead of using the fixture's reference. The handlers the
    // fixture added must be gone from it too.
    auto* fresh = Ads::Simulated();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->IsInitialized());
    EXPECT_TRUE(fresh->rewardedVideoAvailabilityChanged.Empty());
}

TEST_F(AdsTest, OnlyAKeyOfNineHexadecimalCharactersStartsTheSdk) {
    // Both letter cases are accepted. The refused keys are too short, too long or hold a character
    // that is not a hexadecimal digit; the ones with a space or a line break are nine characters
    // long, so a check of the length alone would let them through.
    const std::pair<const char*, bool> keys[] = {
        {"0ca51f1e7", true},   {"ABCDEF012", true},  {"", false},          {"0ca51f1e", false},
        {"0ca51f1e70", false}, {"0ca51f1eg", false}, {" ca51f1e7", false}, {"0ca51f1e\n", false},
    };
    for (const auto& [key, valid] : keys) {
        EXPECT_EQ(SimulatedAdsSdk::IsValidAppKey(key), valid) << key;
        // A separate SDK and log capture for each key, so neither an earlier start nor an earlier
        // warning carries over.
        SimulatedAdsSdk fresh;
        engine::testing::LogCapture log;
        fresh.Initialize(key);
        EXPECT_EQ(fresh.IsInitialized(), valid) << key;
        EXPECT_EQ(log.Count("needs an application key", LogLevel::Warning), valid ? 0 : 1) << key;
    }
}

TEST_F(AdsTest, AShownVideoCountsDownAndEndsEarlyWithoutItsReward) {
    sdk.settings().videoLength = 5;
    sdk.Initialize("0ca51f1e7");
    loop.RunFor(1.1);
    Take();
    EXPECT_EQ(sdk.ShowSecondsLeft(), 0);

    sdk.ShowRewardedVideo();
    loop.RunFor(2);
    // Two of the five seconds have passed.
    EXPECT_NEAR(sdk.ShowSecondsLeft(), 3, 0.05);
    sdk.EndShowEarly();
    EXPECT_FALSE(sdk.IsShowing());
    EXPECT_EQ(sdk.ShowSecondsLeft(), 0);
    // Six seconds in all since the show began, past the video's length of five. The time also
    // covers the next load, which explains the final "available".
    loop.RunFor(4);  // past the video's own end: nothing more comes
    EXPECT_EQ(Take(), (std::vector<std::string>{"opened", "unavailable", "started", "closed",
                                                "available"}));
    // With no show running this changes nothing and sends no second "closed".
    sdk.EndShowEarly();  // nothing on show
    loop.Step();
    EXPECT_TRUE(journal.empty());
}

TEST_F(AdsTest, SetFillSwitchesEveryKindOfAdvert) {
    sdk.Initialize("0ca51f1e7");
    // Set while the first video is still loading, so that load ends in "unavailable" with no video
    // ever having been there.
    sdk.SetFill(false);
    sdk.LoadInterstitial();
    sdk.LoadBanner(BannerSize::Banner, BannerPosition::Top);
    loop.RunFor(1.1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"unavailable"}));
    EXPECT_FALSE(sdk.IsInterstitialReady());
    EXPECT_EQ(sdk.bannerState(), BannerState::None);

    sdk.SetFill(true);
    // The rewarded video loads again by itself once fill is back, but an interstitial has to be
    // asked for again after its failed load.
    sdk.LoadInterstitial();
    loop.RunFor(1.1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"available"}));
    EXPECT_TRUE(sdk.IsInterstitialReady());
}

}  // namespace
