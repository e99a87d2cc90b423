/*
 * Builds the whole roulette screen in code and wires its parts together. RegisterRouletteScene
 * stores the offline choice and hands BuildScreen to the scene manager, which runs it to create
 * the objects. BuildScreen makes the hub and player first, then the table with its fields, the
 * chip buttons, the action buttons, the wheel and the two overlay panels. The Make functions that
 * take only a parent are templates: they are stored in components, which call them later to create
 * cells, chips, cursors, labels and balls. The order matters in places, since the wheel hooks into
 * the table's animator and the cells need the colours and template set beforehand.
 */
#include "roulette/RouletteScene.hpp"

#include <memory>
#include <string>
#include <vector>

#include "app/LeaveSceneButtons.hpp"
#include "app/OptionsController.hpp"
#include "app/Palette.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/UiObjects.hpp"
#include "roulette/BetTextController.hpp"
#include "roulette/DibController.hpp"
#include "roulette/RouletteApi.hpp"
#include "roulette/RouletteBet.hpp"
#include "roulette/RouletteCanvasController.hpp"
#include "roulette/RouletteController.hpp"
#include "roulette/RouletteEvents.hpp"
#include "roulette/RouletteItems.hpp"
#include "roulette/RoulettePaytableController.hpp"
#include "roulette/RoulettePlayer.hpp"
#include "roulette/RouletteSpin.hpp"
#ifdef ROULETTE_HAS_PICTURE_MAP
#include "engine/render/PictureMap.hpp"
#endif

namespace Roulette {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Transform;
using engine::Vec2;
using engine::ui::UiRect;
using namespace app::palette;

// Set by RegisterRouletteScene and read when BuildScreen runs, so a later registration changes the
// next screen built, not one already open.
bool offline = false;

const Color Felt = Color::Rgb(18, 92, 56);
const Color FieldLine = Color::Rgb(40, 130, 84);
const Color ZeroGreen = Color::Rgb(20, 150, 70);

// Table geometry, in canvas units from the canvas centre.
constexpr Vec2 kTableCentre{17, -56};
// Centred on kTableCentre, the panel spans x from -163 to 197 and y from -321 to 209. The fields
// below are placed by hand to stay inside that, so a change to a cell size or origin has to be
// checked against these edges.
constexpr Vec2 kTableSize{360, 530};
constexpr Vec2 kCell{70, 36};
// The three columns are centred at x -10, 60 and 130, and the twelve rows run from y 142 down to
// -254. The zero, column, dozen and outside fields derive their places from the same origin.
constexpr float kFirstColumnX = -10;
constexpr float kFirstRowY = 142;
constexpr Vec2 kChipSize{34, 34};
// Smaller than the chip's picture, so that a chip covers two cells only near their shared edge.
// Cells 0 and 1 meet at x 25: a chip centred at x 20 reaches from 11 to 29 and touches both, while
// one at x 10 reaches from 1 to 19 and touches the first alone.
constexpr Vec2 kChipCollider{18, 18};

// The remainder by 3 gives the column and the quotient gives the row, counted downwards. Index 0
// lands at (-10, 142) and index 35, in column 2 and row 11, at (130, -254).
Vec2 CellCentre(int index) {
    return {kFirstColumnX + kCell.x * (index % 3), kFirstRowY - kCell.y * (index / 3)};
}

// A position on the table panel from a canvas position.
Vec2 OnTable(Vec2 canvas) {
    // The panel's own centre is the origin for its centred children. Cell 0 at (-10, 142) on the
    // canvas becomes (-27, 198) on the panel.
    return canvas - kTableCentre;
}

// The default colour serves the 100 chip and would also be used for a new value that has no case
// of its own.
Color ChipColor(int amount) {
    switch (amount) {
        case 1:
            return Color::Rgb(235, 235, 235);
        case 5:
            return Color::Rgb(220, 60, 60);
        case 10:
            return Color::Rgb(60, 110, 220);
        case 50:
            return Color::Rgb(40, 170, 80);
        default:
            return Color::Rgb(30, 30, 30);
    }
}

// The numbers in wheel order: pocket p holds WheelOrder()[p].
const std::vector<int>& WheelOrder() {
    // The position in this list is the pocket's identity: the sprite names, the drawn sectors and
    // RouletteSpin's Positions all use it. Reordering the list moves them together, but a second
    // copy elsewhere would make the ball and the picture disagree. Being static, it can be handed
    // out by reference.
    static const std::vector<int> order{0,  32, 15, 19, 4,  21, 2,  25, 17, 34, 6, 27, 13,
                                        36, 11, 30, 8,  23, 10, 5,  24, 16, 33, 1, 20, 14,
                                        31, 9,  22, 18, 29, 7,  28, 12, 35, 3,  26};
    return order;
}

std::string PocketSprite(int pocket) {
    return "rl_pocket_" + std::to_string(pocket);
}

void RegisterPictures() {
#ifdef ROULETTE_HAS_PICTURE_MAP
    using engine::PictureMap;
    // The screen can be built more than once, so one mapped name stands for the whole set. A
    // picture added below has to come after this test with the others, or it would be registered
    // again on each build.
    if (PictureMap::IsMapped("rl_cell")) return;
    using Shape = PictureMap::Shape;
    using Kind = PictureMap::ShapeKind;
    PictureMap::Register("rl_cell", Shape{.kind = Kind::RoundedPanel, .cornerRadius = 4});
    PictureMap::Register("rl_panel", Shape{.kind = Kind::RoundedPanel, .cornerRadius = 20});
    PictureMap::Register("rl_ball", Shape{.kind = Kind::Circle});
    PictureMap::Register("rl_chip", Shape{.kind = Kind::Circle});
    const std::vector<int>& pockets = WheelOrder();
    // With 37 pockets a sector is about 9.73 degrees wide. Starting half a sector early centres
    // pocket p on p times that width, so pocket 0 spans about -4.86 to 4.86 and pocket 1 starts
    // where it ends.
    const float sweep = 360.f / static_cast<float>(pockets.size());
    for (size_t p = 0; p < pockets.size(); ++p) {
        PictureMap::Register(PocketSprite(static_cast<int>(p)),
                             Shape{.kind = Kind::WheelSector,
                                   .startDegrees = sweep * static_cast<float>(p) - sweep / 2,
                                   .sweepDegrees = sweep,
                                   .innerRadius = 0.55f,
                                   .label = std::to_string(pockets[p])});
    }
    PictureMap::Register("rl_tray", PictureMap::Emoji{"🧺"});
    PictureMap::Register("rl_arrow", PictureMap::Emoji{"🔼"});
#endif
}

engine::BoxCollider2D& Trigger(GameObject& object, Vec2 size) {
    auto& box = object.AddComponent<engine::BoxCollider2D>();
    box.SetSize(size);
    box.SetTrigger(true);
    return box;
}

// A bet field: a lit outline with a label and a layer-9 trigger of its size.
// Fields take the pointer so that a script can press and release on them.
template <class Field>
Field& MakeField(Transform& table, std::string name, Vec2 canvasCentre, Vec2 size, int index,
                 std::string text, Color color = FieldLine) {
    auto& image = engine::ui::MakePicture(
        table, std::move(name), UiRect::Centered(OnTable(canvasCentre), size), "rl_cell", color);
    image.raycastTarget = true;
    GameObject& object = image.gameObject();
    object.SetLayer(kBetFieldLayer);
    Trigger(object, size);
    // The red and black fields pass an empty text and get no label object; their colour alone
    // tells them apart.
    if (!text.empty()) {
        auto& label = engine::ui::MakeText(object.transform(), "Label", UiRect::Fill(),
                                           std::move(text), 16, kCream);
        // Keeps a label on one line and lets it shrink to fit, which matters for texts such as
        // "25-36" in a field only 48 wide.
        label.wrap = false;
        label.bestFit = true;
    }
    auto& field = object.AddComponent<Field>();
    field.index = index;
    return field;
}

// The number cell: the icon is the cell's colour, the light a white overlay.
GameObject& MakeCell(Transform* parent) {
    // The cell is made at its parent's centre and moved into the grid afterwards by
    // BuildTableFields. Its picture is 2 units smaller than kCell each way, which leaves thin gaps
    // between neighbours.
    auto& icon =
        engine::ui::MakePicture(*parent, "Item", UiRect::Centered({}, {kCell.x - 2, kCell.y - 2}),
                                "rl_cell", Color::Black());
    icon.raycastTarget = true;
    GameObject& cell = icon.gameObject();
    cell.SetLayer(kBetFieldLayer);
    // The trigger uses the full cell size, unlike the picture, so neighbouring triggers meet and a
    // chip dropped on the gap still touches a cell.
    Trigger(cell, kCell);
    // Alpha starts at 0, so the cell is unlit although the overlay is present and active.
    auto& light =
        engine::ui::MakePicture(cell.transform(), "Light", UiRect::Fill(), "rl_cell", {1, 1, 1, 0});
    auto& number =
        engine::ui::MakeText(cell.transform(), "Number", UiRect::Fill(), {}, 20, Color::White());
    auto& item = cell.AddComponent<ChosenItem>();
    item.Icon = &icon;
    item.Light = &light;
    item.numberLabel = &number;

    // Measured from the cell's centre, the street spans x 31 to 59 while the cell ends at 35, so
    // the two overlap by 4 units. On the third column that puts it outside the grid, at x 161 to
    // 189 on the canvas; on the first two it would lie over the next cell.
    auto& streetImage = engine::ui::MakePicture(
        cell.transform(), "Street", UiRect::Centered({kCell.x / 2 + 10, 0}, {28, kCell.y - 6}),
        "rl_cell", FieldLine);
    streetImage.raycastTarget = true;
    GameObject& street = streetImage.gameObject();
    street.SetLayer(kBetFieldLayer);
    Trigger(street, {28, kCell.y - 6});
    street.AddComponent<StreetController>();
    // Each cell is built with a street, and each one starts switched off, because the template
    // does not know which column its cell will take.
    street.SetActive(false);
    return cell;
}

GameObject& MakeChip(Transform* parent) {
    auto& image = engine::ui::MakeImage(*parent, "Bet", UiRect::Centered({}, kChipSize), "rl_chip");
    // The chip lets the pointer through, so the field beneath it can still be pressed.
    image.raycastTarget = false;
    GameObject& chip = image.gameObject();
    auto& box = Trigger(chip, kChipCollider);
    auto& bet = chip.AddComponent<RouletteBet>();
    bet.image = &image;
    bet.betCollider = &box;
    return chip;
}

GameObject& MakeCursor(Transform* parent) {
    auto& image = engine::ui::MakeImage(*parent, "Dib", UiRect::Centered({}, kChipSize), "rl_chip");
    image.raycastTarget = false;
    GameObject& cursor = image.gameObject();
    // The cursor has the same collider as a placed chip, so it touches the same fields from the
    // same spot. If the two sizes differed, the lit numbers could differ from the ones the chip
    // then covers.
    auto& box = Trigger(cursor, kChipCollider);
    auto& dib = cursor.AddComponent<DibController>();
    dib.image = &image;
    dib.collider = &box;
    // Chips come from the cursor through this template, so no chip object exists on the table when
    // the screen opens.
    dib.betTemplate = MakeChip;
    return cursor;
}

GameObject& MakeStakeLabel(Transform* parent) {
    auto& text = engine::ui::MakeText(*parent, "BetText", UiRect::Centered({}, {60, 22}), {}, 16,
                                      Color::Rgb(255, 240, 120));
    auto& label = text.gameObject().AddComponent<BetTextController>();
    label.betText = &text;
    return text.gameObject();
}

GameObject& MakeHistoryEntry(Transform* parent) {
    auto& back = engine::ui::MakePicture(*parent, "Result", UiRect::Centered({}, {40, 40}),
                                         "rl_cell", Color::Rgb(150, 150, 150));
    engine::ui::MakeText(back.transform(), "Text", UiRect::Fill(), {}, 20, kCream);
    return back.gameObject();
}

// Returns only the value text, which the caller keeps as one of the player's labels. Boxes are 126
// wide and set 130 apart, leaving 4 units between them.
engine::Text& Counter(Transform& canvas, std::string name, std::string caption, float x) {
    auto& box =
        engine::ui::MakeRect(canvas, name + "Counter", UiRect::Centered({x, 392}, {126, 56}));
    engine::ui::MakeText(box, "Caption", UiRect::Anchored({0.5f, 1}, {0, 0}, {126, 22}),
                         std::move(caption), 16, kGold);
    // The name is moved from only here, because the box above still needed it for its own name.
    return engine::ui::MakeText(box, std::move(name),
                                UiRect::Anchored({0.5f, 0}, {0, 0}, {126, 34}), "0", 24, kCream);
}

const std::vector<Color> NumberColours() {
    static const int red[] = {1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36};
    // Entry n - 1 holds the colour of number n. All 36 start black and the 18 listed ones are
    // overwritten with red. Zero has no entry, so code that starts from a wheel number has to deal
    // with 0 before indexing.
    std::vector<Color> colours(36, RouletteController::Black);
    for (int n : red) colours[n - 1] = RouletteController::Red;
    return colours;
}

// The wheel in design units (636 wide at coef 1): the balls lie towards pocket 0.
constexpr Vec2 kWheelSmallAt{170, 305};
constexpr Vec2 kWheelBigAt{0, 40};
constexpr float kWheelSmall = 260;
// Applies to both wheel sizes: 260 units show as 130 on the canvas, and the 977 of the full wheel
// as about 488.
constexpr float kWheelHolderScale = 0.5f;
// Half of the 636 design width is 318, so the running ball at 290 circles close to the rim and the
// resting ball at 185 lies well inside it.
constexpr float kRestingRadius = 185;
constexpr float kRunningRadius = 290;
constexpr Vec2 kBallSize{20, 20};

// The square of the parent from `low` to `high` on both axes: it keeps its
// share when the wheel is resized.
UiRect Fraction(float low, float high) {
    // With the anchors apart and no extra size, the rectangle is a pure share of its parent. From
    // 0.02 to 0.98 it takes 96 percent: 249.6 units on a wheel of 260 and about 938 on one of 977.
    UiRect rect;
    rect.anchorMin = {low, low};
    rect.anchorMax = {high, high};
    rect.sizeDelta = {0, 0};
    return rect;
}

GameObject& MakeBall(Transform* parent, float radius, const char* name) {
    auto& ball = engine::ui::MakePicture(*parent, name, UiRect::Centered({0, radius}, kBallSize),
                                         "rl_ball", Color::White());
    return ball.gameObject();
}
// The templates in RouletteSpin receive nothing but a parent, so the radius and name are fixed in
// these two wrappers.
GameObject& MakeRestingBall(Transform* parent) {
    return MakeBall(parent, kRestingRadius, "Ball");
}
GameObject& MakeRunningBall(Transform* parent) {
    return MakeBall(parent, kRunningRadius, "RunningBall");
}

// The wheel sits small above the table while bets are made; the table's
// "ChangeState" brings it up full size (977 wide, what the running ball waits
// for) and the wheel's own "ChangeState" sends it back.
RouletteSpin& BuildWheel(Transform& canvas, RouletteController& table,
                         const std::vector<Color>& colours) {
    // The holder has no size of its own. It carries the place and the scale, while the rim inside
    // it carries the width, so the two can be set independently when the wheel changes size.
    auto& holder =
        engine::ui::MakeRect(canvas, "WheelHolder", UiRect::Centered(kWheelSmallAt, {0, 0}));
    holder.SetLocalScale({kWheelHolderScale, kWheelHolderScale, 1});
    auto& rim =
        engine::ui::MakePicture(holder, "Wheel", UiRect::Centered({}, {kWheelSmall, kWheelSmall}),
                                "rl_ball", Color::Rgb(90, 50, 20));
    auto& wheel = static_cast<RectTransform&>(rim.transform());
    const std::vector<int>& pockets = WheelOrder();
    for (size_t p = 0; p < pockets.size(); ++p) {
        int number = pockets[p];
        // Zero is tested first because it has no entry in the colours; number - 1 would index
        // before the start of the list.
        Color colour = number == 0 ? ZeroGreen : colours[number - 1];
        // Each pocket picture covers the same square, and its sector shape already lies at the
        // right angle, so no picture has to be rotated or positioned here.
        engine::ui::MakePicture(wheel, "Pocket" + std::to_string(p), Fraction(0.02f, 0.98f),
                                PocketSprite(static_cast<int>(p)), colour);
    }
    engine::ui::MakePicture(wheel, "Hub", Fraction(0.25f, 0.75f), "rl_ball",
                            Color::Rgb(200, 160, 60));
    auto& balls = engine::ui::MakeRect(wheel, "CircleHolder", UiRect::Centered({}, {0, 0}));

    auto& spin = rim.gameObject().AddComponent<RouletteSpin>();
    // The same list that placed the sectors, which keeps a pocket's position in the spin equal to
    // its position in the picture.
    spin.Positions = pockets;
    spin.CircleHolder = &balls;
    spin.circleTemplate = MakeRestingBall;
    spin.firstCircleTemplate = MakeRunningBall;
    // Rolling and placing get separate sources, so each sound can be handled without disturbing
    // the other.
    spin.audioSourceRolling = &rim.gameObject().AddComponent<engine::AudioSource>();
    spin.audioSourcePlacing = &rim.gameObject().AddComponent<engine::AudioSource>();
    spin.rouletteRolling = engine::AudioClips::Get("RouletteRolling");
    spin.roulettePlacing = engine::AudioClips::Get("RoulettePlacing");
    spin.rouletteLightSound = engine::AudioClips::Get("RouletteLight");

    // Both animators keep a copy of this function, but the copies refer to the same holder and
    // wheel. Those two objects have to live as long as either animator can enter a state that
    // calls it.
    auto show = [&holder, &wheel](Vec2 at, float width) {
        holder.anchoredPosition = at;
        wheel.sizeDelta = {width, width};
    };
    auto& wheelAnim = rim.gameObject().AddComponent<engine::Animator>();
    wheelAnim.AddTrigger("ChangeState");
    wheelAnim.AddState("Shown", 0.2f, true);
    // The trigger leads from Shown to Back, and entering Back shrinks the wheel. The way from Back
    // to Shown has no condition, so the animator returns by itself and is ready for the next
    // trigger.
    wheelAnim.AddState("Back", 0.4f).onEnter.Add([show] { show(kWheelSmallAt, kWheelSmall); });
    wheelAnim.AddTransition("Shown", "Back", {{engine::AnimatorConditionMode::If, "ChangeState"}});
    wheelAnim.AddTransition("Back", "Shown", {}, true, 1.0f);
    spin.anim = &wheelAnim;

    // Needs the table's animator with its "ToWheel" state to exist already, which is why
    // BuildScreen calls BuildWheel only after setting table.anim.
    table.anim->GetState("ToWheel")->onEnter.Add(
        [show] { show(kWheelBigAt, RouletteSpin::kRollingWidth); });
    return spin;
}

// A hidden overlay with a box and a close button; returns the box.
Transform& Overlay(Transform& canvas, std::string name, Vec2 size, engine::Button*& close) {
    auto& dim = engine::ui::MakePanel(canvas, std::move(name), UiRect::Fill(), {}, kDim);
    auto& box = engine::ui::MakePanel(dim.transform(), "Box", UiRect::Centered({}, size),
                                      "rl_panel", kCream);
    close = &engine::ui::MakeButton(box.transform(), "CloseButton",
                                    UiRect::Anchored({0.5f, 0}, {0, 20}, {200, 60}), "Close");
    // The button is a child of the panel it hides, so the plain pointer captured here belongs to
    // an object that contains the button itself.
    GameObject* panel = &dim.gameObject();
    close->onClick.Add([panel] { panel->SetActive(false); });
    dim.gameObject().SetActive(false);
    return box.transform();
}

void BuildPayTable(Transform& canvas, RouletteController& table,
                   RoulettePaytableController& paytable) {
    engine::Button* close = nullptr;
    Transform& box = Overlay(canvas, "PayTable", {440, 620}, close);
    engine::ui::MakeText(box, "Title", UiRect::Anchored({0.5f, 1}, {0, -20}, {400, 50}),
                         "Pay table", 32, kInk);
    static const char* names[] = {"Straight", "Split", "Street",         "Corner",
                                  "Five",     "Line",  "Dozen / Column", "Even chance"};
    // Row r takes names[r], so the names have to follow the order in which WinRules is walked, and
    // a rule added there needs a name here at the same place. Rows are 52 apart: the first is at y
    // -90 and the eighth at -454, still above the Close button.
    int row = 0;
    for (auto [covered, multiplier] : table.WinRules) {
        float y = -90.f - 52.f * row;
        std::string label = names[row];
        engine::ui::MakeText(box, "Rule" + std::to_string(covered) + "Name",
                             UiRect::Anchored({0, 1}, {30, y}, {250, 44}),
                             label + " (" + std::to_string(covered) + ")", 22, kInk);
        engine::ui::MakeText(box, "Rule" + std::to_string(covered) + "Pays",
                             UiRect::Anchored({1, 1}, {-30, y}, {120, 44}),
                             std::to_string(multiplier) + " : 1", 22, kInk);
        ++row;
    }
    auto& show = engine::ui::MakeButton(
        canvas, "PayTableButton", UiRect::Centered({-200, 236}, {120, 44}), "Pays", "button", 20);
    // Overlay returns the inner box; its parent is the dimmed panel, which is what has to be shown
    // and hidden.
    GameObject* panel = box.gameObject().parent();
    show.onClick.Add([panel] { panel->SetActive(true); });
    paytable.ShowButton = &show;
    paytable.HideButton = close;
}

void BuildOptions(Transform& canvas, RoulettePaytableController& paytable) {
    engine::Button* close = nullptr;
    Transform& box = Overlay(canvas, "Options", {440, 360}, close);
    engine::ui::MakeText(box, "Title", UiRect::Anchored({0.5f, 1}, {0, -20}, {400, 50}), "Options",
                         32, kInk);
    engine::ui::MakeText(box, "MusicLabel", UiRect::Anchored({0, 1}, {30, -100}, {120, 40}),
                         "Music", 22, kInk);
    auto& music = engine::ui::MakeSlider(box, "MusicSlider",
                                         UiRect::Anchored({1, 1}, {-30, -100}, {240, 30}));
    engine::ui::MakeText(box, "SoundLabel", UiRect::Anchored({0, 1}, {30, -170}, {120, 40}),
                         "Sound", 22, kInk);
    auto& sound = engine::ui::MakeSlider(box, "SoundSlider",
                                         UiRect::Anchored({1, 1}, {-30, -170}, {240, 30}));
    // The controller sits inside an overlay that is already switched off, so it does not become
    // active until the panel is opened.
    auto& options = box.gameObject().AddComponent<app::OptionsController>();
    options.musicVolumeSlider = &music;
    options.soundVolumeSlider = &sound;
    auto& show = engine::ui::MakeButton(
        canvas, "OptionsButton", UiRect::Centered({215, 445}, {100, 48}), "Options", "button", 18);
    GameObject* panel = box.gameObject().parent();
    show.onClick.Add([panel] { panel->SetActive(true); });
    paytable.ShowOptionsButton = &show;
    paytable.HideOptionsButton = close;
}

void BuildTableFields(RouletteController& table, RectTransform& panel) {
    // ExecuteItems works from what is set before it, so the colours, the template and the parent
    // have to be in place by then.
    table.Colors = NumberColours();
    auto& cells = engine::ui::MakeRect(panel, "Cells", UiRect::Fill());
    table.cellTemplate = MakeCell;
    table.cellsParent = &cells;
    table.ExecuteItems();
    for (int k = 0; k < 36; ++k) {
        // Relies on ExecuteItems having left 36 children in number order, child k being index k.
        // Another object put under this parent ahead of them would shift every cell after it.
        Transform* cell = cells.GetChild(k);
        cell->SetLocalPosition(engine::Vec3(OnTable(CellCentre(k))));
    }

    // Centred on the middle column and 208 wide, the zero field reaches across all three columns
    // above the first row.
    auto& zero = MakeField<ZeroController>(panel, "Zero", {kFirstColumnX + kCell.x, 180},
                                           {3 * kCell.x - 2, 38}, -1, "0", ZeroGreen);
    auto& zeroLight =
        engine::ui::MakePicture(zero.transform(), "Light", UiRect::Fill(), "rl_cell", {1, 1, 1, 0});
    zero.Light = &zeroLight;
    table.ZeroItem = &zero;

    // The last row ends at y -272. Going 20 further down gives -292, and with a half height of 19
    // that leaves a gap of 1 unit.
    float columnsY = kFirstRowY - kCell.y * 11 - kCell.y / 2 - 20;
    for (int i = 0; i < 3; ++i)
        MakeField<ColumnController>(panel, "Column" + std::to_string(i + 1),
                                    {kFirstColumnX + kCell.x * i, columnsY}, {kCell.x - 2, 38}, i,
                                    "2:1");
    for (int d = 0; d < 3; ++d) {
        // Centres the field on its four rows. Dozen 0 covers rows 0 to 3, from y 142 to 34, and
        // gets 88; dozen 1 gets -56 and dozen 2 gets -200. The index passed on is the first cell
        // of the dozen: 0, 12 or 24.
        float y = kFirstRowY - kCell.y * (4 * d + 1.5f);
        MakeField<DozenController>(panel, "Dozen" + std::to_string(d + 1), {-70, y},
                                   {48, 4 * kCell.y - 2}, 12 * d,
                                   std::to_string(12 * d + 1) + "-" + std::to_string(12 * d + 12));
    }
    float outsideX = -125;
    // Six fields of two rows each fill the height of the twelve rows. Field 0 is centred at y 124,
    // between rows 0 and 1, and field 5 at -236, between rows 10 and 11.
    auto outsideY = [](int k) { return kFirstRowY - kCell.y * (2 * k + 0.5f); };
    Vec2 outside{58, 2 * kCell.y - 2};
    MakeField<HalfController>(panel, "Low", {outsideX, outsideY(0)}, outside, 0, "1-18");
    MakeField<PairController>(panel, "Even", {outsideX, outsideY(1)}, outside, 1, "Even");
    MakeField<ColorContoller>(panel, "Red", {outsideX, outsideY(2)}, outside, 1, {},
                              RouletteController::Red);
    MakeField<ColorContoller>(panel, "Black", {outsideX, outsideY(3)}, outside, 0, {},
                              RouletteController::Black);
    MakeField<PairController>(panel, "Odd", {outsideX, outsideY(4)}, outside, 0, "Odd");
    MakeField<HalfController>(panel, "High", {outsideX, outsideY(5)}, outside, 1, "19-36");
}

void BuildScreen(engine::Scene&) {
    RegisterPictures();
    auto& root = GameObject::Create(std::string(SceneName));
    // An event system may already be there from elsewhere, so one is made only when none is
    // current.
    if (!engine::EventSystem::current()) engine::ui::MakeEventSystem();
    auto& events = root.AddComponent<RouletteEvents>();
    events.DontUseServer = offline;

    auto& canvasObject = GameObject::CreateWith<RectTransform>("RouletteCanvas", &root.transform());
    canvasObject.AddComponent<engine::Canvas>();
    Transform& canvas = canvasObject.transform();
    engine::ui::MakePanel(canvas, "Background", UiRect::Fill(), {}, Color::Rgb(12, 60, 38));

    auto& back = engine::ui::MakeButton(
        canvas, "BackButton", UiRect::Centered({-215, 445}, {100, 48}), "Back", "button", 20);
    back.gameObject().AddComponent<app::BackToMainScreenBttn>();
    engine::ui::MakeText(canvas, "Title", UiRect::Centered({0, 445}, {240, 48}), "Roulette", 30,
                         kGold);

    auto& player = root.AddComponent<RoulettePlayer>();
    player.BalanceLabel = &Counter(canvas, "Balance", "Balance", -195);
    player.BetLabel = &Counter(canvas, "Bet", "Bet", -65);
    player.WinLabel = &Counter(canvas, "Win", "Win", 65);
    player.ScoreLabel = &Counter(canvas, "Score", "Score", 195);

    // The table panel: the surface (layer 11) under every field, chip and label.
    auto& surface = engine::ui::MakeImage(
        canvas, "Table", UiRect::Centered(kTableCentre, kTableSize), "rl_panel", Felt);
    // The surface does not take the pointer; the fields on it do that themselves.
    surface.raycastTarget = false;
    GameObject& tableObject = surface.gameObject();
    tableObject.SetLayer(kTableLayer);
    Trigger(tableObject, kTableSize);
    auto& panel = static_cast<RectTransform&>(tableObject.transform());
    auto& table = tableObject.AddComponent<RouletteController>();
    BuildTableFields(table, panel);
    // One holder for chips and one for stake labels, both children of the panel, so what is placed
    // in them shares the coordinates of the fields. They are created after the fields and so
    // follow them among the panel's children.
    auto& chips = engine::ui::MakeRect(panel, "Bets", UiRect::Fill());
    auto& labels = engine::ui::MakeRect(panel, "BetsText", UiRect::Fill());
    table.betTextTemplate = MakeStakeLabel;
    table.BetsTextHolder = &labels;
    auto& tableSound = tableObject.AddComponent<engine::AudioSource>();
    table.audioSource = &tableSound;
    table.winSound = engine::AudioClips::Get("RouletteWin");
    table.loseSound = engine::AudioClips::Get("RouletteLose");

    // The trays belong to the canvas rather than the panel. At x 236 and 56 wide they start at
    // 208, clear of the table's right edge at 197. The table keeps only their transforms.
    table.WinBetPosition =
        &engine::ui::MakePicture(canvas, "WinTray", UiRect::Centered({236, -150}, {56, 56}),
                                 "rl_tray", kGold)
             .transform();
    table.LoseBetPosition =
        &engine::ui::MakePicture(canvas, "LoseTray", UiRect::Centered({236, 100}, {56, 56}),
                                 "rl_tray", Color::Rgb(150, 150, 150))
             .transform();

    engine::ui::MakeText(canvas, "WinTrayLabel", UiRect::Centered({236, -190}, {70, 24}), "Won", 16,
                         kGold);
    engine::ui::MakeText(canvas, "LoseTrayLabel", UiRect::Centered({236, 60}, {70, 24}), "Lost", 16,
                         kCream);

    // Entries are 40 wide with 4 between them, so six take 260 of the 300 units and a seventh
    // would need 304.
    auto& history =
        engine::ui::MakeRect(canvas, "History", UiRect::Centered({-110, 300}, {300, 44}));
    auto& historyLayout = history.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    historyLayout.spacing = 4;
    historyLayout.childAlignment = engine::TextAnchor::MiddleLeft;
    table.resultHistory = &history;
    table.historyTemplate = MakeHistoryEntry;

    // Chip buttons, with the arrow under the chosen one.
    auto& chipRow = engine::ui::MakeRect(canvas, "Chips", UiRect::Centered({0, -362}, {500, 70}));
    auto& arrow = engine::ui::MakePicture(canvas, "Arrow", UiRect::Centered({-200, -408}, {28, 20}),
                                          "rl_arrow", Color::White());
    // Buttons are 100 apart from x -200, which centres five of them on the row. A sixth value
    // would run past the right end, at x 300.
    std::vector<int> values{1, 5, 10, 50, 100};
    for (size_t k = 0; k < values.size(); ++k) {
        int amount = values[k];
        auto& button = engine::ui::MakeButton(chipRow, "Chip" + std::to_string(amount),
                                              UiRect::Centered({-200.f + 100.f * k, 0}, {62, 62}),
                                              std::to_string(amount), "rl_chip", 24);
        // The 1 chip is nearly white, so its figure is dark; the others carry white figures.
        if (auto* text = button.gameObject().GetComponentInChildren<engine::Text>())
            text->color = amount == 1 ? kInk : Color::White();
        auto* image = button.gameObject().GetComponent<Image>();
        image->color = ChipColor(amount);
        auto& dib = button.gameObject().AddComponent<DibSelecting>();
        dib.image = image;
        dib.button = &button;
        // The five selectors share the cursor template, the chip holder and the arrow, so chips of
        // all amounts end up in one holder and one arrow marks the choice.
        dib.dibTemplate = MakeCursor;
        dib.BetsHolder = &chips;
        dib.amount = amount;
        dib.collider = &Trigger(button.gameObject(), {62, 62});
        dib.Arrow = &arrow.transform();
    }

    // Binds a table method to a new button in the bottom row. The lambda captures locals by
    // reference, which is fine because it is called only within this function; the listener itself
    // stores the table's address.
    auto wire = [&](std::string name, float x, std::string text, void (RouletteController::*m)()) {
        auto& button =
            engine::ui::MakeButton(canvas, std::move(name), UiRect::Centered({x, -448}, {120, 52}),
                                   std::move(text), "button", 22);
        button.onClick.Add(&table, m);
        return &button;
    };
    wire("UndoButton", -195, "Undo", &RouletteController::Undo);
    wire("RebetButton", -65, "Rebet", &RouletteController::Rebet);
    wire("ResetButton", 65, "Reset", &RouletteController::ResetBets);
    wire("SpinButton", 195, "Spin", &RouletteController::RouletteRoll);

    // Offered after each spin: the same chips again in one press.
    auto& rebet =
        engine::ui::MakePanel(canvas, "RebetScreen", UiRect::Centered({-30, 236}, {220, 50}),
                              "rl_panel", Color::Rgb(20, 20, 20, 200));
    auto& again =
        engine::ui::MakeButton(rebet.transform(), "RebetAgainButton",
                               UiRect::Centered({-30, 0}, {150, 40}), "Same bets", "button", 18);
    GameObject* rebetPanel = &rebet.gameObject();
    again.onClick.Add(&table, &RouletteController::Rebet);
    // One press both asks for the rebet and puts the panel away, whether or not the bets could be
    // placed again.
    again.onClick.Add([rebetPanel] { rebetPanel->SetActive(false); });
    auto& hide = engine::ui::MakeButton(rebet.transform(), "CloseButton",
                                        UiRect::Centered({80, 0}, {46, 40}), "X", "button", 18);
    hide.onClick.Add([rebetPanel] { rebetPanel->SetActive(false); });
    // Starts hidden; the table gets the object so that it can show it.
    rebet.gameObject().SetActive(false);
    table.RebetScreen = &rebet.gameObject();

    // The table's animator: a short pause while the table hands over to the wheel.
    auto& tableAnim = tableObject.AddComponent<engine::Animator>();
    tableAnim.AddTrigger("ChangeState");
    tableAnim.AddState("Betting", 0.3f, true);
    tableAnim.AddState("ToWheel", 0.4f);
    // "ChangeState" leads from Betting to ToWheel, whose entry enlarges the wheel through the
    // listener added in BuildWheel. The way back has no condition, so the table returns to Betting
    // without a second trigger.
    tableAnim.AddTransition("Betting", "ToWheel",
                            {{engine::AnimatorConditionMode::If, "ChangeState"}});
    tableAnim.AddTransition("ToWheel", "Betting", {}, true, 1.0f);
    table.anim = &tableAnim;

    BuildWheel(canvas, table, table.Colors);
    tableObject.AddComponent<RouletteCanvasController>();
    root.AddComponent<RouletteApi>();

    auto& paytable = root.AddComponent<RoulettePaytableController>();
    // The press sound gets its own source on the root, separate from the table's win and lose
    // sounds.
    paytable.audioSource = &root.AddComponent<engine::AudioSource>();
    // Each of these two calls fills one show and hide pair of the controller. They come after the
    // rest of the canvas, so their full-screen overlays follow the table and the wheel among its
    // children.
    BuildPayTable(canvas, table, paytable);
    BuildOptions(canvas, paytable);
}

}  // namespace

// Builds nothing by itself; the objects appear when the scene manager runs BuildScreen for this
// name.
void RegisterRouletteScene(bool dontUseServer) {
    offline = dontUseServer;
    engine::SceneManager::Register(std::string(SceneName), BuildScreen);
}

}  // namespace Roulette
