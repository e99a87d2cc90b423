/*
 * Builds the slot machine screen in code and registers it as a scene. RegisterCasinoScene hands
 * BuildScreen to the scene manager; when run, it maps the pictures, creates the hub, server client
 * and symbol registry on one root, then lays out the canvas and connects each view to its widgets
 * through pointers. The order of building matters in places: a reel's spacer must come before its
 * cells, and several lists are matched by index. The machine, pay lines, win pictures, pay table
 * and free spin badge start hidden.
 */
#include "slots/SlotsScene.hpp"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/LeaveSceneButtons.hpp"
#include "app/Palette.hpp"
#include "engine/anim/Animation.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/Mask.hpp"
#include "engine/ui/UiObjects.hpp"
#include "slots/BonusGameSlider.hpp"
#include "slots/CombinationController.hpp"
#include "slots/ItemsAmountView.hpp"
#include "slots/LevelSystem.hpp"
#include "slots/Model.hpp"
#include "slots/SessionData.hpp"
#include "slots/Singleton.hpp"
#include "slots/SlotController.hpp"
#include "slots/SlotItemImageController.hpp"
#include "slots/SlotMachineAPI.hpp"
#include "slots/Starter.hpp"
#include "slots/View.hpp"
#include "slots/WinAnimationsController.hpp"
#include "ui/CustomUIButton.hpp"
#ifdef SLOTS_HAS_GYM
#include "gym/CharacterAnimController.hpp"
#include "gym/CharacterClips.hpp"
#include "gym/FatContoller.hpp"
#endif
#ifdef SLOTS_HAS_PICTURE_MAP
#include "engine/render/PictureMap.hpp"
#endif

namespace SlotMachine {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Transform;
using engine::Vec2;
using engine::ui::UiRect;
using namespace app::palette;

// The scene builder receives only the scene, so the offline choice waits here until BuildScreen
// copies it into the client.
bool offline = false;

// Machine geometry in reel units: one cell pitch is 186; the machine is drawn at kMachineScale.
constexpr float kReelWidth = 180;
// Reel centres are therefore 180 + 12 = 192 apart, and five reels with four gaps are 948 wide.
constexpr float kReelGap = 12;
// Three rows of 186 make 558. The fourth cell of a reel lies outside this height.
constexpr float kWindowHeight = 3 * SlotController::kPitch;
// Brings the 948 × 558 machine down to about 512 × 301 on the canvas.
constexpr float kMachineScale = 0.54f;
// The profit label in BuildLabels repeats this position as plain numbers, so moving the machine
// means moving both.
constexpr Vec2 kMachineAt{0, 118};
// One cell above the window and three in it. SlotController reads the answer's cells as 1 to 3, so
// fewer would leave it short.
constexpr int kCells = 4;

const Color kFelt = Color::Rgb(60, 24, 90);
const Color kReelFace = Color::Rgb(255, 250, 240);

// One rarity's pictures. The sprite name is the prefix plus the glyph's place counted from 1, so
// the third common glyph is sl_common_3.
struct Rarity {
    const char* prefix;
    std::vector<const char*> glyphs;
};

// The order common, uncommon, rare, epic, legendary must match the two arrays in BuildRegistry,
// which are joined to it by index.
const std::vector<Rarity>& Rarities() {
    static const std::vector<Rarity> rarities{
        {"sl_common_", {"🍎", "🍌", "🥕", "🥛", "🍞"}},
        {"sl_uncommon_", {"🥦"}},
        {"sl_rare_", {"🍔"}},
        {"sl_epic_", {"🍰"}},
        {"sl_legendary_", {"🍗"}},
    };
    return rarities;
}

std::vector<std::string> SpritesOf(const Rarity& rarity) {
    std::vector<std::string> sprites;
    // Entry 2 gets the name sl_common_3, so the symbol ITEM_COMMON_3, which SpriteOf turns into
    // entry 2, shows the picture with the same number.
    for (size_t i = 0; i < rarity.glyphs.size(); ++i)
        sprites.push_back(rarity.prefix + std::to_string(i + 1));
    return sprites;
}

void RegisterPictures() {
#ifdef SLOTS_HAS_PICTURE_MAP
    using engine::PictureMap;
    // The screen can be built many times, but the map needs filling once. This one name stands for
    // the whole set.
    if (PictureMap::IsMapped("sl_window")) return;
    using Shape = PictureMap::Shape;
    using Kind = PictureMap::ShapeKind;
    // Builds names by the same rule as SpritesOf; if the two differed, the cells would ask for
    // pictures that were not mapped.
    for (const Rarity& rarity : Rarities())
        for (size_t i = 0; i < rarity.glyphs.size(); ++i)
            PictureMap::Register(rarity.prefix + std::to_string(i + 1),
                                 PictureMap::Emoji{rarity.glyphs[i]});
    PictureMap::Register("sl_window", Shape{.kind = Kind::RoundedPanel, .cornerRadius = 18});
    PictureMap::Register("sl_panel", Shape{.kind = Kind::RoundedPanel, .cornerRadius = 24});
    PictureMap::Register("sl_bar", Shape{.kind = Kind::Bar});
    PictureMap::Register("sl_roll_on",
                         Shape{.kind = Kind::Button, .color = Color::Rgb(90, 200, 90)});
    PictureMap::Register("sl_roll_off",
                         Shape{.kind = Kind::Button, .color = Color::Rgb(150, 150, 150)});
    PictureMap::Register("sl_coin", PictureMap::Emoji{"🪙"});
    PictureMap::Register("sl_kcal", PictureMap::Emoji{"🔥"});
    // The numbers follow the order of the names in BuildWinAnimations: 0 is the big win, 3 the
    // bonus game, 4 the huge win.
    PictureMap::Register("sl_win_0", PictureMap::Emoji{"🎉"});
    PictureMap::Register("sl_win_1", PictureMap::Emoji{"🤩"});
    PictureMap::Register("sl_win_2", PictureMap::Emoji{"👍"});
    PictureMap::Register("sl_win_3", PictureMap::Emoji{"🎁"});
    PictureMap::Register("sl_win_4", PictureMap::Emoji{"🏆"});
#endif
}

// An animated copy of a symbol: the same picture, pulsing.
engine::Prefab AnimatedSymbol(std::string sprite) {
    // A prefab here is a function that builds the object under a given parent. The sprite name is
    // captured by copy, because the function is kept long after this call has returned.
    return [sprite](Transform* parent) -> GameObject& {
        auto& image =
            engine::ui::MakePicture(*parent, "Animated", UiRect::Centered({}, {170, 170}), sprite);
        auto clip = std::make_shared<engine::AnimationClip>("SymbolWin", engine::WrapMode::Loop);
        // Grows from 1 to 1.22 and back within 0.6 s; equal first and last values let the loop
        // repeat without a jump. At its largest the 170 wide picture is about 207, wider than the
        // 180 reel, which fits because the mask is off while the reel rests.
        clip->SetCurve("", "localScale",
                       engine::AnimationCurve::Smooth({{0, 1}, {0.3f, 1.22f}, {0.6f, 1}}));
        clip->SetLength(0.6f);
        // ItemController::Animate looks for this component on the copy when it replays the
        // animation.
        auto& player = image.gameObject().AddComponent<engine::Animation>();
        player.clip = clip;
        player.AddClip(clip, clip->name);
        return image.gameObject();
    };
}

SlotItemImageController& BuildRegistry(GameObject& root) {
    auto& registry = root.AddComponent<SlotItemImageController>();
    // These arrays of pointers let one loop fill the five pairs of lists. Both must keep the order
    // of Rarities().
    std::vector<std::string>* sprites[] = {&registry.CommonSprites, &registry.UncommonSprites,
                                           &registry.RareSprites, &registry.EpicSprites,
                                           &registry.LegendarySprites};
    std::vector<engine::Prefab>* items[] = {&registry.CommonItems, &registry.UncommonItems,
                                            &registry.RareItems, &registry.EpicItems,
                                            &registry.LegendaryItems};
    for (size_t r = 0; r < Rarities().size(); ++r) {
        *sprites[r] = SpritesOf(Rarities()[r]);
        // Adds one template for each sprite in the same order, so the lists stay equally long and
        // OnEnable can pair them entry by entry.
        for (const auto& sprite : *sprites[r]) items[r]->push_back(AnimatedSymbol(sprite));
    }
    return registry;
}

float ReelX(int reel) {
    // Reel 2 is the centre: reels 0 to 4 stand at -384, -192, 0, 192 and 384.
    return (static_cast<float>(reel) - 2) * (kReelWidth + kReelGap);
}
float RowY(int row) {
    // Rows count downwards while y grows upwards: rows 0, 1, 2 lie at 186, 0 and -186.
    return (1 - static_cast<float>(row)) * SlotController::kPitch;
}

SlotController& BuildReel(Transform& reels, int index) {
    // The window is fixed and carries the mask; the strip inside it holds the spacer and the
    // cells, and also the SlotController that Init uses to find them as its children.
    auto& window = engine::ui::MakeImage(
        reels, "Reel" + std::to_string(index + 1),
        UiRect::Centered({ReelX(index), 0}, {kReelWidth, kWindowHeight}), "sl_window", kReelFace);
    window.raycastTarget = false;
    auto& mask = window.gameObject().AddComponent<engine::Mask>();
    // A resting reel is unmasked. StartRoll turns the mask on and Stopping turns it off again.
    mask.SetEnabled(false);

    // The strip's top is one pitch above the window, so cell 0 waits out of sight.
    UiRect stripRect;
    // Anchored along the window's top edge across its full width, so a width of 0 in sizeDelta
    // means as wide as the window.
    stripRect.anchorMin = {0, 1};
    stripRect.anchorMax = {1, 1};
    stripRect.pivot = {0.5f, 1};
    stripRect.anchoredPosition = {0, SlotController::kPitch};
    // Four cells take 744 of the 930; the fifth pitch is room for the spacer as it grows.
    stripRect.sizeDelta = {0, SlotController::kPitch * (kCells + 1)};
    auto& strip = engine::ui::MakeRect(window.transform(), "Slot", stripRect);
    auto& layout = strip.gameObject().AddComponent<engine::VerticalLayoutGroup>();
    layout.childAlignment = engine::TextAnchor::UpperCenter;
    // Must be the first child: Init skips child 0, and the layout can push down only what follows
    // the spacer. Its height starts at 0, which is the resting offset.
    auto& spacer = engine::ui::MakeRect(strip, "Spacer", UiRect::Centered({}, {kReelWidth, 0}));
    for (int i = 0; i < kCells; ++i) {
        // Cells are made from top to bottom, and that order becomes the index in currentlyItems.
        // They have no picture until Init gives them one.
        auto& icon = engine::ui::MakePicture(
            strip, "Item" + std::to_string(i),
            UiRect::Centered({}, {kReelWidth - 10, SlotController::kPitch}), {});
        icon.preserveAspect = true;
        auto& cell = icon.gameObject().AddComponent<ItemController>();
        cell.Icon = &icon;
    }
    auto& reel = strip.gameObject().AddComponent<SlotController>();
    reel.FirstLayoutElement = &spacer;
    reel.mask = &mask;
    // Sets the reel's place in the stopping order, since Turning adds nextSlotStopDelay once for
    // each step of it.
    reel.index = index;
    return reel;
}

// A pay line: bars from the centre of each reel's cell to the next.
GameObject& BuildLine(Transform& lines, int index) {
    auto& line = engine::ui::MakeRect(lines, PayLineName(index), UiRect::Fill());
    const auto& rows = kPayLines[size_t(index)];
    Color color = Color::Rgb(255, 60 + (index * 37) % 180, 40 + (index * 71) % 200);
    // Stops one reel early because each bar needs a next reel: five reels give four bars.
    for (int reel = 0; reel + 1 < kReels; ++reel) {
        Vec2 from{ReelX(reel), RowY(rows[size_t(reel)])};
        Vec2 to{ReelX(reel + 1), RowY(rows[size_t(reel + 1)])};
        Vec2 delta{to.x - from.x, to.y - from.y};
        // Two cells in the same row are 192 apart; one row of difference gives the root of 192² +
        // 186², about 267.
        float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
        // The bar is centred between the two cells and made 14 longer, its own thickness, so that
        // neighbouring bars overlap at a bend and leave no notch.
        auto& bar = engine::ui::MakePicture(
            line, "Segment" + std::to_string(reel + 1),
            UiRect::Centered({(from.x + to.x) / 2, (from.y + to.y) / 2}, {length + 14, 14}),
            "sl_bar", color);
        // The rotation is given in degrees and atan2 returns radians. Going up one row turns the
        // bar by about 44 degrees, going down by -44.
        bar.transform().SetLocalRotation(std::atan2(delta.y, delta.x) * 180.f / 3.14159265f);
    }
    line.gameObject().SetActive(false);
    return line.gameObject();
}

// Builds the five win pictures as hidden children over one shared background and hands them to the
// controller.
WinAnimationsController& BuildWinAnimations(Transform& machine) {
    auto& holder = engine::ui::MakeRect(machine, "WinAnimations", UiRect::Fill());
    auto& wins = holder.gameObject().AddComponent<WinAnimationsController>();
    auto& background =
        engine::ui::MakePanel(holder, "Background", UiRect::Centered({}, {1000, 620}), "sl_panel",
                              Color::Rgb(20, 0, 40, 200));
    // A panel this large would otherwise take presses meant for the controls under it.
    background.raycastTarget = false;
    background.gameObject().SetActive(false);
    wins.background = &background.gameObject();
    // Object names, shown texts and sl_win_ pictures are joined by index, and Wins keeps the same
    // order, so a change of order has to be made in all of them.
    const char* names[] = {"BigWin", "SuperWin", "NiceWin", "BonusGame", "HugeWin (1)"};
    const char* texts[] = {"Big Win!", "Super Win!", "Nice Win!", "Bonus Game!", "Huge Win!"};
    for (int i = 0; i < 5; ++i) {
        auto& win = engine::ui::MakeRect(holder, names[i], UiRect::Centered({}, {900, 500}));
        engine::ui::MakePicture(win, "Icon", UiRect::Centered({0, 90}, {240, 240}),
                                "sl_win_" + std::to_string(i));
        engine::ui::MakeText(win, "Text", UiRect::Centered({0, -120}, {900, 120}), texts[i], 96,
                             kGold);
        win.gameObject().SetActive(false);
        wins.Wins.push_back(&win.gameObject());
    }
    wins.audio = &holder.gameObject().AddComponent<engine::AudioSource>();
    return wins;
}

// The hidden machine: reels, pay lines, win animations, the spin cycle.
GameObject& BuildMachine(Transform& canvas) {
    auto& machine = engine::ui::MakeRect(
        canvas, "SlotMachine",
        UiRect::Centered(kMachineAt, {5 * kReelWidth + 4 * kReelGap, kWindowHeight}));
    // Everything inside is laid out in reel units and scaled here once, so ReelX, RowY and
    // SlotController can work with the full pitch of 186.
    machine.SetLocalScale({kMachineScale, kMachineScale, 1});
    // Negative insets let the frame stand out 24 units beyond the reels on each side.
    auto& frame = engine::ui::MakePanel(machine, "Frame", UiRect::Fill(-24, -24, -24, -24),
                                        "sl_panel", Color::Rgb(230, 170, 40));
    frame.raycastTarget = false;
    auto& reels = engine::ui::MakeRect(machine, "Reels", UiRect::Fill());
    auto& model = machine.gameObject().AddComponent<Model>();
    // The reel's place in the list, its position on the screen and its stop delay all come from
    // the same k.
    for (int k = 0; k < kReels; ++k) model.slots.push_back(&BuildReel(reels, k));
    model.slotCount = kReels;

    auto& lines = engine::ui::MakeRect(machine, "Lines", UiRect::Fill());
    auto& combinations = lines.gameObject().AddComponent<CombinationController>();
    // Entry i of the names and entry i of the drawings both belong to kPayLines[i], so the two
    // lists must grow together.
    for (int i = 0; i < kPayLineCount; ++i) {
        combinations.name_array.push_back(PayLineName(i));
        combinations.lineDrawings.push_back(&BuildLine(lines, i));
    }
    model.combinationController = &combinations;
    BuildWinAnimations(machine);
    // Hidden only after it is complete. BuildScreen passes the returned object to Starter as
    // slotMachineRoot.
    machine.gameObject().SetActive(false);
    return machine.gameObject();
}

engine::Text& PayRow(Transform& box, ItemsAmountView& view, const char* name, float y,
                     std::vector<engine::Text*>& amounts, std::vector<engine::Text*>* spins,
                     int images) {
    // Adds one row of the pay table: its pictures, then three columns of labels. The labels are
    // appended to the caller's lists as x3, x4, x5, so entry 0 is always the amount for three. A
    // null `spins` leaves out the free spin labels.
    auto& row = engine::ui::MakeRect(box, name, UiRect::Anchored({0.5f, 1}, {0, y}, {460, 80}));
    for (int i = 0; i < images; ++i) {
        // Pictures stand 34 apart from 4 on; the fifth starts at 140 and ends at 174, clear of the
        // first column at 200.
        auto& image =
            engine::ui::MakePicture(row, "Image" + std::to_string(i + 1),
                                    UiRect::Anchored({0, 0.5f}, {4.f + 34.f * i, 0}, {34, 34}), {});
        // More than one picture marks the common row. A single one is told apart by the row's
        // name, and any name other than Rare or Epic goes to the legendary image.
        if (images > 1)
            view.CommonImage.push_back(&image);
        else if (std::string(name) == "Rare")
            view.RareImage = &image;
        else if (std::string(name) == "Epic")
            view.EpicImage = &image;
        else
            view.LegendaryImage = &image;
    }
    const char* counts[] = {"x3", "x4", "x5"};
    for (int slot = 0; slot < 3; ++slot) {
        // Columns start at 200, 290 and 380; the last one, 80 wide, ends exactly at the row's 460.
        float x = 200.f + 90.f * slot;
        engine::ui::MakeText(row, std::string("Count") + counts[slot],
                             UiRect::Anchored({0, 1}, {x, 0}, {80, 26}), counts[slot], 16, kInk);
        amounts.push_back(&engine::ui::MakeText(row, std::string("Amount") + counts[slot],
                                                UiRect::Anchored({0, 0.5f}, {x, -4}, {80, 30}), "-",
                                                22, kInk));
        if (spins)
            spins->push_back(&engine::ui::MakeText(row, std::string("Spins") + counts[slot],
                                                   UiRect::Anchored({0, 0}, {x, 0}, {80, 22}), "-",
                                                   14, Color::Rgb(40, 120, 200)));
    }
    // Not empty here, since the loop above has just added three labels.
    return *amounts.front();
}

void BuildPayTable(Transform& canvas) {
    // The dimmed layer covers the canvas and holds the box, so switching this one object shows or
    // hides the whole table.
    auto& dim = engine::ui::MakePanel(canvas, "PayTable", UiRect::Fill(), {}, kDim);
    auto& box = engine::ui::MakePanel(dim.transform(), "Box", UiRect::Centered({}, {500, 560}),
                                      "sl_panel", kCream);
    Transform& b = box.transform();
    engine::ui::MakeText(b, "Title", UiRect::Anchored({0.5f, 1}, {0, -16}, {400, 50}),
                         "Pay table (kcal)", 30, kInk);
    auto& view = box.gameObject().AddComponent<ItemsAmountView>();
    // Rows are 80 high and 90 apart. The last starts at -350 and ends at -430, where the note
    // begins.
    PayRow(b, view, "Common", -80, view.CommonAmountLabels, nullptr, 5);
    PayRow(b, view, "Rare", -170, view.RareAmountLabels, nullptr, 1);
    // The only row with a list for free spins, in keeping with the note below the table.
    PayRow(b, view, "Epic", -260, view.EpicAmountLabels, &view.EpicSpinsLabels, 1);
    PayRow(b, view, "Legendary", -350, view.LegendaryAmountLabels, nullptr, 1);
    engine::ui::MakeText(b, "Note", UiRect::Anchored({0.5f, 1}, {0, -430}, {460, 40}),
                         "🥦 blocks a line; epic lines give free spins", 16, kInk);
    auto& close = engine::ui::MakeButton(b, "CloseButton",
                                         UiRect::Anchored({0.5f, 0}, {0, 18}, {200, 56}), "Close");
    // The handlers copy this pointer, because they run long after the function's local references
    // have ended.
    GameObject* panel = &dim.gameObject();
    close.onClick.Add([panel] { panel->SetActive(false); });
    // Belongs to the canvas and not to the panel; inside the hidden panel it could never be
    // pressed.
    auto& show = engine::ui::MakeButton(
        canvas, "PayTableButton", UiRect::Centered({-200, 300}, {120, 44}), "Pays", "button", 20);
    show.onClick.Add([panel] { panel->SetActive(true); });
    dim.gameObject().SetActive(false);
}

BalanceView& BuildLabels(Transform& canvas) {
    auto& holder = engine::ui::MakeRect(canvas, "Balance", UiRect::Fill());
    auto& balance = holder.gameObject().AddComponent<BalanceView>();
    engine::ui::MakePicture(holder, "CoinIcon", UiRect::Centered({-230, 395}, {40, 40}), "sl_coin");
    balance.balanceLabel = &engine::ui::MakeText(
        holder, "Coins", UiRect::Centered({-140, 395}, {130, 44}), "0", 28, kGold);
    balance.balanceLabel->alignment = engine::TextAnchor::MiddleLeft;
    engine::ui::MakePicture(holder, "KcalIcon", UiRect::Centered({110, 395}, {40, 40}), "sl_kcal");
    balance.kcalLabel = &engine::ui::MakeText(
        holder, "Kcal", UiRect::Centered({200, 395}, {130, 44}), "0", 28, kCream);
    balance.kcalLabel->alignment = engine::TextAnchor::MiddleLeft;
    auto& animator = holder.gameObject().AddComponent<engine::Animator>();
    // The trigger plays Same for 0.3 s, after which the last transition, which has no condition,
    // leads back to Idle. The trigger has to be set again for each play.
    animator.AddTrigger("Same");
    animator.AddState("Idle", 1, true);
    animator.AddState("Same", 0.3f);
    animator.AddTransition("Idle", "Same", {{engine::AnimatorConditionMode::If, "Same"}});
    animator.AddTransition("Same", "Idle", {}, true, 1.0f);
    balance.BalanceAnimator = &animator;
    balance.lastWin = &engine::ui::MakeText(holder, "LastWin",
                                            UiRect::Centered({0, 300}, {160, 40}), "0", 24, kCream);
    balance.bigWin = &engine::ui::MakeText(holder, "BigWin",
                                           UiRect::Centered({175, 300}, {190, 40}), {}, 18, kGold);
    // A child of the canvas, not of the balance row, and centred on the machine so that the profit
    // appears over the reels.
    balance.profitLabel = &engine::ui::MakeText(
        canvas, "Profit", UiRect::Centered({0, 118}, {400, 120}), {}, 64, kGold);
    return balance;
}

BetView& BuildBet(Transform& canvas) {
    auto& row = engine::ui::MakeRect(canvas, "Bet", UiRect::Centered({110, -262}, {300, 70}));
    auto& group = row.gameObject().AddComponent<engine::CanvasGroup>();
    auto& bet = row.gameObject().AddComponent<BetView>();
    // One group spans the caption, the label and both buttons, so the view can treat the whole row
    // as one.
    bet.canvasGroup.push_back(&group);
    engine::ui::MakeText(row, "Caption", UiRect::Anchored({0.5f, 1}, {0, 26}, {200, 26}), "Bet", 18,
                         kGold);
    // The 5 is only a starting text; InitCasino sends the real bet through ChangeBetAction.
    bet._betLabel =
        &engine::ui::MakeText(row, "BetLabel", UiRect::Centered({}, {120, 60}), "5", 34, kCream);
    bet._lessButton = &engine::ui::MakeButton(
        row, "LessBttn", UiRect::Centered({-110, 0}, {70, 60}), "-", "button", 34);
    bet._moreButton = &engine::ui::MakeButton(row, "MoreBttn", UiRect::Centered({110, 0}, {70, 60}),
                                              "+", "button", 34);
    // Press and release drive the repeat: set here as the editor would wire it.
    for (bool up : {false, true}) {
        // Both buttons are wired by the same code: false lowers the bet through the minus button,
        // true raises it through the plus button.
        auto* button = up ? bet._moreButton : bet._lessButton;
        auto& relay = button->gameObject().AddComponent<Project::Utilities::CustomUIButton>();
        // `up` is copied because the loop variable ends with each pass. `bet` refers to the
        // component on the row that holds the buttons, so it remains valid after this function
        // returns.
        relay.onPointerDown.Add([&bet, up] { bet.ChangeBetClick(up); });
        relay.onPointerUp.Add([&bet] { bet.StopChangeBet(); });
    }
    return bet;
}

void BuildControls(Transform& canvas, View& view) {
    // Each helper builds its widgets and returns its view, so this function only has to store the
    // pointers that View works with.
    view.balanceView = &BuildLabels(canvas);
    view.betView = &BuildBet(canvas);
    view.audio = &view.gameObject().AddComponent<engine::AudioSource>();

    auto& roll = engine::ui::MakeButton(
        canvas, "RollBttn", UiRect::Centered({110, -380}, {240, 110}), "SPIN", "sl_roll_on", 40);
    auto& rollView = roll.gameObject().AddComponent<RollBttnView>();
    rollView.RollBttn = &roll;
    // The image on the button itself, so that a swap between sl_roll_on and sl_roll_off changes
    // the button's own face.
    rollView.RollBttnImage = roll.gameObject().GetComponent<Image>();
    rollView.Audio = &roll.gameObject().AddComponent<engine::AudioSource>();
    rollView.Audio->SetClip("SlotSpin");
    // The link goes both ways: the button view reaches the main view here, and the main view
    // reaches the button on the next line.
    rollView.view = &view;
    view.rollBttn = &rollView;

    auto& badge =
        engine::ui::MakePanel(canvas, "FreeSpins", UiRect::Centered({225, -320}, {90, 70}),
                              "sl_panel", Color::Rgb(40, 120, 220));
    badge.raycastTarget = false;
    view.FreeSpinsLabel =
        &engine::ui::MakeText(badge.transform(), "Caption",
                              UiRect::Anchored({0.5f, 1}, {0, -2}, {90, 22}), "Free", 16, kCream);
    view.FreeSpinsText = &engine::ui::MakeText(
        badge.transform(), "Count", UiRect::Anchored({0.5f, 0}, {0, 4}, {90, 40}), "0", 30, kCream);
    auto& animator = view.FreeSpinsText->gameObject().AddComponent<engine::Animator>();
    // The parameter shares its name with the resting state. It starts true, so the count is still;
    // setting it to false starts the 0.6 s pulse, which repeats until it is true again.
    animator.AddBool("Idle", true);
    animator.AddState("Idle", 1, true);
    animator.AddState("Pulse", 0.6f, true);
    animator.AddTransition("Idle", "Pulse", {{engine::AnimatorConditionMode::IfNot, "Idle"}});
    animator.AddTransition("Pulse", "Idle", {{engine::AnimatorConditionMode::If, "Idle"}});
    view.FreeSpinObject = &badge.gameObject();
    // Hidden at the start. FreeSpinObject is the whole badge, so showing it brings back both the
    // caption and the count.
    badge.gameObject().SetActive(false);
}

void BuildLevelBar(Transform& canvas) {
    auto& holder = engine::ui::MakeRect(canvas, "Level", UiRect::Centered({0, 348}, {500, 40}));
    auto& level = holder.gameObject().AddComponent<LevelSystem>();
    engine::ui::MakeText(holder, "Caption", UiRect::Anchored({0, 0.5f}, {0, 0}, {70, 36}), "Level",
                         18, kGold);
    level.LevelLabel = &engine::ui::MakeText(
        holder, "LevelLabel", UiRect::Anchored({0, 0.5f}, {70, 0}, {40, 36}), "1", 24, kCream);
    level.LevelSlider =
        &engine::ui::MakeSlider(holder, "LevelBar", UiRect::Anchored({1, 0.5f}, {0, 0}, {380, 22}));
    // The bar only displays progress, so the player cannot drag it.
    level.LevelSlider->interactable = false;
}

void BuildBonusBar(Transform& canvas) {
    auto& holder = engine::ui::MakeRect(canvas, "Bonus", UiRect::Centered({0, -82}, {500, 34}));
    engine::ui::MakeText(holder, "Caption", UiRect::Anchored({0, 0.5f}, {0, 0}, {110, 30}), "Bonus",
                         18, kGold);
    // Runs from 0 to 100 and starts at 0, a scale that values given to the bar have to fit.
    auto& slider = engine::ui::MakeSlider(
        holder, "BonusBar", UiRect::Anchored({1, 0.5f}, {0, 0}, {380, 20}), 0, 100, 0);
    slider.interactable = false;
    auto& bar = slider.gameObject().AddComponent<BonusGameSlider>();
    bar.slider = &slider;
}

void BuildScreen(engine::Scene&) {
    RegisterPictures();
    SessionData::Ensure();
    auto& root = GameObject::Create(std::string(SceneName));
    // Another scene may have left an event system in place, and a second one is not wanted.
    if (!engine::EventSystem::current()) engine::ui::MakeEventSystem();
    // The hub is added before the registry, which enters itself into the hub on enabling only if
    // the hub already exists.
    auto& hub = root.AddComponent<Singleton>();
    auto& api = root.AddComponent<SlotMachineAPI>();
    // Set before Starter gets the client, so neither the pay table request nor the first spin can
    // go to the server in offline mode.
    api.DontUseServer = offline;
    BuildRegistry(root);

    auto& canvasObject = GameObject::CreateWith<RectTransform>("CasinoCanvas", &root.transform());
    canvasObject.AddComponent<engine::Canvas>();
    Transform& canvas = canvasObject.transform();
    engine::ui::MakePanel(canvas, "Background", UiRect::Fill(), {}, kFelt);

    auto& back = engine::ui::MakeButton(
        canvas, "BackButton", UiRect::Centered({-215, 445}, {100, 48}), "Back", "button", 20);
    back.gameObject().AddComponent<app::BackToMainScreenBttn>();
    engine::ui::MakeText(canvas, "Title", UiRect::Centered({0, 445}, {260, 48}), "Slot machine", 30,
                         kGold);

    BuildLevelBar(canvas);
    GameObject& machine = BuildMachine(canvas);
    BuildBonusBar(canvas);
#ifdef SLOTS_HAS_GYM
    auto& character =
        CharacterClips::MakeCharacter(canvas, UiRect::Anchored({0, 0}, {20, 20}, {220, 420}));
    character.transform().SetLocalScale({0.8f, 0.8f, 1});
#endif
    // View sits on the canvas object itself, and must exist before BuildControls, which fills its
    // pointers.
    auto& view = canvasObject.AddComponent<View>();
    BuildControls(canvas, view);
    BuildPayTable(canvas);

    // Added last, when the machine, the hub and the client it points to have all been built.
    auto& starter = root.AddComponent<Starter>();
    starter.slotMachineRoot = &machine;
    starter.hub = &hub;
    starter.api = &api;
}

}  // namespace

void RegisterCasinoScene(bool dontUseServer) {
    // BuildScreen reads this each time it runs, so a later call with another value changes the
    // next screen and not one already open.
    offline = dontUseServer;
#ifdef SLOTS_HAS_GYM
    FatContoller::InstallHooks();
#endif
    engine::SceneManager::Register(std::string(SceneName), BuildScreen);
}

}  // namespace SlotMachine
