#pragma once
// AdsFixture: the app shell on the test loop with the adverts registered as
// the program registers them ("Ads" in the persistent scene, the hooks, the
// hub placement). The ad network is the simulated one; StartAds lets its
// start-up run. Screens are made by small builders registered as scenes, so a
// test can open and close them through the scene loader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../app/AppFixture.hpp"
#include "ads/AdBanner.hpp"
#include "ads/AdInterstitial.hpp"
#include "ads/AdRewardedVideo.hpp"
#include "ads/AdRewardedVideoAvailabilityChecker.hpp"
#include "ads/AdsScene.hpp"
#include "ads/EndLevelRewardedButtonEventsChanger.hpp"
#include "app/AppHooks.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/SimulatedAdsSdk.hpp"
#include "engine/ui/UiObjects.hpp"
#include "ui/TweenAnimation.hpp"

namespace adstest {

using Assets::Scripts::Ads::AdBanner;
using Assets::Scripts::Ads::AdInterstitial;
using Assets::Scripts::Ads::AdRewardedVideo;
using Project::Ad::AdRewardedVideoAvailabilityChecker;
using Project::Ad::EndLevelRewardedButtonEventsChanger;
using Project::Utilities::Tweens::TweenAnimation;

class AdsFixture : public apptest::AppFixture {
protected:
    // The app root and the adverts; the SDK starts on the first frame.
    void StartAds(const std::string& url = "http://127.0.0.1:9") {
        Start(url, false);
        RegisterAdsScenes();
        Step();
    }

    static engine::SimulatedAdsSdk& Network() { return *engine::Ads::Simulated(); }
    static AdRewardedVideo& Video() { return *AdRewardedVideo::instance; }
    void WaitForVideo() {
        ASSERT_TRUE(RunUntil([] { return Video().GetRewardedVideoAvailabilityStatus(); }));
    }
    // Shows nothing more than the SDK reports: a whole video, watched or skipped.
    void PlayVideoThrough() { loop->RunFor(Network().settings().videoLength + 0.2); }

    static int Count(const std::string& call) {
        int n = 0;
        for (const auto& c : Network().calls()) n += c == call;
        return n;
    }

    // A screen with rewarded buttons made through the hook, each paying into `paid`.
    static std::vector<engine::Button*> BuildRewardScreen(const std::string& canvasName, int count,
                                                          std::vector<std::string>* paid) {
        auto& canvas = engine::ui::MakeCanvas(canvasName);
        std::vector<engine::Button*> made;
        for (int i = 0; i < count; ++i) {
            std::string name = "Reward" + std::to_string(i);
            auto& button = engine::ui::MakeButton(
                canvas.transform(), name, engine::ui::UiRect::Centered({0, 150.f * i}, {300, 100}),
                name);
            app::AppHooks::AddRewardedVideoButton(
                button, [paid, canvasName, name] { paid->push_back(canvasName + "/" + name); });
            made.push_back(&button);
        }
        return made;
    }

    static bool Playing(engine::Button& button) {
        auto* tween = button.gameObject().GetComponent<TweenAnimation>();
        return tween && tween->tween.IsActive() && tween->tween.IsPlaying();
    }
};

}  // namespace adstest
