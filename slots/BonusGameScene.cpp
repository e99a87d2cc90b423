/*
 * Builds the bonus scene in code and connects the pointers its components work with. Registration
 * hands BuildScreen to the scene manager; BuildScreen makes the controller first, then the canvas
 * from back to front, and stores the finished pieces in the fields of the controller, the head and
 * the food component. The helpers share the head's position and the picture names, which
 * RegisterPictures sets up before the objects are made. The order inside BuildScreen matters:
 * later siblings draw over earlier ones, and the food component needs a finished head to find its
 * mouth.
 */
#include "slots/BonusGameScene.hpp"

#include <memory>
#include <string>
#include <vector>

#include "app/Palette.hpp"
#include "engine/anim/AnimationClip.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/Tweens.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UiObjects.hpp"
#include "slots/BonusGameController.hpp"
#include "slots/BonusGameFoodController.hpp"
#include "slots/HeadControll.hpp"
#ifdef SLOTS_HAS_PICTURE_MAP
#include "engine/render/PictureMap.hpp"
#endif

namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using engine::ui::UiRect;
using namespace app::palette;

const Color Backdrop = Color::Rgb(70, 30, 110);
const Color RayLight = Color::Rgb(120, 60, 170);
const Color RayDark = Color::Rgb(90, 40, 140);
const Color Glow = Color::Rgb(250, 200, 90, 160);
const Color Skin = Color::Rgb(255, 205, 150);
const Color MouthRed = Color::Rgb(170, 40, 50);
const Color ScoreOrange = Color::Rgb(225, 120, 20);

// Shared by both sunbursts, the halo and the head holder, so changing it moves them together and
// the rays stay centred on the face.
constexpr Vec2 kHeadAt{0, -40};
constexpr float kHead = 240;
constexpr Vec2 kMeal{84, 84};
// Smaller than the 84-unit picture by 12 units on each side, so the edges of two pictures can
// overlap before their colliders touch.
constexpr Vec2 kMealCollider{60, 60};

struct Food {
    const char* sprite;
    const char* glyph;
};
// One list feeds the picture registration, the food component's Sprites and the template's first
// picture, so a new food needs only a new entry here.
const std::vector<Food>& Foods() {
    static const std::vector<Food> foods{
        {"bonus_burger", "🍔"}, {"bonus_pizza", "🍕"}, {"bonus_donut", "🍩"}, {"bonus_chicken", "🍗"},
        {"bonus_fries", "🍟"},  {"bonus_cake", "🍰"},  {"bonus_apple", "🍎"}};
    return foods;
}

// Around the head, in the 2732 × 2048 design space (offsets from the screen centre).
std::vector<Vec3> SpawnPoints() {
    // Eight points serve three lying meals, so five stay free after Init and a replacement has a
    // choice of places.
    return {{-1000, 450, 0},  {1000, 450, 0},  {-1120, 100, 0}, {1120, 100, 0},
            {-1050, -450, 0}, {1050, -450, 0}, {-600, -900, 0}, {600, -900, 0}};
}

void RegisterPictures() {
#ifdef SLOTS_HAS_PICTURE_MAP
    using engine::PictureMap;
    // One name stands for the whole set: once bonus_head is mapped, a later build of the scene
    // skips the registration.
    if (PictureMap::IsMapped("bonus_head")) return;
    using Shape = PictureMap::Shape;
    using Kind = PictureMap::ShapeKind;
    for (const auto& food : Foods())
        PictureMap::Register(food.sprite, PictureMap::Emoji{food.glyph});
    PictureMap::Register("bonus_tap", PictureMap::Emoji{"👆"});
    PictureMap::Register("bonus_head", Shape{.kind = Kind::Circle});
    PictureMap::Register("bonus_dot", Shape{.kind = Kind::Circle});
    PictureMap::Register("bonus_bar", Shape{.kind = Kind::Bar});
    PictureMap::Register("bonus_panel", Shape{.kind = Kind::RoundedPanel, .cornerRadius = 24});
    // Half of the 30 degrees that each of the 12 rays gets in Lines, which leaves a gap as wide as
    // the ray. The next shape does the same with 22.5 of 45 degrees for the 8 rays of CentralPart.
    // Changing a ray count in BuildScreen means changing the sweep here.
    PictureMap::Register("bonus_ray", Shape{.kind = Kind::WheelSector, .sweepDegrees = 15});
    PictureMap::Register("bonus_glow", Shape{.kind = Kind::WheelSector, .sweepDegrees = 22.5f});
#endif
}

// A ring of sectors turned by `step` degrees each; every other one drawn.
RectTransform& Sunburst(Transform& parent, std::string name, float size, int count,
                        const char* sprite, Color color) {
    // The rays fill a holder centred on the head, so turning the holder alone turns the whole ring
    // around its middle.
    auto& holder =
        engine::ui::MakeRect(parent, std::move(name), UiRect::Centered(kHeadAt, {size, size}));
    for (int k = 0; k < count; ++k) {
        auto& ray = engine::ui::MakePicture(holder, "Ray" + std::to_string(k), UiRect::Fill(),
                                            sprite, color);
        // With 12 rays the step is 30 degrees, so Ray3 stands at 90. The casts keep the division
        // from being cut to whole degrees.
        ray.transform().SetLocalRotation(360.f / static_cast<float>(count) * static_cast<float>(k));
    }
    return holder;
}

// Serves as the meal template, so it describes one lying meal. Its picture is just a default:
// CreateNewMeal replaces it with a random entry whenever Sprites has one.
GameObject& MakeMeal(Transform* parent) {
    auto& image = engine::ui::MakePicture(*parent, "Meal", UiRect::Centered({}, kMeal),
                                          Foods()[0].sprite, Color::White());
    GameObject& meal = image.gameObject();
    meal.SetLayer(HeadControll::kMealLayer);
    // Kinematic leaves the position to MealMovement, which sets it frame by frame; a dynamic body
    // would also be pulled by gravity.
    meal.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto& box = meal.AddComponent<engine::BoxCollider2D>();
    box.SetSize(kMealCollider);
    // Off while the meal lies still; MealMovement switches it on when the flight starts, so only
    // flying meals can touch the head's trigger.
    box.SetEnabled(false);
    return meal;
}

// Two pictures side by side (the eyes), under one holder.
GameObject& Pair(Transform& head, std::string name, float y, Vec2 size, const char* sprite,
                 Color color, bool pupils) {
    auto& holder = engine::ui::MakeRect(head, std::move(name), UiRect::Centered({0, y}, {150, 60}));
    // Each eye is centred 45 units from the middle, so a 54-unit eye covers 18 to 72 and stays
    // inside the 150-unit holder.
    for (float x : {-45.f, 45.f}) {
        auto& eye = engine::ui::MakePicture(holder, x < 0 ? "Left" : "Right",
                                            UiRect::Centered({x, 0}, size), sprite, color);
        if (pupils)
            engine::ui::MakePicture(eye.transform(), "Pupil", UiRect::Centered({4, -4}, {20, 20}),
                                    "bonus_dot", kInk);
    }
    return holder.gameObject();
}

std::shared_ptr<engine::AnimationClip> EatingClip() {
    auto clip = std::make_shared<engine::AnimationClip>("Head_eating");
    // Starts and ends at scale 1, so the head is back at its normal size when the clip is over.
    // Both axes use the same curve, which keeps the face round.
    auto chew = engine::AnimationCurve::Smooth(
        {{0, 1}, {0.12f, 1.12f}, {0.25f, 0.95f}, {0.38f, 1.08f}, {0.5f, 1}});
    clip->SetCurve("", "localScale.x", chew);
    clip->SetCurve("", "localScale.y", chew);
    clip->AddEvent(0.01f, "PlaySound");
    // Has to stay below the 0.5 second length set next, so that the sound is stopped before the
    // clip ends.
    clip->AddEvent(0.48f, "StopSound");
    clip->SetLength(0.5f);
    return clip;
}

HeadControll& BuildHead(Transform& panel) {
    // The holder carries the offset and the head sits at its centre, so the chewing scale works
    // around the middle of the face without moving it.
    auto& holder = engine::ui::MakeRect(panel, "HeadHolder", UiRect::Centered(kHeadAt, {0, 0}));
    auto& face = engine::ui::MakeImage(holder, "Head", UiRect::Centered({}, {kHead, kHead}),
                                       "bonus_head", Skin);
    face.raycastTarget = true;
    GameObject& head = face.gameObject();
    head.SetLayer(HeadControll::kHeadLayer);
    auto& trigger = head.AddComponent<engine::BoxCollider2D>();
    // 0.8 × 240 gives a 192-unit box reaching 96 units from the centre. The mouth at y -55 lies
    // inside it, so a meal flying there from outside crosses the trigger first.
    trigger.SetSize({kHead * 0.8f, kHead * 0.8f});
    // A trigger reports the overlap without pushing the meal away.
    trigger.SetTrigger(true);

    auto& control = head.AddComponent<HeadControll>();
    control.OpenEyesImage =
        &Pair(head.transform(), "OpenEyes", 35, {54, 54}, "bonus_dot", Color::White(), true);
    control.CloseEyesImage =
        &Pair(head.transform(), "CloseEyes", 35, {54, 12}, "bonus_bar", kInk, false);
    // The first blink opens them.
    control.OpenEyesImage->SetActive(false);
    control.OpenMouseImage =
        &engine::ui::MakePicture(head.transform(), "OpenMouth",
                                 UiRect::Centered({0, -55}, {90, 70}), "bonus_dot", MouthRed)
             .gameObject();
    control.CloseMouseImage =
        &engine::ui::MakePicture(head.transform(), "CloseMouth",
                                 UiRect::Centered({0, -55}, {100, 16}), "bonus_bar", MouthRed)
             .gameObject();
    control.CloseMouseImage->SetActive(false);
    // An empty point with no picture, the place flying meals head for. BuildScreen finds it by
    // this name, and without it MealMovement gives up before the meal moves.
    engine::ui::MakeRect(head.transform(), "Mouth", UiRect::Centered({0, -55}, {10, 10}));

    control.audioSource = &head.AddComponent<engine::AudioSource>();
    control.eatingSound = engine::AudioClips::Get("FruitSplash");
    auto& anim = head.AddComponent<engine::Animator>();
    anim.AddTrigger(HeadControll::kEatTrigger);
    anim.AddState(HeadControll::kWaitingState, 1.0f, true);
    anim.AddState("Head_eating", EatingClip());
    anim.AddTransition(HeadControll::kWaitingState, "Head_eating",
                       {{engine::AnimatorConditionMode::If, HeadControll::kEatTrigger}});
    // The way back has no condition: it is taken when the clip has played through, so one trigger
    // gives one full chew.
    anim.AddTransition("Head_eating", HeadControll::kWaitingState, {}, true, 1.0f);
    control.anim = &anim;
    return control;
}

GameObject& Hint(Transform& panel, std::string name, Vec2 at) {
    auto& hint = engine::ui::MakePicture(panel, std::move(name), UiRect::Centered(at, {70, 70}),
                                         "bonus_tap", Color::White());
    // Loops without end, 0.45 seconds up to 1.2 and 0.45 back, so one pulse lasts 0.9 seconds.
    engine::Tweens::Scale(hint.transform(), 1.2f, 0.45f).SetLoops(-1, engine::LoopType::Yoyo);
    return hint.gameObject();
}

void BuildWinPanel(Transform& canvas, BonusGameController& game) {
    auto& dim = engine::ui::MakePanel(canvas, "WinCanvas", UiRect::Fill(), {}, kDim);
    auto& box = engine::ui::MakePanel(dim.transform(), "Box", UiRect::Centered({0, 0}, {420, 420}),
                                      "bonus_panel", kCream);
    engine::ui::MakeText(box.transform(), "Title", UiRect::Anchored({0.5f, 1}, {0, -30}, {380, 60}),
                         "Well fed!", 40, kInk);
    engine::ui::MakeText(box.transform(), "WinScoreCaption",
                         UiRect::Anchored({0.5f, 1}, {0, -110}, {380, 40}), "Meals eaten", 24,
                         kInk);
    game.WinScoreLabel = &engine::ui::MakeText(box.transform(), "WinScoreLabel",
                                               UiRect::Anchored({0.5f, 1}, {0, -160}, {380, 90}),
                                               "0", 72, ScoreOrange);
    game.GoToMainGameButton = &engine::ui::MakeButton(
        box.transform(), "GoToMainGameButton", UiRect::Anchored({0.5f, 0}, {0, 40}, {300, 70}),
        "Back to slots", "button", 26);
    // Hidden as a whole once it is built; activating this one object brings back the box, the
    // score and the button together.
    dim.gameObject().SetActive(false);
    game.WinCanvas = &dim.gameObject();
}

void BuildScreen(engine::Scene&) {
    RegisterPictures();
    // Runs before the head and the meal template put their objects on these layers.
    HeadControll::SetUpLayers();
    auto& root = GameObject::Create(std::string(BonusGameSceneName));
    // An event system that is already there is kept, so that input isn't handled by two of them.
    if (!engine::EventSystem::current()) engine::ui::MakeEventSystem();
    auto& game = root.AddComponent<BonusGameController>();
    game.TimeOfBonusGame = 30;
    game.ServerEnabled = true;
    // Three sources are needed because kClickSource is index 2, the last of them.
    for (int k = 0; k < 3; ++k)
        game.audioSources.push_back(&root.AddComponent<engine::AudioSource>());

    auto& canvasObject = GameObject::CreateWith<RectTransform>("BonusCanvas", &root.transform());
    canvasObject.AddComponent<engine::Canvas>();
    Transform& canvas = canvasObject.transform();
    engine::ui::MakePanel(canvas, "Background", UiRect::Fill(), {}, Backdrop);
    // The counts 12 and 8 belong to the sweeps given in RegisterPictures.
    game.Lines = &Sunburst(canvas, "Lines", 1100, 12, "bonus_ray", RayLight);
    game.CentralPart = &Sunburst(canvas, "CentralPart", 420, 8, "bonus_glow", Glow);
    engine::ui::MakePicture(canvas, "Halo", UiRect::Centered(kHeadAt, {300, 300}), "bonus_dot",
                            RayDark);

    auto& panel = engine::ui::MakeRect(canvas, "GameCanvas", UiRect::Fill());
    game.GameCanvas = &panel.gameObject();
    engine::ui::MakeText(panel, "Title", UiRect::Centered({0, 430}, {500, 60}), "Feed the head!",
                         36, kGold);
    auto& score = engine::ui::MakePanel(panel, "ScorePanel", UiRect::Centered({0, 340}, {220, 70}),
                                        "bonus_panel", Color::Rgb(40, 15, 70, 200));
    score.raycastTarget = false;
    engine::ui::MakeText(score.transform(), "Caption",
                         UiRect::Anchored({0, 0.5f}, {16, 0}, {100, 50}), "Meals", 22, kCream);
    game.PlayerResultLabel =
        &engine::ui::MakeText(score.transform(), "PlayerResultLabel",
                              UiRect::Anchored({1, 0.5f}, {-16, 0}, {90, 56}), "0", 40, kGold);
    // Spans 0 to TimeOfBonusGame, so its value reads directly as seconds; the time must be set
    // before this point.
    auto& slider = engine::ui::MakeSlider(
        panel, "TimeSlider", UiRect::Centered({0, 275}, {440, 26}), 0, game.TimeOfBonusGame, 0);
    // The bar only displays the time, and the player can't drag it.
    slider.interactable = false;
    game.TimeSlider = &slider;

    auto& head = BuildHead(panel);
    game.headControll = &head;
    head.Tap = &Hint(panel, "Tap", {95, -215});
    head.Tap2 = &Hint(panel, "Tap2", {-95, -215});

    // Made after the head, so meals draw over the face as they reach the mouth.
    auto& foodRect = engine::ui::MakeRect(panel, "Food", UiRect::Fill());
    auto& food = foodRect.gameObject().AddComponent<BonusGameFoodController>();
    food.Spawns = SpawnPoints();
    food.mealTemplate = MakeMeal;
    for (const auto& f : Foods()) food.Sprites.push_back(f.sprite);
    food.Mouth = head.transform().Find("Mouth");
    game.bonusGameFoodController = &food;

    auto& start = engine::ui::MakeButton(
        panel, "StartButton", UiRect::Centered({0, -340}, {260, 80}), "Start", "button", 34);
    start.onClick.Add(&game, &BonusGameController::StartBonusGame);
    game.StartButton = &start;

    // Hangs on the canvas and not on GameCanvas, so hiding the game panel leaves it visible.
    // Coming last, it covers everything else.
    BuildWinPanel(canvas, game);
}

}  // namespace

void RegisterBonusGameScene() {
    engine::SceneManager::Register(std::string(BonusGameSceneName), BuildScreen);
}
