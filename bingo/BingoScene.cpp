/*
 * Builds the whole bingo screen in code and registers that builder with the scene manager. Small
 * factory functions make a cell, card, band, ball or splash; controllers store them as templates,
 * so the holder can make bands, a band its cards and a card its cells after the builder has
 * returned. The builder creates pictures and labels first, passes their addresses to the
 * components that drive them, and adds the lobby and dialogs near the end. Sibling order on the
 * canvas decides what draws on top, so the order of the calls matters.
 */
#include "bingo/BingoScene.hpp"

#include <memory>
#include <string>
#include <vector>

#include "app/AppHooks.hpp"
#include "app/JSonWorker.hpp"
#include "app/Palette.hpp"
#include "bingo/BallController.hpp"
#include "bingo/BingoApi.hpp"
#include "bingo/BingoCard.hpp"
#include "bingo/BingoHooks.hpp"
#include "bingo/BingoLobby.hpp"
#include "bingo/CardColumnController.hpp"
#include "bingo/CardController.hpp"
#include "bingo/CardHolderController.hpp"
#include "bingo/CardNumber.hpp"
#include "bingo/Controller.hpp"
#include "bingo/Events.hpp"
#include "bingo/GameFieldGenerator.hpp"
#include "bingo/ManController.hpp"
#include "bingo/NumbeGenerator.hpp"
#include "bingo/NumbersView.hpp"
#include "bingo/Pan_SplashController.hpp"
#include "bingo/QuitMessage.hpp"
#include "bingo/ScreenRandom.hpp"
#include "bingo/View.hpp"
#include "bingo/WithStompSocket.hpp"
#include "engine/anim/Animation.hpp"
#include "engine/anim/AnimationClip.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/ui/Camera.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/UiObjects.hpp"
#ifdef BINGO_HAS_PICTURE_MAP
#include "engine/render/PictureMap.hpp"
#endif
#if defined(BINGO_HAS_REWARDS) && __has_include("rewards/ResultMessageController.hpp")
#include "rewards/ResultMessageController.hpp"
#define BINGO_RESULT_WINDOW 1
#endif

namespace Bingo {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Transform;
using engine::Vec2;
using engine::ui::UiRect;
using namespace app::palette;

const Color Felt = Color::Rgb(36, 28, 70);
const Color CellColour = Color::Rgb(252, 248, 238);
const Color CrossColour = Color::Rgb(220, 40, 60, 220);
// The five column colours, B I N G O.
const std::vector<Color>& ColumnColours() {
    static const std::vector<Color> colours{Color::Rgb(60, 120, 230), Color::Rgb(225, 60, 60),
                                            Color::Rgb(235, 235, 235), Color::Rgb(60, 180, 90),
                                            Color::Rgb(245, 190, 40)};
    return colours;
}
// Two looks per column: the ball names, which the colour calls carry too.
const char* const kBallNames[10] = {"BlueBall",   "BlueShinyBall",  "RedBall",   "RedShinyBall",
                                    "WhiteBall",  "WhiteShinyBall", "GreenBall", "GreenShinyBall",
                                    "YellowBall", "YellowShinyBall"};

// The collider radius is taken from half of x, so x and y have to stay equal for the drawn disc to
// match the circle that collides.
constexpr Vec2 kBallSize{60, 60};
// The card is laid out on a 1000 by 1000 face. Five cells with four gaps take 5 * 170 + 4 * 10 =
// 890 units, and the 110 of the header brings the height to exactly 1000, so changing one of these
// three values means changing the others.
constexpr float kDesignCell = 170;
constexpr float kDesignSpacing = 10;
constexpr float kDesignHeader = 110;
// The cook, hands and pan positions are offsets from the centre of the canvas; the rail below also
// takes its left end from the x of the hands.
constexpr Vec2 kCookAt{-200, 190};
constexpr Vec2 kHandsAt{-125, 150};
constexpr Vec2 kPanAt{205, 200};
constexpr float kChuteY = 95;
constexpr float kChuteStartX = -20;
constexpr float kChuteEndX = 170;
// The end wall has a layer of its own so that collisions with it can be switched off for pushed
// balls alone.
constexpr int kWallLayer = 8;

void RegisterPictures() {
#ifdef BINGO_HAS_PICTURE_MAP
    using engine::PictureMap;
    // The pictures are registered together, so one mapped name stands for the whole set, and
    // opening the scene again does not register them twice.
    if (PictureMap::IsMapped("bg_cell")) return;
    using Shape = PictureMap::Shape;
    using Kind = PictureMap::ShapeKind;
    PictureMap::Register("bg_panel", Shape{.kind = Kind::RoundedPanel, .cornerRadius = 20});
    PictureMap::Register("bg_cell", Shape{.kind = Kind::RoundedPanel, .cornerRadius = 6});
    PictureMap::Register("bg_stroke", Shape{.kind = Kind::Bar});
    PictureMap::Register("bg_ball", Shape{.kind = Kind::Circle});
    PictureMap::Register("bg_splash", Shape{.kind = Kind::Circle});
    PictureMap::Register("bg_chute", Shape{.kind = Kind::Bar});
    PictureMap::Register("bg_cook", PictureMap::Emoji{"😋"});
    PictureMap::Register("bg_pan", PictureMap::Emoji{"🍳"});
    PictureMap::Register("bg_party", PictureMap::Emoji{"🎉"});
#endif
}

// Gives a rectangle covering a fraction of its parent. With a zero sizeDelta the size comes from
// the anchors alone, so it follows the parent when that is resized: {0, 0.89} to {1, 1} is the top
// 11 percent.
UiRect Share(Vec2 low, Vec2 high) {
    UiRect rect;
    rect.anchorMin = low;
    rect.anchorMax = high;
    rect.sizeDelta = {0, 0};
    return rect;
}

// ---------------------------------------------------------------- cards

GameObject& MakeCell(Transform* parent) {
    // Makes one card square at design size: the back image carries the button, with the number and
    // a hidden cross on top. The grid that receives the cell sets its real size, which is why the
    // label is anchored by fractions.
    auto& back = engine::ui::MakeImage(
        *parent, "Cell", UiRect::Centered({}, {kDesignCell, kDesignCell}), "bg_cell", CellColour);
    GameObject& object = back.gameObject();
    auto& button = object.AddComponent<engine::Button>();
    auto& number = engine::ui::MakeText(object.transform(), "Number",
                                        Share({0.05f, 0.05f}, {0.95f, 0.95f}), {}, 60, kInk);
    number.bestFit = true;
    number.wrap = false;
    auto& cross = engine::ui::MakeRect(object.transform(), "Cross", UiRect::Fill());
    auto stroke = [&](const char* name, float degrees) -> RectTransform& {
        // The bar is one cell wide and 14 thick and turns about its centre, so the two calls at 45
        // and -45 degrees form an X. At 170 long, a stroke covers about 120 units across and 120
        // up, staying clear of the corners.
        auto& bar = engine::ui::MakePicture(cross, name, UiRect::Centered({}, {kDesignCell, 14}),
                                            "bg_stroke", CrossColour);
        bar.transform().SetLocalRotation(degrees);
        return static_cast<RectTransform&>(bar.transform());
    };
    auto& left = stroke("Left", 45);
    auto& right = stroke("Right", -45);
    // A cell starts uncrossed; the cross is a separate object so that it can be switched on as a
    // whole.
    cross.gameObject().SetActive(false);

    auto& cell = object.AddComponent<CardNumber>();
    cell.numberLabel = &number;
    cell.button = &button;
    cell.crossOutImage = &cross.gameObject();
    cell.leftPartCross = &left;
    cell.rightPartCross = &right;
    auto& pop = object.AddComponent<engine::Animation>();
    auto clip = std::make_shared<engine::AnimationClip>("CrossOut", engine::WrapMode::Once);
    // The curve finds its target by the child name, so "Cross" must match the object made above.
    // The cross shrinks from 1.4 times its size to its normal size in a quarter of a second.
    clip->SetCurve("Cross", "localScale", engine::AnimationCurve::EaseInOut(0, 1.4f, 0.25f, 1));
    pop.AddClip(clip, "CrossOut");
    pop.clip = clip;
    // Without this the pop could play as soon as the cell appears, before anything has been
    // crossed out.
    pop.playAutomatically = false;
    cell.crossOutAnimation = &pop;
    return object;
}

GameObject& MakeFogging(Transform* parent) {
    auto& fog = engine::ui::MakeImage(*parent, "Fogging", UiRect::Fill(), "bg_cell",
                                      Color::Rgb(255, 255, 255, 110));
    // The fog covers the whole parent, so it must not catch pointer events, or the cell buttons
    // beneath it would stop responding.
    fog.raycastTarget = false;
    return fog.gameObject();
}

GameObject& MakeCard(Transform* parent) {
    // Makes an empty card face with its header letters and grid. The cells are not made here: the
    // card controller receives MakeCell as its template and the grid as the place to put them.
    auto& face = engine::ui::MakeImage(*parent, "Card", UiRect::Centered({}, {1000, 1000}),
                                       "bg_panel", Color::Rgb(90, 60, 170));
    face.raycastTarget = false;
    GameObject& object = face.gameObject();
    auto& header = engine::ui::MakeRect(object.transform(), "Header", Share({0, 0.89f}, {1, 1}));
    for (int k = 0; k < GameFieldGenerator::kColumns; ++k) {
        // The letters share the middle 80 percent of the header in steps of 0.16: the first spans
        // 0.10 to 0.26 and the fifth 0.74 to 0.90. The same index picks the colour, so the colour
        // list needs an entry for each column.
        float low = 0.1f + 0.16f * static_cast<float>(k);
        auto& letter = engine::ui::MakeText(
            header, "Letter" + GameFieldGenerator::GetRowType(k), Share({low, 0}, {low + 0.16f, 1}),
            GameFieldGenerator::GetRowType(k), 60, ColumnColours()[k]);
        letter.bestFit = true;
    }
    auto& gridRect = engine::ui::MakeRect(object.transform(), "Grid", UiRect::Fill());
    auto& grid = gridRect.gameObject().AddComponent<engine::GridLayoutGroup>();
    grid.cellSize = {kDesignCell, kDesignCell};
    grid.spacing = {kDesignSpacing, kDesignSpacing};
    // Keeps the first row of cells below the header, which takes the top 11 percent of the
    // 1000-unit face, the same 110 units.
    grid.padding.top = kDesignHeader;
    grid.padding.right = 0;
    grid.childAlignment = engine::TextAnchor::UpperCenter;
    // The grid starts a new row after a fixed number of children, so the order in which cells are
    // added decides where they land.
    grid.constraint = engine::GridConstraint::FixedColumnCount;
    grid.constraintCount = GameFieldGenerator::kColumns;

    // Created after the grid, so it draws over the cells. It stays inactive here and serves the
    // marker component as the object for its bingo animation.
    auto& party = engine::ui::MakePicture(object.transform(), "BingoAnimation",
                                          Share({0.2f, 0.2f}, {0.8f, 0.8f}), "bg_party");
    party.gameObject().SetActive(false);

    auto& card = object.AddComponent<CardController>();
    card.Grid = &grid;
    card.cellTemplate = MakeCell;
    auto& marker = object.AddComponent<BingoCard>();
    marker.foggingTemplate = MakeFogging;
    marker.bingoAnimationObjectTemplate = &party.gameObject();
    // The controller and the marker sit on the same object, and this link lets the controller
    // reach the marker directly.
    card._bingoCard = &marker;
    return object;
}

GameObject& MakeBand(Transform* parent) {
    // A band is a container for cards with no picture of its own. It follows the same pattern as
    // the card: the grid arranges the children, and the controller holds MakeCard as the factory
    // for them.
    auto& rect = engine::ui::MakeRect(*parent, "Band", UiRect::Centered({}, {540, 260}));
    auto& grid = rect.gameObject().AddComponent<engine::GridLayoutGroup>();
    grid.padding = {6, 6, 4, 4};
    grid.spacing = {8, 0};
    grid.childAlignment = engine::TextAnchor::MiddleCenter;
    auto& band = rect.gameObject().AddComponent<CardColumnController>();
    band.Grid = &grid;
    band.cardTemplate = MakeCard;
    return rect.gameObject();
}

// ---------------------------------------------------------------- balls

engine::Prefab BallLook(int look) {
    // Returns a factory for one of the ten looks. The look is captured by value, so the factory
    // can be stored and called later. Half the look is the column and the remainder tells plain
    // from shiny: look 5 gives column 2 and remainder 1, the white ball with a highlight.
    return [look](Transform* parent) -> GameObject& {
        const Color colour = ColumnColours()[look / 2];
        auto& disc = engine::ui::MakeImage(*parent, kBallNames[look],
                                           UiRect::Centered({}, kBallSize), "bg_ball", colour);
        // Balls pass over other parts of the screen, so the disc leaves pointer events to whatever
        // lies under it.
        disc.raycastTarget = false;
        GameObject& object = disc.gameObject();
        if (look % 2 == 1)
            engine::ui::MakePicture(object.transform(), "Shine",
                                    Share({0.2f, 0.55f}, {0.45f, 0.8f}), "bg_ball",
                                    Color::Rgb(255, 255, 255, 170));
        auto& face = engine::ui::MakePicture(object.transform(), "Face",
                                             Share({0.22f, 0.22f}, {0.78f, 0.78f}), "bg_ball",
                                             Color::White());
        auto& number =
            engine::ui::MakeText(face.transform(), "Number", UiRect::Fill(), {}, 22, kInk);
        number.wrap = false;
        auto& body = object.AddComponent<engine::Rigidbody2D>();
        // Gravity is off, so a ball does not fall off the chute line by itself; the rail is a
        // picture without a collider and would not stop it.
        body.SetGravityScale(0);
        body.SetAngularDrag(2);
        auto& circle = object.AddComponent<engine::CircleCollider2D>();
        circle.SetRadius(kBallSize.x / 2);
        // Without friction, balls that touch do not drag on each other, and half the bounce lets
        // them settle against the end wall instead of rebounding at full speed.
        circle.SetMaterial({.friction = 0, .bounciness = 0.5f});
        auto& ball = object.AddComponent<BallController>();
        ball.rigid = &body;
        ball.collider2d = &circle;
        ball.numberLabel = &number;
        ball.rect = static_cast<RectTransform*>(&object.transform());
        auto& clips = object.AddComponent<engine::Animation>();
        // Runs on unscaled time, so the flight goes on even when the game's time scale is zero. No
        // clip is added here.
        clips.unscaledTime = true;
        clips.playAutomatically = false;
        ball.ToPanAnimation = &clips;
        // Comes after the body and collider fields have been set, and leaves a new ball outside
        // the simulation while it is in the cook's hands.
        ball.SetPhysics(false);
        return object;
    };
}

std::shared_ptr<engine::AnimationClip> CookClip(const char* name, float length,
                                                std::vector<std::pair<float, const char*>> events) {
    // Builds a one-shot clip that swells the cook to 1.12 times his size at half time and back,
    // with method calls at given moments. For the 0.6 s drop the peak is at 0.3 s. The explicit
    // length at the end keeps the clip at the requested duration whatever its events are.
    auto clip = std::make_shared<engine::AnimationClip>(name, engine::WrapMode::Once);
    clip->SetCurve("", "localScale",
                   engine::AnimationCurve::Smooth({{0, 1}, {length / 2, 1.12f}, {length, 1}}));
    for (auto [time, method] : events) clip->AddEvent(time, method);
    clip->SetLength(length);
    return clip;
}

ManController& BuildCook(Transform& canvas, Transform& chuteBalls, Transform& spawn,
                         RectTransform& pan) {
    // Builds the cook, his animator and the ten balls he can hold. The chute's ball container, the
    // start point and the pan must already exist, because each ball keeps pointers to them.
    auto& cookImage =
        engine::ui::MakePicture(canvas, "Cook", UiRect::Centered(kCookAt, {130, 130}), "bg_cook");
    GameObject& cook = cookImage.gameObject();
    auto& animator = cook.AddComponent<engine::Animator>();
    animator.AddTrigger("Drop");
    animator.AddTrigger("In");
    animator.AddTrigger("Out");
    animator.AddState("Idle", 1.f, true);
    // The event names are plain strings, so renaming a handler without changing the name here goes
    // unnoticed at compile time. The ball is released at 0.5 s, just before the clip ends at 0.6
    // s.
    animator.AddState("Drop", CookClip("Drop", 0.6f, {{0.5f, "BallDrop"}}));
    animator.AddState("Hold", 1.f, true);
    animator.AddState("In", CookClip("In", 0.5f, {{0.2f, "DisableBall"}, {0.3f, "AddCalories"}}));
    animator.AddState("Out", CookClip("Out", 0.5f, {{0.3f, "CreateClone"}}));
    using Mode = engine::AnimatorConditionMode;
    // The states form a loop: Idle, Drop, Hold, then In or Out, and back to Idle. Drop leads on
    // only from Idle, so a ball in hand has to be settled by In or Out before the next one can be
    // shown.
    animator.AddTransition("Idle", "Drop", {{Mode::If, "Drop"}});
    // With no condition and an exit time of 1, the move waits for the whole clip, so the events
    // inside it have their turn before the state changes.
    animator.AddTransition("Drop", "Hold", {}, true, 1.f);
    animator.AddTransition("Hold", "In", {{Mode::If, "In"}});
    animator.AddTransition("Hold", "Out", {{Mode::If, "Out"}});
    animator.AddTransition("In", "Idle", {}, true, 1.f);
    animator.AddTransition("Out", "Idle", {}, true, 1.f);

    auto& man = cook.AddComponent<ManController>();
    man.Animations = &animator;
    man.NumberSound = &cook.AddComponent<engine::AudioSource>();
    auto& hands = engine::ui::MakeRect(canvas, "Hands", UiRect::Centered(kHandsAt, {0, 0}));
    // The look index ties the arrays together: ball, colour call and ball name at the same index
    // belong to one look, so the three have to keep the same order.
    for (int look = 0; look < 10; ++look) {
        auto& holder = engine::ui::MakeRect(hands, std::string("Holder") + kBallNames[look],
                                            UiRect::Centered({}, {0, 0}));
        auto& object = engine::Instantiate(BallLook(look), &holder);
        auto* ball = object.GetComponent<BallController>();
        // The ball carries the factory for its own look, so another ball with the same appearance
        // can be built from it.
        ball->look = BallLook(look);
        ball->BallHolder = &chuteBalls;
        ball->spawnPoint = &spawn;
        ball->PanRect = &pan;
        // The two keys start and end at zero with slopes 2 and -2, which gives the arc 2t(1 - t):
        // it rises to 0.5 at half time and returns to zero.
        ball->BehaviourCurveY = engine::AnimationCurve({{0, 0, 0, 2}, {1, 0, -2, 0}});
        man.Balls[look] = ball;
        man.ColorCalls.push_back(engine::AudioClips::Get(kBallNames[look]));
        // The holder is switched off rather than the ball, so showing a look means activating its
        // holder.
        holder.gameObject().SetActive(false);
    }
    // Calls are stored in number order from the lowest, so the call for number n sits at index n -
    // kLowestNumber; number 1 is at index 0.
    for (int n = kLowestNumber; n <= kHighestNumber; ++n)
        man.NumberCalls.push_back(engine::AudioClips::Get("Number" + std::to_string(n)));
    return man;
}

GameObject& MakeSplash(Transform* parent) {
    // Makes one splash of five drops. It is handed to the round as a template, so a call gives a
    // fresh object under the parent passed in.
    auto& rect = engine::ui::MakeRect(*parent, "Splash", UiRect::Centered({0, 30}, {120, 120}));
    auto& splash = rect.gameObject().AddComponent<Pan_SplashController>();
    const Vec2 drops[] = {{-30, 10}, {25, 20}, {0, -20}, {-10, 35}, {35, -10}};
    int k = 0;
    for (Vec2 at : drops) {
        // Drops get smaller in list order: 26, 23, 20, 17 and 14 units. The size is worked out
        // before the name below advances k.
        float size = 26.f - 3.f * static_cast<float>(k);
        splash.Images.push_back(&engine::ui::MakePicture(
            rect, "Drop" + std::to_string(k++), UiRect::Centered(at, {size, size}), "bg_splash"));
    }
    auto& animation = rect.gameObject().AddComponent<engine::Animation>();
    auto clip = std::make_shared<engine::AnimationClip>("Splash", engine::WrapMode::Once);
    clip->SetCurve("", "localScale", engine::AnimationCurve::EaseInOut(0, 0.3f, 0.4f, 1.2f));
    // The event at time zero runs the controller's method at the very start of the growth. It is
    // bound by name, like the cook's events.
    clip->AddEvent(0, "ShowImages");
    animation.clip = clip;
    animation.AddClip(clip, "Splash");
    animation.unscaledTime = true;
    // The splash is returned inactive, so whoever creates one has to activate it before it can be
    // seen.
    rect.gameObject().SetActive(false);
    return rect.gameObject();
}

// ---------------------------------------------------------------- panels

engine::Button& MakeButton(Transform& parent, std::string name, Vec2 at, Vec2 size,
                           std::string text, int font = 24) {
    return engine::ui::MakeButton(parent, std::move(name), UiRect::Centered(at, size),
                                  std::move(text), "button", font);
}

QuitMessage& BuildQuitDialog(Transform& canvas) {
    // Builds the dialog for leaving a game. The component sits on the same panel it shows and
    // hides, so while the dialog is closed its own object is inactive and it has to be opened from
    // outside; the round receives the returned reference for that.
    auto& dim = engine::ui::MakePanel(canvas, "QuitMessage", UiRect::Fill(), {}, kDim);
    auto& box = engine::ui::MakePanel(dim.transform(), "Box", UiRect::Centered({}, {420, 360}),
                                      "bg_panel", kCream);
    engine::ui::MakeText(box.transform(), "Text", UiRect::Anchored({0.5f, 1}, {0, -30}, {380, 60}),
                         "Leave this game?", 30, kInk);
    auto& quit = dim.gameObject().AddComponent<QuitMessage>();
    quit.MessageHolder = &dim.gameObject();
    quit.Message = &box.gameObject();
    quit.CloseButton = &MakeButton(box.transform(), "Continue", {0, 40}, {300, 64}, "Continue");
    quit.RestartButton = &MakeButton(box.transform(), "Restart", {0, -40}, {300, 64}, "Restart");
    quit.MoveToMainMenuButton =
        &MakeButton(box.transform(), "MainMenu", {0, -120}, {300, 64}, "Main menu");
    // Hidden only after the references have been filled in, so the first opening finds the dialog
    // complete.
    dim.gameObject().SetActive(false);
    return quit;
}

// The result window of the award presentation, reached by the round through
// BingoHooks. Without that folder the hooks stay empty and no window opens.
void BuildResultWindow([[maybe_unused]] Transform& canvas) {
#ifdef BINGO_RESULT_WINDOW
    // Builds the window with its texts and two button sets, then exposes it through two global
    // hooks, so the round needs no knowledge of the window's type.
    auto& dim = engine::ui::MakePanel(canvas, "ResultWindow", UiRect::Fill(), {}, kDim);
    auto& box = engine::ui::MakePanel(dim.transform(), "Box", UiRect::Centered({}, {440, 420}),
                                      "bg_panel", kCream);
    Transform& b = box.transform();
    auto& window = dim.gameObject().AddComponent<ResultMessageController>();
    window.MessageHolder = &dim.gameObject();
    window.audioSource = &dim.gameObject().AddComponent<engine::AudioSource>();
    for (Vec2 at : {Vec2{-170, 160}, Vec2{170, 160}}) {
        auto& party =
            engine::ui::MakePicture(b, "Congrat", UiRect::Centered(at, {70, 70}), "bg_party");
        window.CongratBackGround.push_back(&party.gameObject());
    }
    window.MessageHeader =
        &engine::ui::MakeText(b, "Header", UiRect::Centered({0, 150}, {300, 50}), {}, 32, kInk);
    window.MessageText =
        &engine::ui::MakeText(b, "Text", UiRect::Centered({0, 90}, {380, 36}), {}, 24, kInk);
    engine::ui::MakeText(b, "CoinsCaption", UiRect::Centered({-90, 40}, {160, 36}), "Coins", 22,
                         kInk);
    window.MoneyText =
        &engine::ui::MakeText(b, "Money", UiRect::Centered({90, 40}, {160, 36}), {}, 26, kInk);
    engine::ui::MakeText(b, "CaloriesCaption", UiRect::Centered({-90, -5}, {160, 36}), "Calories",
                         22, kInk);
    window.CaloriesText =
        &engine::ui::MakeText(b, "Calories", UiRect::Centered({90, -5}, {160, 36}), {}, 26, kInk);
    // The single button and the pair sit in separate groups over the same area, so the window can
    // switch a whole set at once.
    auto& one = engine::ui::MakeRect(b, "OneButton", UiRect::Fill());
    window.SingleButton = &MakeButton(one, "Ok", {0, -130}, {240, 70}, "Ok", 30);
    auto& two = engine::ui::MakeRect(b, "TwoButtons", UiRect::Fill());
    window.YesButton = &MakeButton(two, "NewGame", {-105, -130}, {190, 70}, "New game", 24);
    window.NoButton = &MakeButton(two, "Continue", {105, -130}, {190, 70}, "Continue", 24);
    window.oneButtonGroup = &one.gameObject();
    window.twoButtonGroup = &two.gameObject();
    dim.gameObject().SetActive(false);

    // The hooks are global and can outlive this screen. They hold a checked reference instead of a
    // raw pointer, so a call made after the window is gone does nothing.
    engine::Ref<ResultMessageController> link(&window);
    BingoHooks::ShowResult = [link](bool type, const std::string& header, int money, int calories,
                                    std::function<void()> yes, std::function<void()> no) {
        // The hook takes plain numbers and the window takes text, so the conversion happens here;
        // the callbacks are passed on by move because the hook owns its copies.
        if (auto* w = link.Get())
            w->ShowMessage(type, header, std::to_string(money), std::to_string(calories),
                           std::move(yes), std::move(no));
    };
    BingoHooks::ChangeCaloriesValue = [link](int calories) {
        if (auto* w = link.Get()) w->ChangeCaloriesValue(std::to_string(calories));
    };
#endif
}

void BuildBoard(Transform& canvas, NumbersView& board) {
    // Builds the called-numbers board: a row for each column letter, with the numbers of that
    // column running left to right.
    auto& panel = engine::ui::MakePanel(canvas, "Board", UiRect::Centered({0, 355}, {530, 120}),
                                        "bg_panel", Color::Rgb(20, 14, 44));
    board.numberHolder = &panel.transform();
    board.defaultColor = Color::Rgb(90, 84, 120);
    board.numberColors = ColumnColours();
    // Places the label for n by its column and its position inside that column. With 15 numbers to
    // a column, 17 is in column 1 at position 1, so x is -238 + 34 = -204 and y is 44 - 22 = 22.
    // The last position ends the row at x = 238, which keeps it centred.
    board.labelTemplate = [](Transform& parent, int n) -> engine::Text& {
        int column = GameFieldGenerator::ColumnOf(n);
        int k = (n - 1) % GameFieldGenerator::kColumnSpan;
        auto& label = engine::ui::MakeText(
            parent, "N" + std::to_string(n),
            UiRect::Centered(
                {-238.f + 34.f * static_cast<float>(k), 44.f - 22.f * static_cast<float>(column)},
                {34, 22}),
            std::to_string(n), 16, Color::White());
        label.raycastTarget = false;
        return label;
    };
    // Called last, once the holder, the colours and the label factory are in place.
    board.InitPanel();
}

// The app's and the channel's hooks; set again at each opening, since a
// restart of the app empties every hook.
void InstallHooks() {
    // An assignment replaces the handler that was there, so installing again does not stack up
    // calls.
    app::AppHooks::ClearAllBingoEvents = [] { Events::ClearAllEvents(); };
    WithStompSocket::InstallHooks();
}

// Runs when the scene is opened and builds everything under one root: logic components sit on the
// root and pictures on the canvas below it. Later parts take references to earlier ones, so moving
// a block can break the wiring as well as the drawing order.
void BuildScreen(engine::Scene&) {
    RegisterPictures();
    InstallHooks();
    ScreenRandom::SeedAtOpen();
    // A ball on the pushed layer passes through the end wall and anything on layer 0, so neither
    // can hold it back on its way off the chute.
    engine::Physics2D::IgnoreLayerCollision(BallController::kPushedLayer, kWallLayer);
    engine::Physics2D::IgnoreLayerCollision(BallController::kPushedLayer, 0);
    auto& root = GameObject::Create(std::string(SceneName));
    // An event system may already be running from elsewhere; a second one would compete for the
    // same input.
    if (!engine::EventSystem::current()) engine::ui::MakeEventSystem();
    engine::ui::MakeCamera("MainCamera");

    auto& canvasObject = GameObject::CreateWith<RectTransform>("BingoCanvas", &root.transform());
    auto& canvasComponent = canvasObject.AddComponent<engine::Canvas>();
    Transform& canvas = canvasObject.transform();
    engine::ui::MakePanel(canvas, "Background", UiRect::Fill(), {}, Felt);

    auto& audio = root.AddComponent<engine::AudioSource>();
    auto& bag = root.AddComponent<NumbeGenerator>();
    auto& api = root.AddComponent<BingoApi>();
    // The api and the lobby work on the same number bag, so what one takes from it the other sees.
    api.numbeGenerator = &bag;
    // The worker may be absent, for instance when the scene runs alone; the api then keeps its own
    // default address and timeout.
    if (app::JSonWorker::instance) {
        api.serverURL = app::JSonWorker::instance->serverURL;
        api.requestTimeOut = app::JSonWorker::instance->requestTimeOut;
    }

    auto& back = MakeButton(canvas, "BackButton", {-215, 445}, {100, 48}, "Back", 20);
    engine::ui::MakeText(canvas, "Title", UiRect::Centered({0, 445}, {200, 48}), "Bingo", 32,
                         kGold);
    // The balance and calories labels are given to both the round and the view below, so both can
    // write to the same text. The figures here are just the starting text.
    auto& balance = engine::ui::MakeText(canvas, "Balance", UiRect::Centered({200, 455}, {120, 28}),
                                         "1000", 20, kGold);
    auto& calories = engine::ui::MakeText(
        canvas, "Calories", UiRect::Centered({200, 427}, {120, 28}), "1000", 20, kCream);

    auto& board = root.AddComponent<NumbersView>();
    BuildBoard(canvas, board);

    // The pan and its splashes.
    auto& pan = static_cast<RectTransform&>(
        engine::ui::MakePicture(canvas, "Pan", UiRect::Centered(kPanAt, {120, 120}), "bg_pan")
            .transform());
    auto& panCalories = engine::ui::MakeText(
        canvas, "PanCalories", UiRect::Centered(kPanAt + Vec2{0, -72}, {140, 30}), "0", 24, kGold);

    // The chute: balls roll right and rest against its end wall.
    auto& chute = engine::ui::MakeRect(canvas, "Chute", UiRect::Centered({0, 0}, {0, 0}));
    // The rail reaches back under the cook's hands, where the chute's full row ends.
    constexpr float kRailStartX = kHandsAt.x;
    // The rail is centred between its two ends and made 30 longer than the distance: from -125 to
    // 170 it is 325 wide around x = 22.5, so it runs 15 past either end.
    engine::ui::MakePicture(chute, "Rail",
                            UiRect::Centered({(kRailStartX + kChuteEndX) / 2, kChuteY - 22},
                                             {kChuteEndX - kRailStartX + 30, 10}),
                            "bg_chute", Color::Rgb(150, 120, 90));
    // The wall spans x from 172 to 184, so a ball of radius 30 comes to rest with its centre at
    // about 142.
    auto& wall =
        engine::ui::MakePicture(chute, "End", UiRect::Centered({kChuteEndX + 8, kChuteY}, {12, 60}),
                                "bg_chute", Color::Rgb(150, 120, 90));
    wall.gameObject().SetLayer(kWallLayer);
    // The collider repeats the size of the picture and has to change with it. Without a rigid body
    // the wall stays fixed when balls hit it.
    wall.gameObject().AddComponent<engine::BoxCollider2D>().SetSize({12, 60});
    // The container has no offset or size, so positions inside it are the chute's own coordinates,
    // the same as those of the start point.
    auto& chuteBalls = engine::ui::MakeRect(chute, "Balls", UiRect::Centered({}, {0, 0}));
    auto& spawn =
        engine::ui::MakeRect(chute, "Start", UiRect::Centered({kChuteStartX, kChuteY}, {0, 0}));

    auto& man = BuildCook(canvas, chuteBalls, spawn, pan);
    auto& lines = engine::ui::MakeRect(canvas, "WinLines", UiRect::Fill());

    // The cards.
    auto& cards = engine::ui::MakeRect(canvas, "Cards", Share({0, 0.01f}, {1, 0.56f}));
    auto& cardsGrid = cards.gameObject().AddComponent<engine::GridLayoutGroup>();
    cardsGrid.constraint = engine::GridConstraint::FixedColumnCount;
    cardsGrid.constraintCount = 1;
    cardsGrid.childAlignment = engine::TextAnchor::MiddleCenter;
    auto& holder = cards.gameObject().AddComponent<CardHolderController>();
    holder._canvasTransform = &canvasComponent;
    holder._grid = &cardsGrid;
    holder._rect = &cards;
    // Starts the chain of templates: the holder makes bands, a band makes cards from MakeCard, and
    // a card makes cells from MakeCell.
    holder.bandTemplate = MakeBand;
    man.WinAnimateHolder = &lines;
    // The line layer was created before the cards, so it is moved to the end to draw over them.
    // The panels made after this still come out above it.
    lines.transform().SetAsLastSibling();

    // Panels over the game.
    auto& ballsLeft =
        engine::ui::MakePanel(canvas, "BallsLeft", UiRect::Centered({20, 250}, {200, 50}),
                              "bg_panel", Color::Rgb(20, 20, 20, 200));
    engine::ui::MakeText(ballsLeft.transform(), "Caption", UiRect::Centered({-30, 0}, {130, 40}),
                         "Balls left", 18, kCream);
    auto& ballsLeftLabel = engine::ui::MakeText(
        ballsLeft.transform(), "Count", UiRect::Centered({65, 0}, {60, 40}), "9", 26, kGold);
    ballsLeft.gameObject().SetActive(false);
    auto& timeLeft =
        engine::ui::MakePanel(canvas, "TimeLeft", UiRect::Centered({20, 250}, {200, 50}),
                              "bg_panel", Color::Rgb(20, 20, 20, 200));
    engine::ui::MakeText(timeLeft.transform(), "Caption", UiRect::Centered({-30, 0}, {130, 40}),
                         "Closing in", 18, kCream);
    auto& timeLeftLabel = engine::ui::MakeText(timeLeft.transform(), "Seconds",
                                               UiRect::Centered({65, 0}, {60, 40}), "", 26, kGold);
    timeLeft.gameObject().SetActive(false);

    // The round is added once the labels, pan and panels it points to exist. Its quit dialog is
    // the exception and is filled in after the lobby is built.
    auto& round = root.AddComponent<Controller>();
    round._audio = &audio;
    round.LevelCloseTime = 10;
    round.TimeLeftPanel = &timeLeft.gameObject();
    round.LevelCloseTimerLabel = &timeLeftLabel;
    round.pan_calories_label = &panCalories;
    round.PanTranform = &pan;
    round.splashTemplate = MakeSplash;
    round.BackButton = &back;
    round.balanceLabel = &balance;
    round.caloriesLabel = &calories;
    round.ballsLeftLabel = &ballsLeftLabel;
    // The lobby comes before the quit dialog and the result window, so those two draw over its
    // panels. During this call round.quitMessage has not been set yet.
    BuildLobby(root.transform(), canvas, round, api, bag);
    round.quitMessage = &BuildQuitDialog(canvas);
    BuildResultWindow(canvas);

    auto& view = root.AddComponent<View>();
    view.BalanceLabel = &balance;
    view.CaloriesLabel = &calories;
}

}  // namespace

// Call once at start-up, before the scene is loaded. The hooks are installed here too, so they
// already work before the first opening; the screen itself is built when the scene manager runs
// the builder.
void RegisterBingoScene() {
    InstallHooks();
    engine::SceneManager::Register(std::string(SceneName), BuildScreen);
}

}  // namespace Bingo
