/*
 * Builds the daily wheel, its popup, the prize-time panel and the bonus ladder in code, as
 * children of the main screen's canvas. RegisterRewardsScenes hands ExtendMainScreen to the scene
 * manager; that function creates the shared coin flight first, then the wheel panel, then the
 * panels that open it. The builders pass pointers to the components they create, and the coin
 * flight gets its window pointers at the end, once those windows exist. The panels start hidden,
 * and button handlers switch them with SetActive.
 */
#include "rewards/RewardsScene.hpp"

#include <string>

#include "app/AppScenes.hpp"
#include "app/Palette.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/UiObjects.hpp"
#include "rewards/AvailabilityReward.hpp"
#include "rewards/CheckRewardOnStartput.hpp"
#include "rewards/CoinsAwardAnimation.hpp"
#include "rewards/GetRewardTest.hpp"
#include "rewards/GradualAward.hpp"
#include "rewards/GradualAwardController.hpp"
#include "rewards/GradualAwardView.hpp"
#include "rewards/WheelController.hpp"
#include "wire/Rewards.hpp"
#ifdef REWARDS_HAS_PICTURE_MAP
#include "engine/render/PictureMap.hpp"
#endif

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::ui::UiRect;
using namespace app::palette;

constexpr float kWheelSize = 420;
constexpr float kItemRadius = 172;
// Taken from the wire table, so sectors, angles and prize pictures all follow the same count.
constexpr int kSegments = int(wire::kWheelSegments.size());
// Used to turn the ladder's margins into shares of the screen in BuildLadder, so it has to agree
// with the width the canvas is laid out in.
constexpr float kCanvasWidth = 540;
constexpr Vec2 kLadderBox{520, 860};
constexpr float kScrollInset = 10;

// The one place that spells a sector's picture key; registering and drawing both call it, so the
// two can't drift apart.
std::string SectorSprite(int i) {
    return "rw_sector_" + std::to_string(i);
}

const char* const kAwardImages[] = {"rw_award_coins", "rw_award_bag", "rw_award_gem"};

void RegisterPictures() {
#ifdef REWARDS_HAS_PICTURE_MAP
    using engine::PictureMap;
    // "rw_panel" is registered first and stands for the whole set: once it is mapped, a second
    // build of the screen skips everything below.
    if (PictureMap::IsMapped("rw_panel")) return;
    using Shape = PictureMap::Shape;
    using Kind = PictureMap::ShapeKind;
    PictureMap::Register("rw_panel", Shape{.kind = Kind::RoundedPanel, .cornerRadius = 24});
    PictureMap::Register("rw_pill", Shape{.kind = Kind::Bar, .color = Color::Rgb(40, 36, 52)});
    PictureMap::Register("rw_round",
                         Shape{.kind = Kind::Circle, .color = Color::Rgb(255, 190, 60)});
    PictureMap::Register("rw_hub", Shape{.kind = Kind::Circle, .color = Color::Rgb(60, 50, 80)});
    PictureMap::Register("rw_tile", Shape{.kind = Kind::RoundedPanel, .cornerRadius = 12});
    // These keys are the wire constants rather than literals, so a changed constant takes its
    // picture along.
    PictureMap::Register(wire::kWheelCoins, PictureMap::Emoji{"🪙"});
    PictureMap::Register(wire::kWheelBag, PictureMap::Emoji{"💰"});
    PictureMap::Register(wire::kWheelGem, PictureMap::Emoji{"💎"});
    PictureMap::Register("rw_coin", PictureMap::Emoji{"🪙"});
    PictureMap::Register("rw_gift", PictureMap::Emoji{"🎁"});
    PictureMap::Register("rw_clock", PictureMap::Emoji{"⏰"});
    PictureMap::Register("rw_pointer", PictureMap::Emoji{"🔻"});
    PictureMap::Register("rw_check", PictureMap::Emoji{"✅"});
    PictureMap::Register("rw_award_coins", PictureMap::Emoji{"🪙"});
    PictureMap::Register("rw_award_bag", PictureMap::Emoji{"💰"});
    PictureMap::Register("rw_award_gem", PictureMap::Emoji{"💎"});
    // Used in rotation by i % 4. With 12 segments the last sector gets colour 3 and the first
    // colour 0, so neighbours differ across the seam as well; a count that leaves remainder 1
    // would put two equal colours side by side.
    const Color colours[] = {Color::Rgb(235, 80, 70), Color::Rgb(255, 200, 60),
                             Color::Rgb(70, 160, 230), Color::Rgb(90, 190, 100)};
    // With 12 segments the sweep is 30 degrees. Segment 0 starts at -15 and ends at 15, so the
    // half sweep centres it on 12 o'clock; segment 3 starts at -105 and is centred on -90, which
    // is 3 o'clock. The minus sign makes rising indices run clockwise.
    const float sweep = 360.f / kSegments;
    for (int i = 0; i < kSegments; ++i) {
        // Segment i stands i/N of a turn clockwise from 12 o'clock.
        PictureMap::Register(
            SectorSprite(i),
            Shape{.kind = Kind::WheelSector,
                  .color = colours[i % 4],
                  .startDegrees = -sweep * float(i) - sweep / 2,
                  .sweepDegrees = sweep,
                  .innerRadius = 0.16f,
                  .label = std::to_string(wire::kWheelSegments[size_t(i)].amount)});
    }
#endif
}

// Pictures made here ignore clicks, so one laid over a button, even one that fills it, doesn't
// keep the click from the button.
engine::Image& Icon(Transform& parent, std::string name, const UiRect& rect, std::string sprite) {
    auto& image = engine::ui::MakeImage(parent, std::move(name), rect, std::move(sprite));
    image.raycastTarget = false;
    return image;
}

// A hidden full-screen panel: a dim backdrop that takes the clicks behind it, and a box.
GameObject& Overlay(Transform& parent, std::string name, Vec2 boxSize, Transform*& box) {
    // The box is a child of the backdrop, so switching the returned object shows or hides both.
    // Callers get the box separately because their content belongs inside it.
    auto& dim = engine::ui::MakePanel(parent, std::move(name), UiRect::Fill(), {}, kDim);
    box = &engine::ui::MakePanel(dim.transform(), "Box", UiRect::Centered({0, 0}, boxSize),
                                 "rw_panel", kCream)
               .transform();
    dim.gameObject().SetActive(false);
    return dim.gameObject();
}

// Buttons are 200 wide, so a pair at x = -105 and 105 stands 210 apart and leaves a gap of 10.
engine::Button& BottomButton(Transform& box, std::string name, std::string label, float x = 0) {
    return engine::ui::MakeButton(
        box, std::move(name), UiRect::Anchored({0.5f, 0}, {x, 24}, {200, 70}), std::move(label));
}

// Closing the wheel panel leaves it ready for the next opening: the wheel shown,
// the reward window hidden.
struct FortunePanelReset : engine::Component {
    GameObject* wheelBox = nullptr;
    GameObject* rewardWindow = nullptr;
    // Tied to disabling rather than to the Close button, so the reset also happens when other code
    // hides the panel, such as at the end of a collected prize.
    void OnDisable() override {
        if (wheelBox) wheelBox->SetActive(true);
        if (rewardWindow) rewardWindow->SetActive(false);
    }
};

// What the rest of the screen needs from the wheel: the panel for the buttons that open it, and
// the component whose RewardWindow the coin flight is given.
struct Wheel {
    GameObject* panel = nullptr;
    GetRewardTest* window = nullptr;
};

Wheel BuildFortunePanel(Transform& t, CoinsAwardAnimation& coins) {
    auto& panel = engine::ui::MakePanel(t, "FortunePanel", UiRect::Fill(), {}, kDim);
    auto& reset = panel.gameObject().AddComponent<FortunePanelReset>();

    // WheelBox and RewardWindow are siblings under the panel, so either can be hidden while the
    // other stays visible. Nesting one in the other would break that.
    auto& box = engine::ui::MakePanel(panel.transform(), "WheelBox",
                                      UiRect::Centered({0, 0}, {520, 720}), "rw_panel", kCream);
    Transform& b = box.transform();
    auto& window = box.gameObject().AddComponent<GetRewardTest>();
    window.audioSource = &box.gameObject().AddComponent<engine::AudioSource>();
    window.coinsAwardAnimation = &coins;
    engine::ui::MakeText(b, "Title", UiRect::Anchored({0.5f, 1}, {0, -20}, {400, 60}),
                         "Daily wheel", 38, kInk);

    auto& wheelRect =
        engine::ui::MakeRect(b, "Wheel", UiRect::Centered({0, 20}, {kWheelSize, kWheelSize}));
    // Each sector picture fills the whole wheel and carries its own angle, so none needs placing.
    // As children of the wheel they turn with it.
    for (int i = 0; i < kSegments; ++i)
        Icon(wheelRect, "Sector" + std::to_string(i), UiRect::Fill(), SectorSprite(i));
    auto& wheel = wheelRect.gameObject().AddComponent<WheelController>();
    wheel.audioSource = &wheelRect.gameObject().AddComponent<engine::AudioSource>();
    // Filled in wire order, which keeps picture i in step with sector i.
    for (const auto& segment : wire::kWheelSegments)
        wheel.AvailableRewards.push_back(segment.picture);
    wheel.Holder = &wheelRect;
    wheel.itemRadius = kItemRadius;
    wheel.ItemGameobj = [](Transform* parent) -> GameObject& {
        auto& item = Icon(*parent, "Item", UiRect::Centered({0, 0}, {46, 46}), {});
        return item.gameObject();
    };
    // A child of the box, not of the wheel, so it stays still during a spin. Its offset of 20 must
    // follow the wheel's centre if that moves.
    Icon(b, "Hub", UiRect::Centered({0, 20}, {70, 70}), "rw_hub");
    // The pointer stands where sector position + 1 brings segment position: a
    // twelfth of a turn anticlockwise from 12 o'clock.
    float pointerRadius = kWheelSize / 2 + 14;
    // The factors are the sine and cosine of 30 degrees: with a radius of 224 the pointer's centre
    // lies 112 left of the wheel's centre and about 194 above it.
    auto& pointer =
        Icon(b, "Pointer",
             UiRect::Centered({-pointerRadius * 0.5f, 20 + pointerRadius * 0.8660254f}, {48, 48}),
             "rw_pointer");
    // Tilts the downward pointer towards the hub. This angle and the two factors above are written
    // for twelve segments, and another count needs new values for all three.
    pointer.transform().SetLocalRotation(30);
    auto& spin = engine::ui::MakeButton(b, "SpinButton",
                                        UiRect::Anchored({0.5f, 0}, {-110, 24}, {200, 70}), "Spin");
    wheel.SpinButton = &spin;
    spin.onClick.Add(&wheel, &WheelController::SpinBttnOnClick);
    // Handlers outlive this function, so they capture a plain pointer by value instead of a
    // reference to a local.
    GameObject* panelObject = &panel.gameObject();
    auto& close = engine::ui::MakeButton(
        b, "CloseButton", UiRect::Anchored({0.5f, 0}, {110, 24}, {200, 70}), "Close");
    close.onClick.Add([panelObject] { panelObject->SetActive(false); });

    auto& reward = engine::ui::MakePanel(panel.transform(), "RewardWindow",
                                         UiRect::Centered({0, 0}, {440, 460}), "rw_panel", kCream);
    Transform& r = reward.transform();
    engine::ui::MakeText(r, "Title", UiRect::Anchored({0.5f, 1}, {0, -24}, {380, 60}), "You won!",
                         40, kInk);
    window.RewardWindow = &reward.gameObject();
    window.RewardIcon = &Icon(r, "RewardIcon", UiRect::Centered({0, 50}, {130, 130}), {});
    window.RewardLabel = &engine::ui::MakeText(r, "RewardLabel",
                                               UiRect::Centered({0, -60}, {300, 70}), {}, 52, kInk);
    auto& collect = BottomButton(r, "CollectButton", "Collect");
    collect.onClick.Add(&window, &GetRewardTest::AddMoney);
    reward.gameObject().SetActive(false);

    // Set before the panel is switched off below, so an OnDisable at that moment already finds
    // both objects.
    reset.wheelBox = &box.gameObject();
    reset.rewardWindow = &reward.gameObject();
    panel.gameObject().SetActive(false);
    return {&panel.gameObject(), &window};
}

GameObject& BuildDailySpinPopup(Transform& t, GameObject& fortunePanel) {
    Transform* box = nullptr;
    auto& popup = Overlay(t, "DailySpinPopup", {440, 320}, box);
    Icon(*box, "Icon", UiRect::Anchored({0.5f, 1}, {0, -20}, {90, 90}), "rw_gift");
    engine::ui::MakeText(*box, "Text", UiRect::Centered({0, 20}, {400, 80}),
                         "Daily spin available!", 36, kInk);
    GameObject* popupObject = &popup;
    GameObject* wheel = &fortunePanel;
    auto& spin = BottomButton(*box, "SpinNowButton", "Spin now", -105);
    // The popup is created after the wheel panel and so lies above it; it has to go away for the
    // wheel to be seen and used.
    spin.onClick.Add([popupObject, wheel] {
        popupObject->SetActive(false);
        wheel->SetActive(true);
    });
    auto& later = BottomButton(*box, "LaterButton", "Later", 105);
    later.onClick.Add([popupObject] { popupObject->SetActive(false); });
    return popup;
}

void BuildRewardPanel(Transform& t, GameObject& fortunePanel, engine::Button& opener) {
    Transform* box = nullptr;
    auto& panel = Overlay(t, "RewardPanel", {440, 360}, box);
    auto& rewards = panel.AddComponent<RewardPanel>();
    Icon(*box, "Icon", UiRect::Anchored({0.5f, 1}, {0, -20}, {80, 80}), "rw_clock");
    engine::ui::MakeText(*box, "Title", UiRect::Anchored({0.5f, 1}, {0, -100}, {400, 44}),
                         "Your daily prize", 30, kInk);
    rewards.rewardInfoText =
        &engine::ui::MakeText(*box, "Info", UiRect::Centered({0, -10}, {400, 60}), {}, 34, kInk);
    // The button's own label stays empty. The separate text child below gives RewardPanel a
    // caption it can reach and change.
    auto& button = BottomButton(*box, "RewardButton", {});
    rewards.rewardBttn = &button;
    rewards.RewardBttnText =
        &engine::ui::MakeText(button.transform(), "Text", UiRect::Fill(), {}, 28, kInk);
    rewards.RewardIsAvailableButtonText = "Open the wheel";
    rewards.RewardIsNotAvailableButtonText = "OK";
    rewards.FortunePanel = &fortunePanel;
    GameObject* panelObject = &panel;
    opener.onClick.Add([panelObject] { panelObject->SetActive(true); });
}

// Makes one day tile in its neutral look, with no label, picture or amount. Children are added
// from back to front, so their order decides what covers what: the two backgrounds first, the grey
// Disable cover last.
GradualAward& BuildTile(Transform* parent) {
    auto& tile = engine::ui::MakeRect(*parent, "GradualAward", UiRect::Centered({0, 0}, {90, 150}));
    auto& award = tile.gameObject().AddComponent<GradualAward>();
    // This image sits on the same object as the Button and receives its clicks, since the pictures
    // above it let them through.
    auto& back = tile.gameObject().AddComponent<engine::Image>();
    back.sprite = "rw_tile";
    back.color = Color::Rgb(255, 236, 190);
    award.image = &back;
    award.button = &tile.gameObject().AddComponent<engine::Button>();
    auto& notToday = Icon(tile, "NotToday", UiRect::Fill(), "rw_tile");
    notToday.color = Color::Rgb(255, 236, 190);
    auto& today = Icon(tile, "Today", UiRect::Fill(), "rw_tile");
    today.color = Color::Rgb(255, 190, 60);
    // Today starts hidden and NotToday visible, so a fresh tile looks like an ordinary day until
    // GradualAward says otherwise.
    today.gameObject().SetActive(false);
    award.notTodayLooks = {&notToday.gameObject()};
    award.todayLook = &today.gameObject();
    award.Label = &engine::ui::MakeText(
        tile, "Label", UiRect::Anchored({0.5f, 1}, {0, -4}, {84, 34}), {}, 24, kInk);
    award.AwardImage = &Icon(tile, "AwardImage", UiRect::Centered({0, 4}, {54, 54}), {});
    award.AmountLabel = &engine::ui::MakeText(
        tile, "AmountLabel", UiRect::Anchored({0.5f, 0}, {0, 6}, {84, 34}), {}, 22, kInk);
    // Lets a long amount shrink to stay inside the 84 by 34 box.
    award.AmountLabel->bestFit = true;
    // An empty rect that draws nothing: it gives GradualAward an object to switch, while the
    // visible difference comes from Disable.
    auto& active = engine::ui::MakeRect(tile, "Active", UiRect::Fill());
    award.Active = &active.gameObject();
    // Partly transparent, with alpha 170 of 255, so the day and its prize still show through the
    // grey. The check mark is its child and appears with it.
    auto& disable = engine::ui::MakeImage(tile, "Disable", UiRect::Fill(), "rw_tile",
                                          Color::Rgb(120, 120, 130, 170));
    disable.raycastTarget = false;
    Icon(disable.transform(), "Check", UiRect::Centered({0, 0}, {50, 50}), "rw_check");
    award.Disable = &disable.gameObject();
    disable.gameObject().SetActive(false);
    return award;
}

// Puts the view and its controller on the root, which stays active, rather than on the panel: they
// must be enabled to answer calls while the panel is hidden. `screen` returns the collect window
// for the coin flight.
void BuildLadder(Transform& t, GameObject& root, CoinsAwardAnimation& coins, GameObject*& screen) {
    auto& view = root.AddComponent<GradualAwardView>();
    auto& controller = root.AddComponent<GradualAwardController>();
    controller.audioSource = &root.AddComponent<engine::AudioSource>();
    controller.coinsAwardAnimation = &coins;
    view.gradualAwardController = &controller;
    for (const char* sprite : kAwardImages) view.AwardImages.push_back(sprite);

    Transform* box = nullptr;
    auto& panel = Overlay(t, "GradualAwardPanel", kLadderBox, box);
    view.BackPanel = &panel;
    engine::ui::MakeText(*box, "Title", UiRect::Anchored({0.5f, 1}, {0, -20}, {420, 56}),
                         "Daily bonus", 38, kInk);
    engine::ui::MakeText(*box, "Hint", UiRect::Anchored({0.5f, 1}, {0, -76}, {460, 36}),
                         "Come back every day: the bonus grows!", 22, kInk);
    // The vertical insets clear the hint, which ends 112 below the box's top, and the Close
    // button, which reaches 94 above its bottom.
    auto& scroll = engine::ui::MakeScrollView(*box, "Scroll",
                                              UiRect::Fill(kScrollInset, 110, kScrollInset, 120));
    auto& content = *scroll.content;
    auto& grid = content.gameObject().AddComponent<engine::GridLayoutGroup>();
    grid.constraint = engine::GridConstraint::FixedColumnCount;
    grid.constraintCount = GradualAwardView::kColumns;
    grid.spacing = {8, 8};
    grid.padding = {6, 6, 6, 6};
    // Makes the content as tall as the grid's rows need. Without it the content would keep its own
    // height and the scroll range wouldn't follow the number of tiles.
    auto& fitter = content.gameObject().AddComponent<engine::ContentSizeFitter>();
    fitter.verticalFit = engine::FitMode::PreferredSize;
    view.grid = &grid;
    view.scrollRect = &scroll;
    // The grid's width as a share of the screen: the scroll area's, inside the box.
    auto& width = engine::ui::MakeRect(panel.transform(), "GridWidth", UiRect::Fill());
    // Each side loses 10 beside the box and 10 inside it: 20 of 540, about 0.037. The right anchor
    // mirrors the left, which leaves 500 of 540, the scroll area's width. A change to the box or
    // the inset carries through.
    width.anchorMin = {
        (kCanvasWidth - kLadderBox.x) / 2 / kCanvasWidth + kScrollInset / kCanvasWidth, 0};
    width.anchorMax = {1 - width.anchorMin.x, 1};
    view._rectForCalculating = &width;
    view._canvasTransform = engine::Canvas::Of(t.gameObject());
    view._rectForInstantiate = &content;
    view.tile = [](Transform* parent) -> GameObject& { return BuildTile(parent).gameObject(); };
    GameObject* panelObject = &panel;
    auto& close = BottomButton(*box, "CloseButton", "Close");
    close.onClick.Add([panelObject] { panelObject->SetActive(false); });

    Transform* rewardBox = nullptr;
    // A child of the ladder panel, so it is visible only while that panel is open. Its backdrop
    // comes after the box and covers the tiles and the Close button until the prize is collected.
    auto& rewardScreen = Overlay(panel.transform(), "RewardScreen", {420, 420}, rewardBox);
    engine::ui::MakeText(*rewardBox, "Title", UiRect::Anchored({0.5f, 1}, {0, -24}, {380, 56}),
                         "Daily bonus!", 40, kInk);
    Icon(*rewardBox, "Icon", UiRect::Centered({0, 50}, {110, 110}), "rw_coin");
    controller.WinMoneySum = &engine::ui::MakeText(
        *rewardBox, "WinMoneySum", UiRect::Centered({0, -60}, {300, 70}), {}, 52, kInk);
    controller.RewardScreen = &rewardScreen;
    auto& collect = BottomButton(*rewardBox, "CollectButton", "Collect");
    collect.onClick.Add(&controller, &GradualAwardController::AddMoney);
    screen = &rewardScreen;
}

void ExtendMainScreen(engine::Scene& scene) {
    // Comes before any widget is built, so every picture key used below is already registered.
    RegisterPictures();
    auto* canvasObject = scene.Find("MainCanvas");
    if (!canvasObject) {
        engine::Log::Error("The daily rewards found no MainCanvas in MainScreen");
        return;
    }
    Transform& t = canvasObject->transform();
    auto& root = engine::ui::MakeRect(t, "DailyRewards", UiRect::Fill());
    // Sits on the root, which no handler here hides, so opening and closing panels doesn't disable
    // it.
    root.gameObject().AddComponent<RewardChecker>();

    // The coin flight sits above everything it pays for, and outlives the windows it closes.
    auto& coinsObject = engine::ui::MakeRect(t, "CoinsAward", UiRect::Fill());
    auto& coins = coinsObject.gameObject().AddComponent<CoinsAwardAnimation>();
    coins._rect = &engine::ui::MakeRect(coinsObject, "From", UiRect::Centered({0, -40}, {200, 80}));
    coins.coin = [](Transform* parent) -> GameObject& {
        return Icon(*parent, "Coin", UiRect::Centered({0, 0}, {48, 48}), "rw_coin").gameObject();
    };
    // Without this icon in the top bar, coinDestionation keeps its default. The cast isn't checked
    // and relies on the icon being a UI object with a RectTransform.
    if (auto* icon = t.Find("TopBar/CoinIcon"))
        coins.coinDestionation = static_cast<engine::RectTransform*>(icon);

    auto& wheelButton = engine::ui::MakeButton(
        root, "DailySpinButton", UiRect::Centered({185, 268}, {96, 96}), {}, "rw_round");
    Icon(wheelButton.transform(), "Icon", UiRect::Fill(14, 14, 14, 14), "rw_gift");
    // The pill hangs over the button's lower edge; with its clicks turned off, a tap there still
    // reaches the wheel button.
    auto& countdown =
        engine::ui::MakeImage(wheelButton.transform(), "Countdown",
                              UiRect::Anchored({0.5f, 0}, {0, -30}, {150, 40}), "rw_pill");
    countdown.raycastTarget = false;
    auto& timeLabel = engine::ui::MakeText(countdown.transform(), "TimeToSpin", UiRect::Fill(), {},
                                           24, Color::White());
    auto& clockButton = engine::ui::MakeButton(
        root, "RewardPanelButton", UiRect::Centered({-190, 268}, {80, 80}), {}, "rw_round");
    Icon(clockButton.transform(), "Icon", UiRect::Fill(12, 12, 12, 12), "rw_clock");

    GameObject* ladderScreen = nullptr;
    // Has to come before the popup and the reward panel, since both take the wheel panel they
    // open.
    auto wheel = BuildFortunePanel(t, coins);
    auto& popup = BuildDailySpinPopup(t, *wheel.panel);
    BuildRewardPanel(t, *wheel.panel, clockButton);
    BuildLadder(t, root.gameObject(), coins, ladderScreen);

    auto& check = wheelButton.gameObject().AddComponent<CheckRewardOnStartput>();
    check.FortunePanel = wheel.panel;
    check.button = &wheelButton;
    check.timeToSpinLabel = &timeLabel;
    // The button's own background image, so the component can change how the button looks without
    // touching the gift icon on top.
    check.buttonimage = wheelButton.GetComponent<engine::Image>();
    check.popup = &popup;
    // `wheel` is a local struct that ends with this function, so the handler keeps the panel's
    // pointer rather than a reference to the struct.
    GameObject* fortune = wheel.panel;
    wheelButton.onClick.Add([fortune] { fortune->SetActive(true); });

    // Set only now because the flight was created before these windows. window1 is the wheel's
    // reward window, window2 the ladder's.
    coins.window1 = wheel.window->RewardWindow;
    coins.window2 = ladderScreen;
    coins.FortunePanel = wheel.panel;
    // Siblings draw in order, and the panels were added after the flight; moving it to the end
    // puts the coins above them all.
    coinsObject.SetAsLastSibling();
}

}  // namespace

// Builds nothing itself: the work waits in ExtendMainScreen, which receives the scene to add to.
void RegisterRewardsScenes() {
    engine::SceneManager::Extend(app::kMainScreen, ExtendMainScreen);
}
