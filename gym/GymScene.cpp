/*
 * Builds the gym panel in code when the main screen is set up. RegisterGymScenes hands
 * BuildGymPanel to the scene manager; that function puts the long-lived components on a separate
 * holder object, then lets each builder create widgets under the view and store pointers to them
 * in GymApi, GymController or GymMessages. The components therefore have to exist before the
 * builders run. Gyms, buttons, locks and sprites are tied together by index alone, so their order
 * must stay the same throughout.
 */
#include "gym/GymScene.hpp"

#include <string>

#include "app/AppScenes.hpp"
#include "app/Palette.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/UiObjects.hpp"
#include "gym/CharacterAnimController.hpp"
#include "gym/CharacterClips.hpp"
#include "gym/FatContoller.hpp"
#include "gym/GymApi.hpp"
#include "gym/GymController.hpp"
#include "gym/GymMessages.hpp"
#include "gym/MessagesHolder.hpp"
#include "gym/MultiImageButton.hpp"
#include "gym/PowerSlider.hpp"
#include "gym/SocketTesting.hpp"

#ifdef GYM_HAS_PICTURE_MAP
#include "engine/render/PictureMap.hpp"
#endif

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::ui::UiRect;
using namespace app::palette;

// Catalogue order: the equipment sorted by level.
const char* const kEquipmentGlyphs[kGymButtons] = {"🏃", "🚴", "🚣", "🥊", "🏋️", "🤸"};

// Both looks live at namespace scope because the controller keeps their addresses; a local would
// be gone once the builder returned.
const GymMaterial kGrey{Color::Rgb(150, 150, 160)};
const GymMaterial kGlow{Color::Rgb(255, 236, 150)};

// The one source of these sprite names: index 2 gives "gym_equipment_2" for the registered
// picture, the large gym view and the button icon alike.
std::string EquipmentSprite(int index) {
    return "gym_equipment_" + std::to_string(index);
}

// Without GYM_HAS_PICTURE_MAP the body is empty and the sprite names are left for something else
// to resolve.
void RegisterPictures() {
#ifdef GYM_HAS_PICTURE_MAP
    using engine::PictureMap;
    // One name stands for the whole set, so building the panel again does not register the
    // pictures twice.
    if (PictureMap::IsMapped("gym_idle")) return;
    using Shape = PictureMap::Shape;
    using Kind = PictureMap::ShapeKind;
    for (int i = 0; i < kGymButtons; ++i)
        PictureMap::Register(EquipmentSprite(i), PictureMap::Emoji{kEquipmentGlyphs[i]});
    PictureMap::Register("gym_idle", PictureMap::Emoji{"🧍"});
    PictureMap::Register("gym_lock", PictureMap::Emoji{"🔒"});
    PictureMap::Register("gym_time", PictureMap::Emoji{"⏱️"});
    PictureMap::Register("gym_price", PictureMap::Emoji{"🪙"});
    PictureMap::Register("gym_kcal", PictureMap::Emoji{"🔥"});
    PictureMap::Register("gym_burger", PictureMap::Emoji{"🍔"});
    PictureMap::Register("gym_bubble", Shape{.kind = Kind::Circle, .color = Color::White()});
    PictureMap::Register("gym_bar", Shape{.kind = Kind::Bar, .color = Color::Rgb(255, 120, 60)});
    PictureMap::Register("gym_box", Shape{.kind = Kind::RoundedPanel, .cornerRadius = 20});
#endif
}

// The idle gym and one gym per entry, each with its hunger bubble (hidden).
void BuildGyms(Transform& view, GymApi& api) {
    auto& gyms = engine::ui::MakeRect(view, "Gyms", UiRect::Centered({-100, 95}, {220, 220}));
    // Runs one past the button count because slot 0 is the idle gym: element 3 makes "Gym2" with
    // sprite "gym_equipment_2". Equipment i is therefore found at Gyms[i + 1], and its bubble at
    // HungryPop[i + 1].
    for (int element = 0; element <= kGymButtons; ++element) {
        std::string name = element == 0 ? "Idle" : "Gym" + std::to_string(element - 1);
        std::string sprite = element == 0 ? "gym_idle" : EquipmentSprite(element - 1);
        auto& gym = engine::ui::MakePicture(gyms, name, UiRect::Fill(), sprite);
        auto& bubble =
            engine::ui::MakePicture(gym.transform(), "HungryPop",
                                    UiRect::Anchored({1, 1}, {90, 10}, {120, 100}), "gym_bubble");
        engine::ui::MakePicture(bubble.transform(), "Burger", UiRect::Fill(20, 12, 20, 12),
                                "gym_burger");
        bubble.gameObject().SetActive(false);
        // Just the idle gym starts visible; the views fill the same rectangle, so two active at
        // once would overlap.
        gym.gameObject().SetActive(element == 0);
        api.Gyms.push_back(&gym.gameObject());
        api.HungryPop.push_back(&bubble.gameObject());
    }
}

void BuildTimerPanel(Transform& view, GymApi& api) {
    auto& panel = engine::ui::MakePanel(view, "TimerPanel", UiRect::Centered({140, 60}, {200, 76}),
                                        "gym_box", kGold);
    // The panel is for display, so it must not catch taps meant for what lies beneath it.
    panel.raycastTarget = false;
    engine::ui::MakePicture(panel.transform(), "Icon",
                            UiRect::Anchored({0, 0.5f}, {8, 0}, {60, 60}), "gym_time");
    api.timerLabel =
        &engine::ui::MakeText(panel.transform(), "Timer",
                              UiRect::Anchored({1, 0.5f}, {-12, 0}, {120, 60}), "00:00", 38, kInk);
    // Hidden at the start, but the label's pointer is already stored, so GymApi can reach it
    // without searching the scene.
    panel.gameObject().SetActive(false);
}

// Builds a slider used purely as a gauge: the player cannot drag it, its handle is hidden, and
// PowerSlider moves it. PowerSlider subtracts the calorie balance from the slider's maximum, so
// changing kGymMeterMaximum changes the room for calories shown.
void BuildMeter(Transform& view) {
    engine::ui::MakePicture(view, "KcalIcon", UiRect::Centered({-215, -45}, {48, 48}), "gym_kcal");
    engine::ui::MakeText(view, "KcalMeterLabel", UiRect::Centered({20, -10}, {400, 30}),
                         "Room for calories", 22, kInk);
    auto& slider = engine::ui::MakeSlider(view, "KcalMeter", UiRect::Centered({20, -45}, {400, 30}),
                                          0, kGymMeterMaximum, kGymMeterMaximum);
    slider.interactable = false;
    slider.wholeNumbers = true;
    if (slider.fillRect)
        if (auto* fill = slider.fillRect->gameObject().GetComponent<engine::Image>())
            fill->sprite = "gym_bar";
    if (slider.handleRect) slider.handleRect->gameObject().SetActive(false);
    slider.gameObject().AddComponent<PowerSlider>().slider = &slider;
}

void BuildButtons(Transform& view, GymController& controller) {
    auto& row = engine::ui::MakeRect(view, "GymButtons", UiRect::Centered({0, -165}, {510, 120}));
    for (int i = 0; i < kGymButtons; ++i) {
        auto& object = GameObject::CreateWith<engine::RectTransform>("Gym" + std::to_string(i),
                                                                     &row.transform());
        // The centres are 83 apart and symmetric about the row's middle: button 0 sits at -207.5
        // and button 5 at 207.5. With a width of 78 this leaves gaps of 5 and spans 493 of the
        // row's 510. A different button count needs a new start and step.
        UiRect::Centered({-207.5f + 83.f * i, 0}, {78, 110})
            .ApplyTo(static_cast<engine::RectTransform&>(object.transform()));
        auto& frame = object.AddComponent<engine::Image>();
        frame.sprite = "button";
        auto& button = object.AddComponent<MultiImageButton>();
        engine::ui::MakePicture(object.transform(), "Icon", UiRect::Fill(6, 16, 6, 16),
                                EquipmentSprite(i));
        auto& lock = engine::ui::MakePicture(
            object.transform(), "Lock", UiRect::Anchored({1, 1}, {4, 4}, {36, 36}), "gym_lock");
        lock.gameObject().SetActive(false);
        // The index is captured by value, since the loop variable is gone by the time of a click.
        // The controller is captured by reference and has to outlive the button's handler.
        button.onClick.Add([&controller, i] { controller.ChangeState(i); });
        // The button and its lock are appended in the same pass, so one index addresses both lists
        // and matches the number passed to ChangeState.
        controller.Gym_Buttons.push_back(&button);
        controller.Gym_Lock_Images.push_back(&lock);
    }
    controller.ActiveMaterial = &kGlow;
    controller.DisableMaterial = &kGrey;
}

// Each button made here takes the same place at the bottom centre of the box, so at most one
// should be visible at a time. They start hidden, and ShowMessage hides the whole set before it
// activates one.
engine::Button& BoxButton(Transform& box, std::string name, std::string label) {
    auto& button = engine::ui::MakeButton(box, std::move(name),
                                          UiRect::Anchored({0.5f, 0}, {0, 16}, {220, 60}),
                                          std::move(label), "button", 28);
    button.gameObject().SetActive(false);
    return button;
}

// Creates the box and connects its parts to GymMessages. The component goes on the view rather
// than on the box, because closing the box deactivates the box's own object.
GymMessages& BuildMessageBox(Transform& view, GymApi& api) {
    auto& box = engine::ui::MakePanel(view, "GymMessage", UiRect::Centered({0, 0}, {300, 260}),
                                      "gym_box", Color::Rgb(255, 230, 170));
    // GymMessages::Place relies on this pivot: it sets the position as the bottom centre and keeps
    // half the width free on either side. Another pivot would shift the box off the button's top
    // edge.
    box.rectTransform().pivot = {0.5f, 0};
    auto& messages = view.gameObject().AddComponent<GymMessages>();
    Transform& b = box.transform();
    messages.Message = &box.gameObject();
    messages.NameLabel = &engine::ui::MakeText(
        b, "NameLabel", UiRect::Anchored({0.5f, 1}, {0, -10}, {280, 40}), {}, 28, kInk);
    engine::ui::MakePicture(b, "PriceIcon", UiRect::Anchored({0, 1}, {20, -56}, {34, 34}),
                            "gym_price");
    messages.PriceLabel =
        &engine::ui::MakeText(b, "PriceLabel", UiRect::Anchored({0, 1}, {62, -56}, {90, 34}), {},
                              24, kInk, engine::TextAnchor::MiddleLeft);
    messages.TickTuckFirstPart =
        &engine::ui::MakePicture(b, "TickTuckFirstPart",
                                 UiRect::Anchored({0, 1}, {160, -56}, {34, 34}), "gym_time")
             .gameObject();
    messages.TickTuckSecondPart =
        &engine::ui::MakePicture(b, "TickTuckSecondPart",
                                 UiRect::Anchored({0, 1}, {170, -90}, {14, 6}), {}, kInk)
             .gameObject();
    // One label is shared by two owners: GymApi holds it as timerLabelOnMessage and GymMessages as
    // TrainingTimeLabel. ShowMessage does not write to it.
    api.timerLabelOnMessage =
        &engine::ui::MakeText(b, "TimeLabel", UiRect::Anchored({0, 1}, {200, -56}, {90, 34}), {},
                              24, kInk, engine::TextAnchor::MiddleLeft);
    messages.TrainingTimeLabel = api.timerLabelOnMessage;
    engine::ui::MakePicture(b, "KcalIcon", UiRect::Anchored({0, 1}, {20, -104}, {34, 34}),
                            "gym_kcal");
    messages.BurnCaloriesLabel = &engine::ui::MakeText(
        b, "BurnCaloriesLabel", UiRect::Anchored({0, 1}, {62, -104}, {200, 34}), {}, 24, kInk,
        engine::TextAnchor::MiddleLeft);
    // Takes the same bottom strip as the buttons, which works because a locked piece shows this
    // text and no button.
    messages.LvlAvailabledLabel = &engine::ui::MakeText(
        b, "LvlAvailabledLabel", UiRect::Anchored({0.5f, 0}, {0, 24}, {280, 50}), {}, 26, kInk);
    messages.LvlAvailabledLabel->gameObject().SetActive(false);
    messages.BuyButton = &BoxButton(b, "BuyButton", "Buy");
    messages.TrainButton = &BoxButton(b, "TrainButton", "Train");
    messages.UpdateButton = &BoxButton(b, "UpdateButton", "Keep training");
    messages.FinishOnUpdateButton = &BoxButton(b, "FinishOnUpdateButton", "Finish");
    messages.FinishButton = &BoxButton(b, "FinishButton", "Finish");
    // Closed until the first ShowMessage; IsOpen reads this same active flag.
    box.gameObject().SetActive(false);
    return messages;
}

}  // namespace

// Adds the gym to a main screen that already has its canvas and GymView; if either is missing, no
// objects are created. Pictures are registered first, before widgets name them as sprites.
void BuildGymPanel(engine::Scene& scene) {
    RegisterPictures();
    GameObject* canvas = scene.Find("MainCanvas");
    GameObject* view = scene.Find("MainCanvas/GymView");
    if (!canvas || !view) return;
    // The hub's placeholder gives way to the panel.
    for (const char* placeholder : {"Icon", "Text"})
        if (auto* old = view->transform().Find(placeholder)) engine::Destroy(old->gameObject());

    auto& holder = GameObject::Create("Gym", &canvas->transform());
    auto& api = holder.AddComponent<GymApi>();
    auto& controller = holder.AddComponent<GymController>();
    auto& watcher = holder.AddComponent<MessagesHolder>();
    holder.AddComponent<SocketTesting>();
    // The banner is optional: without it the watcher still stores the level and pays, but has
    // nothing to show.
    if (auto* banner = scene.Find("MainCanvas/LevelUpObject")) watcher._LevelUpObject = banner;

    Transform& v = view->transform();
    engine::ui::MakeText(v, "Title", UiRect::Anchored({0.5f, 1}, {0, -12}, {300, 44}), "Gym", 34,
                         kInk);
    BuildGyms(v, api);
    BuildTimerPanel(v, api);
    BuildMeter(v);
    BuildButtons(v, controller);
    api.gymMessages = &BuildMessageBox(v, api);

    // The character idles beside the games and shows the calories as its size.
    if (GameObject* slot = scene.Find("MainCanvas/Games/CharacterSlot")) {
        // The character is built at 220 by 420 and then scaled to 0.6, so it appears about 132 by
        // 252 in the slot. A scene without the slot still gets the rest of the panel.
        auto& character =
            CharacterClips::MakeCharacter(slot->transform(), UiRect::Centered({0, 0}, {220, 420}));
        character.transform().SetLocalScale({0.6f, 0.6f, 1});
    }
}

// Call this before the main screen is built: BuildGymPanel is only handed over here, and runs when
// the scene manager calls it.
void RegisterGymScenes() {
    FatContoller::InstallHooks();
    engine::SceneManager::Extend(app::kMainScreen, BuildGymPanel);
}
