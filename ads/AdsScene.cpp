/*
 * Builds the adverts' objects and connects buttons to rewarded videos. A rewarded button gets a
 * changer, which holds the reward and shows the video on a click, a pulse tween, and a checker
 * that switches button and pulse with the availability. Buttons handed in through the hook share a
 * checker found in or added to their scene, while the hub's button brings its own with a tinted
 * label. RegisterAdsScenes ties this together: it builds the persistent root if needed, then fills
 * the hooks, on which the hub placement depends.
 */
#include "ads/AdsScene.hpp"

#include <string>
#include <utility>

#include "ads/AdBanner.hpp"
#include "ads/AdInitializer.hpp"
#include "ads/AdInterstitial.hpp"
#include "ads/AdMobSettingsProvider.hpp"
#include "ads/AdRewardedVideo.hpp"
#include "ads/AdRewardedVideoAvailabilityChecker.hpp"
#include "ads/AdVideoPanel.hpp"
#include "ads/EndLevelRewardedButtonEventsChanger.hpp"
#include "ads/HubVideoButton.hpp"
#include "app/AppHooks.hpp"
#include "app/InternetAccessChecker.hpp"
#include "app/Palette.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/UiObjects.hpp"
#include "ui/TweenAnimation.hpp"
#ifdef ADS_HAS_PICTURE_MAP
#include "engine/render/PictureMap.hpp"
#endif

namespace Project::Ad {
namespace {

using Assets::Scripts::Ads::AdBanner;
using Assets::Scripts::Ads::AdInitializeProvider;
using Assets::Scripts::Ads::AdInterstitial;
using Assets::Scripts::Ads::AdRewardedVideo;
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::ui::UiRect;
using Project::Utilities::Tweens::TweenAnimation;
using Project::Utilities::Tweens::TweenAnimationType;

constexpr int kPanelSortingOrder = 300;  // above the message window and the loading overlay

// Does nothing without ADS_HAS_PICTURE_MAP. The names registered here are the ones passed to the
// image and button builders below, so both sides must change together.
void RegisterPictures() {
#ifdef ADS_HAS_PICTURE_MAP
    using engine::PictureMap;
    using Shape = PictureMap::Shape;
    using Kind = PictureMap::ShapeKind;
    PictureMap::Register("ads_video", PictureMap::Emoji{"📺"});
    PictureMap::Register("ads_coin", PictureMap::Emoji{"🪙"});
    PictureMap::Register("ads_loading", PictureMap::Emoji{"⏳"});
    PictureMap::Register("ads_close", Shape{.kind = Kind::Circle});
#endif
}

void BuildVideoPanel(Transform& root) {
    auto& object = GameObject::CreateWith<engine::RectTransform>("AdsCanvas", &root);
    auto& canvas = object.AddComponent<engine::Canvas>();
    canvas.sortingOrder = kPanelSortingOrder;
    canvas.Fit();
    // Placed on the canvas object and not on the panel, so hiding the panel does not switch off
    // the component that has to show it again.
    auto& view = object.AddComponent<AdVideoPanel>();

    auto& panel = engine::ui::MakePanel(canvas.transform(), "VideoPanel", UiRect::Fill(), {},
                                        Color::Rgb(10, 10, 20, 235));
    engine::ui::MakeImage(panel.transform(), "Icon", UiRect::Centered({0, 80}, {220, 220}),
                          "ads_video")
        .raycastTarget = false;
    view.secondsLeft =
        &engine::ui::MakeText(panel.transform(), "SecondsLeft",
                              UiRect::Centered({0, -110}, {300, 90}), {}, 64, Color::White());
    auto& close = engine::ui::MakeButton(panel.transform(), "CloseButton",
                                         UiRect::Anchored({1, 1}, {-24, -24}, {72, 72}), "\u2716",
                                         "ads_close", 34);
    close.colors.normalColor = Color::Rgb(230, 230, 230);
    if (auto* mark = close.transform().Find("Text"))
        if (auto* text = mark->gameObject().GetComponent<engine::Text>())
            text->color = Color::Rgb(40, 40, 40);
    view.closeButton = &close;
    view.panel = &panel.gameObject();
    panel.gameObject().SetActive(false);
}

// The reward subscription and the pulse of a rewarded-video button.
EndLevelRewardedButtonEventsChanger& AttachRewards(engine::Button& button,
                                                   std::function<void()> rewards) {
    auto& changer = button.gameObject().AddComponent<EndLevelRewardedButtonEventsChanger>();
    // Held until a reward is earned: the click runs SubscribeChestToAd, and the rewards run later
    // from the rewarded video's event.
    changer.adEvents.Add(std::move(rewards));
    button.onClick.Add(&changer, &EndLevelRewardedButtonEventsChanger::SubscribeChestToAd);

    auto& pulse = button.gameObject().AddComponent<TweenAnimation>();
    pulse.animationType = TweenAnimationType::Scale;
    // Swells by 6 percent over 0.6 and returns over another 0.6, so one full pulse takes 1.2.
    pulse.endValue = {1.06f, 1.06f, 1};
    pulse.duration = 0.6f;
    pulse.loops = -1;
    pulse.loopType = engine::LoopType::Yoyo;
    pulse.ease = engine::Ease::InOutSine;
    // SetButtonLive starts the pulse once a video is available, so a button that cannot be used
    // stays still.
    pulse.autoPlay = false;
    return changer;
}

// The first checker found under the scene's roots is reused, so several buttons end up in one
// `buttons` list; a new one is made only if the search finds none.
AdRewardedVideoAvailabilityChecker& CheckerOf(engine::Scene& scene) {
    for (auto* root : scene.GetRootGameObjects())
        if (auto* checker = root->GetComponentInChildren<AdRewardedVideoAvailabilityChecker>(true))
            return *checker;
    return GameObject::Create("AdRewardedVideoAvailabilityChecker", scene)
        .AddComponent<AdRewardedVideoAvailabilityChecker>();
}

}  // namespace

void BuildAdsRoot(engine::Scene& scene) {
    engine::ConstructionScope construction;
    auto& root = GameObject::Create("Ads", scene);
    Transform& t = root.transform();

    auto& startUp = GameObject::Create("AdInitializeProvider", &t);
    auto& provider = startUp.AddComponent<AdInitializeProvider>();
    provider.appKey = kAppKey;
    provider.settingProvider = &startUp.AddComponent<AdMobSettingsProvider>();

    GameObject::Create("AdBanner", &t).AddComponent<AdBanner>().appKey = kAppKey;
    GameObject::Create("AdInterstitial", &t).AddComponent<AdInterstitial>().appKey = kAppKey;
    GameObject::Create("AdRewardedVideo", &t).AddComponent<AdRewardedVideo>().appKey = kAppKey;
    BuildVideoPanel(t);
}

bool AddRewardedVideoButton(engine::Button& button, std::function<void()> rewards) {
    // Comes before SetButtonLive below, which looks for the tween this call adds.
    AttachRewards(button, std::move(rewards));
    auto* scene = button.gameObject().scene();
    // A button outside any scene keeps its reward and click handling, but no checker follows it.
    if (!scene) return true;
    auto& checker = CheckerOf(*scene);
    checker.buttons.emplace_back(&button);
    // Joining the list takes effect only at the next update, so the button is set now. A new
    // checker has `hasAd` false, which keeps the button off until its Start asks the SDK.
    AdRewardedVideoAvailabilityChecker::SetButtonLive(button, checker.hasAd);
    return true;
}

void BuildHubPlacement(engine::Scene& scene) {
    if (!app::AppHooks::AddRewardedVideoButton) return;
    GameObject* canvas = scene.Find("MainCanvas");
    // An existing AdsVideoButton ends the build, so extending the same canvas twice gives one
    // button.
    if (!canvas || canvas->transform().Find("AdsVideoButton")) return;
    using namespace app::palette;

    // The strip between the games and the gym entry.
    auto& button = engine::ui::MakeButton(canvas->transform(), "AdsVideoButton",
                                          UiRect::Centered({0, -258}, {460, 34}));
    Transform& b = button.transform();
    // Among the hub's own controls, under every panel that opens over them.
    if (auto* gym = canvas->transform().Find("goFromGymBttn"))
        b.SetSiblingIndex(gym->GetSiblingIndex() + 1);
    engine::ui::MakeImage(b, "Icon", UiRect::Anchored({0, 0.5f}, {14, 0}, {30, 30}), "ads_video")
        .raycastTarget = false;
    auto& loading = engine::ui::MakeImage(
        b, "Loading", UiRect::Anchored({0, 0.5f}, {50, 0}, {26, 26}), "ads_loading");
    loading.raycastTarget = false;
    engine::ui::MakeImage(b, "Coin", UiRect::Anchored({1, 0.5f}, {-14, 0}, {30, 30}), "ads_coin")
        .raycastTarget = false;
    auto& status = engine::ui::MakeText(b, "Status", UiRect::Fill(80, 0, 50, 0),
                                        HubVideoButton::kWatchText, 22, kInk);

    auto& line = status.gameObject().AddComponent<OnButtonInternetChecker>();
    line.label = &status;
    line.loadingObject = &loading.gameObject();
    line.rewardButton = &button;
    line.connectionIsNotAvailableText = HubVideoButton::kNoInternetText;
    line.connectionAvailableVideoLoadingText = HubVideoButton::kLoadingText;

    auto& hub = button.gameObject().AddComponent<HubVideoButton>();
    hub.statusLine = &line;
    button.onClick.Add(&hub, &HubVideoButton::OnClicked);
    // The lambda keeps a plain pointer, which holds because the hub component and the changer
    // storing the lambda are on the same object.
    HubVideoButton* reward = &hub;
    AttachRewards(button, [reward] { reward->Reward(); });

    // Sits on the button's own object, so its Start finds the Button there and derives both label
    // colours from the Status text.
    auto& checker = button.gameObject().AddComponent<AdRewardedVideoAvailabilityChecker>();
    checker.instantiatedButton = &button;
    checker.instantiatedLabel = &status;
    // Starts off; the checker's Start turns it on if a video is already available.
    button.interactable = false;
}

}  // namespace Project::Ad

void RegisterAdsScenes() {
    using Assets::Scripts::Ads::AdRewardedVideo;
    Project::Ad::RegisterPictures();
    // `instance` marks the root as built, so a repeated registration refills the hooks without a
    // second set of adverts.
    if (!AdRewardedVideo::instance)
        Project::Ad::BuildAdsRoot(engine::SceneManager::PersistentScene());
    // Looks `instance` up on each call and captures nothing, so the answer is simply false once
    // the component is gone.
    app::AppHooks::IsRewardedVideoReady = [] {
        return AdRewardedVideo::instance &&
               AdRewardedVideo::instance->GetRewardedVideoAvailabilityStatus();
    };
    // Filled before the placement is registered, since BuildHubPlacement returns at once while
    // this hook is empty.
    app::AppHooks::AddRewardedVideoButton = Project::Ad::AddRewardedVideoButton;
    engine::SceneManager::Extend("MainScreen", Project::Ad::BuildHubPlacement);
}
