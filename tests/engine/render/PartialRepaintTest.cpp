// A frame that repaints only what changed shows the very pixels of a whole
// paint, and repaints little when little changed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/render/Damage.hpp"
#include "engine/render/PictureMap.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/testing/Loop.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Mask.hpp"
#include "engine/ui/UiObjects.hpp"

namespace {

using namespace engine;
using engine::ui::UiRect;

std::unique_ptr<Renderer> Offscreen(int width = 540, int height = 960) {
    RendererConfig config;
    config.window = false;
    config.width = width;
    config.height = height;
    std::string error;
    auto r = Renderer::Create(config, &error);
    EXPECT_TRUE(r) << error;
    return r;
}

// The first pixel where two captures differ, as text; empty when equal.
std::string FirstDifference(const Capture& a, const Capture& b) {
    if (a.width != b.width || a.height != b.height) return "the sizes differ";
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const uint8_t* p = &a.rgba[(static_cast<size_t>(y) * a.width + x) * 4];
            const uint8_t* q = &b.rgba[(static_cast<size_t>(y) * b.width + x) * 4];
            if (std::equal(p, p + 4, q)) continue;
            return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                   std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) +
                   " instead of " + std::to_string(q[0]) + "," + std::to_string(q[1]) + "," +
                   std::to_string(q[2]);
        }
    return {};
}

class PartialRepaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        PictureMap::Clear();
        PictureMap::Register("Coin", PictureMap::Emoji{"🪙"});
        PictureMap::Register("Panel", PictureMap::Shape{.color = Color::Rgb(40, 60, 90)});
        PictureMap::Register("Play", PictureMap::Shape{.kind = PictureMap::ShapeKind::Button,
                                                       .color = Color::Rgb(60, 170, 80),
                                                       .label = "PLAY"});
        PictureMap::Register(
            "Card", PictureMap::Shape{
                        .kind = PictureMap::ShapeKind::CardFace, .rank = "A", .suit = "hearts"});
        PictureMap::Register("Ball", PictureMap::Shape{.kind = PictureMap::ShapeKind::Circle});
        for (int i = 0; i < 8; ++i)
            PictureMap::Register(
                "Sector" + std::to_string(i),
                PictureMap::Shape{.kind = PictureMap::ShapeKind::WheelSector,
                                  .color = i % 2 ? Color::Rgb(180, 30, 30) : Color::Rgb(20, 20, 20),
                                  .startDegrees = i * 45.f,
                                  .sweepDegrees = 45,
                                  .innerRadius = 0.3f,
                                  .label = std::to_string(i * 3)});
        partial = Offscreen();
        partial->Install();
        whole = Offscreen();
        BuildScene();
    }
    void TearDown() override {
        partial->Uninstall();
        PictureMap::Clear();
    }

    // Something of every kind the painter draws, overlapping what moves.
    void BuildScene() {
        auto& canvas = ui::MakeCanvas("Canvas");
        Transform& root = canvas.transform();
        ui::MakeImage(root, "Backdrop", UiRect::FromCorner(0, 0, 540, 960), "Panel");
        ui::MakeText(root, "Title", UiRect::FromCorner(20, 860, 500, 80), "Casino night", 44,
                     Color::White());
        ui::MakeText(root, "Story", UiRect::FromCorner(20, 620, 300, 220),
                     "A long line of words that wraps over several lines of the box and runs "
                     "on past its bottom edge into what lies below it",
                     22, Color::Rgb(230, 230, 200), TextAnchor::UpperLeft);
        ui::MakeImage(root, "Card", UiRect::FromCorner(350, 640, 120, 170), "Card");
        ui::MakeImage(root, "BigCoin", UiRect::FromCorner(330, 480, 150, 150), "Coin");

        auto& wheel = ui::MakeRect(root, "Wheel", UiRect::FromCorner(40, 300, 260, 260));
        wheelHolder = &wheel.gameObject().transform();
        for (int i = 0; i < 8; ++i)
            ui::MakeImage(wheel, "Sector" + std::to_string(i), UiRect::FromCorner(0, 0, 260, 260),
                          "Sector" + std::to_string(i));
        ball = &ui::MakeImage(wheel, "Ball", UiRect::FromCorner(120, 230, 20, 20), "Ball");
        // A picture that turns with the wheel.
        ui::MakeImage(wheel, "Hub", UiRect::FromCorner(100, 100, 60, 60), "Coin");

        // The pulsing button: a picture, a word and an emoji, scaled together.
        auto& pulse = ui::MakeRect(root, "Pulse", UiRect::FromCorner(300, 300, 200, 90));
        pulseHolder = &pulse.gameObject().transform();
        ui::MakeImage(pulse, "Face", UiRect::FromCorner(0, 0, 200, 90), "Play");
        ui::MakeImage(pulse, "Icon", UiRect::FromCorner(10, 20, 50, 50), "Coin");
        ui::MakeText(pulse, "Reward", UiRect::FromCorner(60, 0, 140, 40), "+25", 26,
                     Color::White());
        // Drawn over the button's corner: a scaled picture, half see-through.
        ui::MakeImage(root, "Neighbour", UiRect::FromCorner(470, 350, 60, 60), "Coin");
        ui::MakeImage(root, "Left", UiRect::FromCorner(276.5f, 361.3f, 61.7f, 60), "Coin");
        ui::MakeImage(root, "Veil", UiRect::FromCorner(440, 250, 80, 80), {},
                      Color::Rgb(255, 255, 255, 90));
        ui::MakeText(root, "Overlap", UiRect::FromCorner(420, 280, 120, 40), "12:00", 24,
                     Color::Black());

        // A masked list whose rows slide.
        auto& viewport = ui::MakeImage(root, "Viewport", UiRect::FromCorner(20, 40, 500, 200), {},
                                       Color::Rgb(10, 10, 10));
        viewport.gameObject().AddComponent<Mask>();
        auto& rows =
            ui::MakeRect(viewport.transform(), "Rows", UiRect::FromCorner(0, -100, 500, 400));
        rowsHolder = &rows;
        for (int i = 0; i < 8; ++i) {
            auto& row = ui::MakeRect(rows, "Row" + std::to_string(i),
                                     UiRect::FromCorner(0, 350 - i * 50.f, 500, 46));
            ui::MakeImage(row, "Coin", UiRect::FromCorner(5, 3, 40, 40), "Coin");
            ui::MakeText(row, "Name", UiRect::FromCorner(60, 0, 300, 46),
                         "Player " + std::to_string(i) + " 😀", 24, Color::White(),
                         TextAnchor::MiddleLeft);
        }
        clock = &ui::MakeText(root, "Clock", UiRect::FromCorner(380, 880, 140, 60), "00", 30,
                              Color::White());
        blink = &ui::MakeImage(root, "Blink", UiRect::FromCorner(200, 560, 60, 60), "Coin");
    }

    engine::testing::Loop loop;
    std::unique_ptr<Renderer> partial, whole;
    Transform* wheelHolder = nullptr;
    Transform* pulseHolder = nullptr;
    RectTransform* rowsHolder = nullptr;
    Image* ball = nullptr;
    Image* blink = nullptr;
    Text* clock = nullptr;
};

TEST_F(PartialRepaintTest, EveryRepaintedFrameHasThePixelsOfAWholePaint) {
    struct Motion {
        const char* what;
        std::function<void(int frame)> apply;
    };
    std::vector<Motion> motions = {
        {"a pulse",
         [&](int f) {
             float s = 1 + 0.06f * (f % 12) / 11.f;
             pulseHolder->SetLocalScale({s, s, 1});
         }},
        {"a wheel turning with its ball",
         [&](int f) {
             wheelHolder->SetRotation(f * 7.3f);
             ball->rectTransform().anchoredPosition.y -= 1.5f;
         }},
        {"a sliding masked list", [&](int) { rowsHolder->anchoredPosition.y += 3.7f; }},
        {"a text and a blinking picture",
         [&](int f) {
             clock->text = std::to_string(10 + f);
             blink->gameObject().SetActive(f % 3 != 0);
         }},
        {"everything at once",
         [&](int f) {
             float s = 1 + 0.06f * (f % 12) / 11.f;
             pulseHolder->SetLocalScale({s, s, 1});
             wheelHolder->SetRotation(f * 5.1f);
             rowsHolder->anchoredPosition.y -= 2.3f;
             clock->text = std::to_string(f);
         }},
    };
    loop.Step();  // the first frame is painted whole
    for (auto& motion : motions) {
        uint64_t partialBefore = partial->partialFrames();
        for (int f = 0; f < 24; ++f) {
            motion.apply(f);
            loop.Step();
            std::string diff = FirstDifference(partial->ShownFrame(), whole->CaptureFrame());
            ASSERT_TRUE(diff.empty()) << motion.what << ", frame " << f << ": " << diff;
        }
        EXPECT_GT(partial->partialFrames() - partialBefore, 12u) << motion.what;
    }
}

TEST_F(PartialRepaintTest, AScaledButtonRepaintsAboutItsOwnRectangleOnly) {
    loop.Step();
    // Painted pixels per frame: the kept canvas against an all-black one.
    auto changed = [](const Capture& before, const Capture& after) {
        long n = 0;
        for (size_t i = 0; i < before.rgba.size(); i += 4)
            n += !std::equal(&before.rgba[i], &before.rgba[i] + 4, &after.rgba[i]);
        return n;
    };
    Capture before = partial->ShownFrame();
    pulseHolder->SetLocalScale({1.06f, 1.06f, 1});
    loop.Step();
    EXPECT_EQ(partial->partialFrames(), 1u);
    Capture after = partial->ShownFrame();
    long moved = changed(before, after);
    EXPECT_GT(moved, 0);
    // Nothing outside the button's grown rectangle (and the veil over it) changed.
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x) {
            bool near = x >= 290 && x <= 530 && y >= 960 - 400 && y <= 960 - 240;
            if (near) continue;
            size_t i = (static_cast<size_t>(y) * after.width + x) * 4;
            ASSERT_TRUE(std::equal(&before.rgba[i], &before.rgba[i] + 4, &after.rgba[i]))
                << "changed at (" << x << ", " << y << ")";
        }
}

TEST_F(PartialRepaintTest, AWindowWithoutAGpuKeepsItsCanvasAndFollowsItsSize) {
    partial->Uninstall();
    RendererConfig config;  // a window: the dummy video driver has no OpenGL
    std::string error;
    partial = Renderer::Create(config, &error);
    ASSERT_TRUE(partial) << error;
    ASSERT_TRUE(partial->hasWindow());
    EXPECT_TRUE(partial->keepsCanvas());
    partial->Install();
    whole = Offscreen(partial->width(), partial->height());  // the window fits the display
    loop.Step();
    for (int f = 0; f < 6; ++f) {
        pulseHolder->SetLocalScale({1 + 0.01f * f, 1 + 0.01f * f, 1});
        loop.Step();
        std::string diff = FirstDifference(partial->ShownFrame(), whole->CaptureFrame());
        ASSERT_TRUE(diff.empty()) << "frame " << f << ": " << diff;
    }
    EXPECT_EQ(partial->partialFrames(), 5u);  // the first scale is 1: unchanged

    // The window is the one the renderer opened (its GPU probe came and went).
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 16 && !window; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id);
            w && !(SDL_GetWindowFlags(w) & SDL_WINDOW_HIDDEN))
            window = w;
    ASSERT_TRUE(window);
    SDL_SetWindowSize(window, 300, 500);
    uint64_t painted = partial->drawnFrames();
    loop.Step();
    EXPECT_EQ(partial->drawnFrames(), painted + 1);
    EXPECT_EQ(partial->width(), 300);
    EXPECT_EQ(partial->height(), 500);
    EXPECT_EQ(partial->ShownFrame().height, 500);
}

// Steps as plain rectangles: the extent is the quad's pixel rectangle.
render::DrawList Frame(const std::vector<SDL_Rect>& rects, std::vector<bool> whole = {}) {
    render::DrawList list;
    list.Clear(540, 960, Color::Black(), 0);
    for (size_t i = 0; i < rects.size(); ++i) {
        auto& step = list.Next();
        step.quad.origin = {static_cast<float>(rects[i].x), static_cast<float>(rects[i].y)};
        step.quad.width = static_cast<float>(rects[i].w);
        step.quad.height = static_cast<float>(rects[i].h);
        step.content = i < whole.size() && whole[i] ? "whole" : "";
        list.Commit();
    }
    return list;
}

render::Extent RectOf(const render::DrawStep& step) {
    return {{static_cast<int>(step.quad.origin.x), static_cast<int>(step.quad.origin.y),
             static_cast<int>(step.quad.width), static_cast<int>(step.quad.height)},
            step.content == "whole"};
}

TEST(DamageTest, MarksWhereDifferingStepsWereAndAreAndGrowsOverWholeSteps) {
    const SDL_Rect a{0, 0, 540, 960}, b{10, 10, 50, 50}, c{300, 300, 40, 40}, d{400, 800, 60, 60};
    struct Case {
        const char* what;
        std::vector<SDL_Rect> before, after;
        std::vector<bool> whole;
        std::vector<SDL_Rect> expected;  // empty with full: the whole frame
        bool full = false;
    };
    std::vector<Case> cases = {
        {"a moved step", {a, b, c, d}, {a, b, {310, 300, 40, 40}, d}, {}, {{300, 300, 50, 40}}},
        {"two far apart",
         {a, b, c, d},
         {a, {12, 10, 50, 50}, c, {400, 790, 60, 60}},
         {},
         {{10, 10, 52, 50}, {400, 790, 60, 70}}},
        {"an inserted step", {a, b, d}, {a, b, c, d}, {}, {c}},
        {"a removed step", {a, b, c, d}, {a, c, d}, {}, {b}},
        {"a whole step cut by the change",
         {a, {100, 100, 100, 100}, {180, 180, 60, 60}},
         {a, {150, 150, 20, 20}, {180, 180, 60, 60}},
         {false, false, true},
         {{100, 100, 140, 140}}},
        {"most of the frame", {a, b}, {a, {0, 0, 540, 600}}, {}, {}, true},
    };
    for (auto& k : cases) {
        auto last = Frame(k.before, k.whole);
        auto next = Frame(k.after, k.whole);
        render::Damage damage;
        damage.Find(last, next, RectOf);
        EXPECT_EQ(damage.full(), k.full) << k.what;
        std::vector<SDL_Rect> got = damage.rects();
        ASSERT_EQ(got.size(), k.expected.size()) << k.what;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(SDL_RectEquals(&got[i], &k.expected[i]))
                << k.what << ": " << got[i].x << "," << got[i].y << " " << got[i].w << "x"
                << got[i].h;
    }
}

}  // namespace
