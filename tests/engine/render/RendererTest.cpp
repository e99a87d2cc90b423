/*
 * Draws small scenes with the real renderer and checks the pixels that come out. The fixture makes
 * a windowless 540 x 960 renderer and a canvas; a test adds objects, Draw steps the loop and
 * captures a frame, and EXPECT_PIXEL or Scan reads it with y running up. At this size one canvas
 * unit is one pixel, so rectangles and probe points share their numbers. The last test swaps in a
 * windowed renderer and pushes SDL events through it to check input, pause and focus notices and
 * quitting.
 */
#include "engine/render/Renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Runtime.hpp"
#include "engine/render/PictureMap.hpp"
#include "engine/testing/LogCapture.hpp"
#include "engine/testing/Loop.hpp"
#include "engine/testing/TempDir.hpp"
#include "engine/ui/Camera.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Input.hpp"
#include "engine/ui/Mask.hpp"
#include "engine/ui/Screen.hpp"
#include "engine/ui/UiObjects.hpp"

namespace {

using namespace engine;
using engine::ui::UiRect;

// Make sets no background of its own, so this has to match the default of RendererConfig; tests
// expect it wherever nothing is drawn.
constexpr Color kBackground = Color::Rgb(16, 16, 20);

// Alpha is not compared. The default tolerance is about 12 steps of 255, which absorbs rounding in
// blending.
bool Near(Color a, Color b, float tolerance = 0.05f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

std::string Show(Color c) {
    return "rgb(" + std::to_string(std::lround(c.r * 255)) + ", " +
           std::to_string(std::lround(c.g * 255)) + ", " + std::to_string(std::lround(c.b * 255)) +
           ")";
}

// A pixel given in canvas units (y up) on a 540 x 960 target.
#define EXPECT_PIXEL(capture, x, y, colour)                                             \
    do {                                                                                \
        Color seen = (capture).At((x), (capture).height - (y));                         \
        EXPECT_TRUE(Near(seen, (colour))) << "at (" << (x) << ", " << (y) << ") saw "   \
                                          << Show(seen) << ", wanted " << Show(colour); \
    } while (0)

// The limits start inverted, so the first bright pixel sets all four. With no bright pixel they
// stay at 1 << 30 and -1, so check the count before trusting an edge.
struct Region {
    int bright = 0;     // clearly lighter than the background
    int colourful = 0;  // strongly saturated
    int minY = 1 << 30, maxY = -1, minX = 1 << 30, maxX = -1;
};

// Counts pixels of a canvas-unit rectangle (x, y lower-left, y up).
Region Scan(const Capture& capture, int x, int y, int w, int h) {
    // Rows are read as height - py, so a y of 0 would ask for the row just past the bottom; start
    // above 0.
    Region r;
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) {
            Color c = capture.At(px, capture.height - py);
            float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
            // The gap between the strongest and weakest channel is 0 for white and grey, so white
            // text counts as bright but not as colourful.
            if (hi - lo > 0.3f) ++r.colourful;
            if (hi > 0.5f) {
                ++r.bright;
                r.minX = std::min(r.minX, px);
                r.maxX = std::max(r.maxX, px);
                r.minY = std::min(r.minY, py);
                r.maxY = std::max(r.maxY, py);
            }
        }
    return r;
}

class RendererTest : public ::testing::Test {
protected:
    // The video driver must be chosen before Make starts the renderer; the dummy one needs no
    // display.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        PictureMap::Clear();
        renderer = Make(540, 960);
        canvas = &ui::MakeCanvas("Canvas");
    }
    void TearDown() override { PictureMap::Clear(); }

    static std::unique_ptr<Renderer> Make(int w, int h, bool window = false) {
        RendererConfig config;
        config.window = window;
        config.width = w;
        config.height = h;
        std::string error;
        auto r = Renderer::Create(config, &error);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failure is recorded
        // here and a null pointer still goes back to the caller.
        EXPECT_TRUE(r) << error;
        return r;
    }

    // x and y give the lower-left corner inside the parent; with no sprite name the box is a plain
    // rectangle of the colour.
    Image& Box(Transform& parent, const std::string& name, float x, float y, float w, float h,
               Color color, std::string sprite = {}) {
        return ui::MakeImage(parent, name, UiRect::FromCorner(x, y, w, h), std::move(sprite),
                             color);
    }

    // The step comes first so that the frame shows the scene as the loop left it.
    Capture Draw() {
        loop.Step();
        return renderer->CaptureFrame();
    }

    // Declared before the renderer, so the loop is still alive when the renderer is destroyed.
    engine::testing::Loop loop;
    std::unique_ptr<Renderer> renderer;
    Canvas* canvas = nullptr;
};

TEST_F(RendererTest, LayersDrawBySortingOrderWithColourAlphaAndActiveFlags) {
    const Color red = Color::Rgb(220, 30, 30), blue = Color::Rgb(30, 60, 220);
    // Made first but sorted above the first canvas.
    auto& top = ui::MakeCanvas("Top", 5);
    Box(top.transform(), "Blue", 150, 100, 100, 100, blue);
    // Red spans x 100 to 200 and blue 150 to 250, so they overlap from 150 to 200; the probe at
    // 180 lies in that strip.
    Box(canvas->transform(), "Red", 100, 100, 100, 100, red);

    auto& group =
        ui::MakeRect(canvas->transform(), "Group", UiRect::FromCorner(300, 300, 100, 100));
    // The alpha is set on the parent but must reach the opaque white child: 0.5 * 255 + 0.5 * 16
    // is about 136, and about 138 for the blue channel. The "Faded" box reaches the same colour
    // through its own alpha.
    group.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    Box(group, "White", 0, 0, 100, 100, Color::White());
    Box(canvas->transform(), "Faded", 300, 500, 100, 100, Color{1, 1, 1, 0.5f});
    Box(canvas->transform(), "Off", 300, 700, 100, 100, red).gameObject().SetActive(false);

    Capture c = Draw();
    ASSERT_EQ(c.width, 540);
    ASSERT_EQ(c.height, 960);
    EXPECT_PIXEL(c, 120, 150, red);
    EXPECT_PIXEL(c, 180, 150, blue);  // the higher sorting order covers the red box
    EXPECT_PIXEL(c, 350, 350, Color::Rgb(136, 136, 138));  // half of white over the background
    EXPECT_PIXEL(c, 350, 550, Color::Rgb(136, 136, 138));
    EXPECT_PIXEL(c, 350, 750, kBackground);
    EXPECT_PIXEL(c, 20, 20, kBackground);
}

TEST_F(RendererTest, MasksClipTheirChildrenAndMayHideTheirOwnGraphic) {
    const Color grey = Color::Rgb(128, 128, 128), green = Color::Rgb(40, 200, 60);
    auto& shown = Box(canvas->transform(), "Shown", 100, 400, 100, 100, grey);
    shown.gameObject().AddComponent<Mask>();
    // The band is centred on (150, 450) and wider than its mask: unclipped it would cover x 0 to
    // 300 and y 430 to 470, while the mask covers x 100 to 200.
    ui::MakeImage(shown.transform(), "Band", UiRect::Centered({0, 0}, {300, 40}), {}, green);
    auto& hidden = Box(canvas->transform(), "Hidden", 300, 400, 100, 100, grey);
    hidden.gameObject().AddComponent<Mask>().showMaskGraphic = false;
    ui::MakeImage(hidden.transform(), "Band", UiRect::Centered({0, 0}, {300, 40}), {}, green);

    Capture c = Draw();
    EXPECT_PIXEL(c, 150, 450, green);
    // Above the band but still inside the mask, so the mask's own grey shows.
    EXPECT_PIXEL(c, 150, 480, grey);
    EXPECT_PIXEL(c, 80, 450, kBackground);  // the band outside its mask
    // Both bands would reach x 210 if unclipped, the first up to 300 and the second from 200, so
    // this one pixel checks both masks.
    EXPECT_PIXEL(c, 210, 450, kBackground);
    EXPECT_PIXEL(c, 350, 450, green);
    EXPECT_PIXEL(c, 350, 480, kBackground);  // the mask's own graphic is hidden
    EXPECT_PIXEL(c, 410, 450, kBackground);
}

TEST_F(RendererTest, FilledImagesShowTheirShareAndRotatedImagesTurn) {
    const Color c1 = Color::Rgb(240, 200, 40);
    auto& bar = Box(canvas->transform(), "Bar", 100, 800, 200, 50, c1);
    bar.type = ImageType::Filled;
    // Half of 200 units from the left fills x 100 to 200, so 150 is painted and 250 is not.
    bar.fillAmount = 0.5f;
    auto& right = Box(canvas->transform(), "FromRight", 100, 700, 200, 50, c1);
    right.type = ImageType::Filled;
    // Origin 1 fills from the right: a quarter of 200 is 50 units, so x 250 to 300 is painted.
    right.fillOrigin = 1;
    right.fillAmount = 0.25f;
    auto& dial = Box(canvas->transform(), "Dial", 350, 600, 100, 100, c1);
    dial.type = ImageType::Filled;
    dial.fillMethod = FillMethod::Radial360;
    dial.fillAmount = 0.5f;  // from the bottom, clockwise: the left half
    auto& turned = Box(canvas->transform(), "Turned", 100, 300, 100, 100, c1);
    // The rotation turns about the pivot, so it moves to the centre. The position places the
    // pivot, so it must then name the centre, (150, 350), to keep the box where it was.
    turned.rectTransform().pivot = {0.5f, 0.5f};
    turned.rectTransform().anchoredPosition = {150, 350};
    turned.transform().SetLocalRotation(45);

    Capture c = Draw();
    EXPECT_PIXEL(c, 150, 825, c1);
    EXPECT_PIXEL(c, 250, 825, kBackground);
    EXPECT_PIXEL(c, 280, 725, c1);
    EXPECT_PIXEL(c, 200, 725, kBackground);
    EXPECT_PIXEL(c, 370, 650, c1);
    EXPECT_PIXEL(c, 430, 650, kBackground);
    EXPECT_PIXEL(c, 150, 350, c1);
    EXPECT_PIXEL(c, 104, 304, kBackground);  // a corner of the unturned square
    // Half the diagonal of a 100-unit square is about 70.7, so the tip reaches y 420; unturned,
    // the square would end at 400.
    EXPECT_PIXEL(c, 150, 415, c1);           // the turned square's tip above it
}

TEST_F(RendererTest, TextsHonourAlignmentAndScaleWithTheCanvas) {
    auto& upper = ui::MakeText(canvas->transform(), "Upper", UiRect::FromCorner(20, 700, 500, 200),
                               "Hello", 40, Color::White(), TextAnchor::UpperLeft);
    ui::MakeText(canvas->transform(), "Lower", UiRect::FromCorner(20, 400, 500, 200), "Hello", 40,
                 Color::White(), TextAnchor::LowerRight);
    ui::MakeText(canvas->transform(), "Clear", UiRect::FromCorner(20, 100, 500, 200), "Hello", 40,
                 Color::Clear(), TextAnchor::MiddleCenter);

    Capture c = Draw();
    Region u = Scan(c, 20, 700, 500, 200), l = Scan(c, 20, 400, 500, 200);
    // Fatal on purpose: without bright pixels the edges compared below mean nothing.
    ASSERT_GT(u.bright, 200);
    ASSERT_GT(l.bright, 200);
    // The rectangle spans x 20 to 520 and y 700 to 900, so upper-left text must begin near 20 and
    // reach close to 900. The lower one is held to its right edge at 520 and its bottom at 400.
    EXPECT_LT(u.minX, 40);
    EXPECT_GT(u.maxY, 870);
    EXPECT_GT(l.maxX, 500);
    EXPECT_LT(l.minY, 430);
    // Fully transparent text must leave no mark.
    EXPECT_EQ(Scan(c, 20, 100, 500, 200).bright, 0);

    // Twice the pixels per canvas unit: glyphs twice as tall.
    int height = u.maxY - u.minY;
    auto big = Make(1080, 1920);
    upper.text = "Hello";
    Capture twice = big->CaptureFrame();
    // The same rectangle as for "Upper" with each number doubled, as the target is twice as wide
    // and high.
    Region b = Scan(twice, 40, 1400, 1000, 400);
    // The heights are last row minus first, one less than the rows covered: 30 rows give 29 and 60
    // give 59, not 58. The margin of 4 takes that up along with soft glyph edges.
    EXPECT_NEAR(b.maxY - b.minY, 2 * height, 4);
}

TEST_F(RendererTest, LongTextsWrapAtTheRectangleAndBestFitShrinks) {
    auto& wrapped =
        ui::MakeText(canvas->transform(), "Wrapped", UiRect::FromCorner(20, 500, 200, 300),
                     "one two three four five six", 30, Color::White(), TextAnchor::UpperLeft);
    auto& fitted = ui::MakeText(canvas->transform(), "Fitted", UiRect::FromCorner(20, 100, 200, 40),
                                "a rather long label", 30, Color::White(), TextAnchor::MiddleLeft);
    // Without wrapping, the label has to fit on one line, so best fit can only lower the size,
    // from 30 down to 8 at the least.
    fitted.wrap = false;
    fitted.bestFit = true;
    fitted.minSize = 8;

    Capture c = Draw();
    // The scan covers the full width, so text running past the rectangle's right edge at 220 would
    // be found; 2 pixels are allowed for soft edges.
    Region w = Scan(c, 0, 400, 540, 400);
    EXPECT_LE(w.maxX, 222);
    EXPECT_GT(w.maxY - w.minY, 70);  // several lines (one line of 30 px is ~35 tall)
    Region f = Scan(c, 0, 60, 540, 120);
    ASSERT_GT(f.bright, 50);
    EXPECT_LE(f.maxX, 222);
    (void)wrapped;
}

TEST_F(RendererTest, PicturesComeFromFilesEmojiShapesOrPlaceholders) {
    engine::testing::TempDir assets;
    {
        // A 4 x 4 magenta PNG as the asset "Coin".
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 255, 255));
        ASSERT_EQ(IMG_SavePNG(s, (assets / "Coin.png").c_str()), 0);
        SDL_FreeSurface(s);
    }
    // "Coin" is registered only as an emoji, so its PNG is found through the implicit name
    // Coin.png in this folder.
    PictureMap::SetAssetsFolder(assets.Path().string());
    PictureMap::Register("Coin", PictureMap::Emoji{"🪙"});
    // Neither this file nor the implicit Apple.png exists in the folder, so both file candidates
    // fail before the emoji is tried.
    PictureMap::Register("Apple", PictureMap::File{"Missing/apple.png"});
    PictureMap::Register("Apple", PictureMap::Emoji{"🍎"});
    PictureMap::Shape panel;
    panel.color = Color::Rgb(60, 120, 200);
    PictureMap::Register("Panel", panel);

    Box(canvas->transform(), "Coin", 20, 800, 100, 100, Color::White(), "Coin");
    Box(canvas->transform(), "Apple", 150, 800, 100, 100, Color::White(), "Apple");
    Box(canvas->transform(), "Panel", 300, 800, 200, 100, Color::White(), "Panel");
    Box(canvas->transform(), "Tinted", 300, 650, 200, 100, Color{1, 0.5f, 1, 1}, "Panel");
    Box(canvas->transform(), "Unknown", 20, 500, 200, 100, Color::White(), "No/Such/Sprite");
    // The same unknown name a second time: two boxes in two drawn frames must still log a single
    // warning.
    Box(canvas->transform(), "Unknown2", 250, 500, 200, 100, Color::White(), "No/Such/Sprite");

    engine::testing::LogCapture log;
    Capture c = Draw();
    Draw();
    EXPECT_PIXEL(c, 70, 850, Color::Rgb(255, 0, 255));       // the file beats the emoji
    EXPECT_GT(Scan(c, 150, 800, 100, 100).colourful, 1500);  // the missing file falls to the emoji
    EXPECT_PIXEL(c, 400, 850, Color::Rgb(60, 120, 200));
    // The tint multiplies each channel: 120 * 0.5 gives 60 for green, while red and blue are
    // multiplied by 1.
    EXPECT_PIXEL(c, 400, 700, Color::Rgb(60, 60, 200));  // the Image's colour tints the shape
    // Probed close to the box's upper-left corner, away from the label.
    EXPECT_PIXEL(c, 30, 590, PictureMap::PlaceholderColor("No/Such/Sprite"));
    EXPECT_GT(Scan(c, 20, 500, 200, 100).bright, 30);  // its label
    EXPECT_EQ(log.Count("No/Such/Sprite", LogLevel::Warning), 1);
}

TEST_F(RendererTest, SpritesDrawThroughTheCameraBelowTheCanvases) {
    ui::MakeCamera("Main Camera", 5);  // 10 units tall on 960 pixels: 96 pixels a unit
    auto& front = GameObject::Create("Front").AddComponent<SpriteRenderer>();
    front.size = {2, 2};
    front.color = Color::Rgb(200, 40, 40);
    // Made before "Back", yet the higher sorting order must keep it on top; the probe at the
    // screen centre lies in both.
    front.sortingOrder = 1;
    auto& back = GameObject::Create("Back").AddComponent<SpriteRenderer>();
    back.size = {4, 1};
    back.color = Color::Rgb(40, 40, 200);
    Box(canvas->transform(), "Overlay", 0, 0, 100, 960, Color::Rgb(0, 200, 0));

    Capture c = Draw();
    EXPECT_PIXEL(c, 270, 480, Color::Rgb(200, 40, 40));
    // At 96 pixels a unit "Front" spans x 174 to 366 and "Back" 78 to 462, so at 420 only the rear
    // sprite is left.
    EXPECT_PIXEL(c, 270 + 150, 480, Color::Rgb(40, 40, 200));
    // At (380, 560) the point is right of "Front" and above "Back", whose top is at 528, so
    // neither sprite covers it.
    EXPECT_PIXEL(c, 270 + 110, 480 + 80, Color::Black());  // the camera's background
    EXPECT_PIXEL(c, 50, 480, Color::Rgb(0, 200, 0));
}

TEST_F(RendererTest, ScreenshotsArePngsOfTheDrawnFrame) {
    Box(canvas->transform(), "Red", 0, 0, 270, 960, Color::Rgb(250, 10, 10));
    engine::testing::TempDir dir;
    std::string error;
    loop.Step();
    ASSERT_TRUE(renderer->Screenshot((dir / "shot.png").string(), &error)) << error;
    SDL_Surface* png = IMG_Load((dir / "shot.png").c_str());
    ASSERT_NE(png, nullptr);
    // The loaded PNG may have another pixel layout; converting it fixes the byte order as red,
    // green, blue, alpha for the reads below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    EXPECT_EQ(rgba->w, 540);
    EXPECT_EQ(rgba->h, 960);
    // Rows are stepped by pitch, not width * 4, because SDL may pad them. This is column 100 of
    // row 500, inside the red left half.
    auto* p = static_cast<uint8_t*>(rgba->pixels) + 500 * rgba->pitch + 100 * 4;
    EXPECT_EQ(p[0], 250);
    EXPECT_EQ(p[1], 10);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);

    // Missing folders are not created: the call fails and the error names the path.
    EXPECT_FALSE(renderer->Screenshot((dir / "no/such/folder/shot.png").string(), &error));
    EXPECT_NE(error.find("no/such/folder"), std::string::npos) << error;
}

// Keeps pause and focus notices in one list, so their order relative to each other can be checked
// as well.
struct AppProbe : Component {
    std::vector<std::string> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
};

// The event is zeroed first, so fields that fill leaves alone are 0. SDL copies it into its queue,
// so a local is enough.
void Push(Uint32 type, auto fill) {
    SDL_Event e{};
    e.type = type;
    fill(e);
    SDL_PushEvent(&e);
}

TEST_F(RendererTest, WindowEventsReachInputTheDispatcherAndTheRuntime) {
    // The windowless renderer from SetUp goes first, so the test runs with the windowed one alone.
    renderer.reset();
    auto window = Make(540, 960, true);
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->hasWindow());
    window->Install();
    ui::MakeEventSystem();
    int clicks = 0;
    auto& button =
        ui::MakeButton(canvas->transform(), "Button", UiRect::Centered({0, 0}, {200, 100}));
    button.onClick.Add([&] { ++clicks; });
    auto& probe = GameObject::Create("Probe").AddComponent<AppProbe>();
    loop.Step();
    EXPECT_EQ(Screen::width(), window->width());
    EXPECT_EQ(Screen::height(), window->height());

    // Window rows run down; the screen's y runs up.
    Vec2 centre = button.GetComponent<RectTransform>()->ScreenCenter();
    // Screen y is turned back into a window row: with a height of 960, a y of 400 becomes row 560.
    int x = static_cast<int>(centre.x), y = window->height() - static_cast<int>(centre.y);
    auto mouse = [&](Uint32 type) {
        Push(type, [&](SDL_Event& e) {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        });
    };
    // Press and release go into separate steps, so the press can be seen as this frame's
    // button-down before the release completes the click.
    mouse(SDL_MOUSEBUTTONDOWN);
    loop.Step();
    // SDL numbers the left button 1, Input numbers it 0.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The centre was cut to whole pixels for the event, hence the margin of 1.
    EXPECT_NEAR(Input::mousePosition().x, centre.x, 1);
    EXPECT_NEAR(Input::mousePosition().y, centre.y, 1);
    mouse(SDL_MOUSEBUTTONUP);
    loop.Step();
    EXPECT_EQ(clicks, 1);

    Push(SDL_KEYDOWN, [](SDL_Event& e) { e.key.keysym.sym = SDLK_ESCAPE; });
    loop.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));

    auto windowEvent = [](Uint8 what) {
        Push(SDL_WINDOWEVENT, [&](SDL_Event& e) { e.window.event = what; });
    };
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_HIDDEN);  // the same change again: no second notice
    loop.Step();
    EXPECT_TRUE(window->minimized());
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    loop.Step();
    // Minimizing gives "blur" then "pause", hiding adds nothing, restoring gives only "resume",
    // and focus comes back with its own event before it is lost again.
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"blur", "pause", "resume", "focus", "blur"}));

    // Checked beforehand so that the flag seen below can only come from the quit event.
    EXPECT_FALSE(Runtime::QuitRequested());
    Push(SDL_QUIT, [](SDL_Event&) {});
    loop.Step();
    EXPECT_TRUE(Runtime::QuitRequested());
    // The window is a local and dies before the fixture's loop, so it is detached while both still
    // exist.
    window->Uninstall();
}

}  // namespace
