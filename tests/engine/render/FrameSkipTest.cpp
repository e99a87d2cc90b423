// A still screen is painted once; anything visible that changes paints again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/anim/Tweens.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/testing/Loop.hpp"
#include "engine/ui/UiObjects.hpp"

namespace {

using namespace engine;
using engine::ui::UiRect;

class FrameSkipTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        renderer = Make(false);
        canvas = &ui::MakeCanvas("Canvas");
        box = &ui::MakeImage(canvas->transform(), "Box", UiRect::FromCorner(10, 10, 100, 100), {},
                             Color::Rgb(200, 40, 40));
        label = &ui::MakeText(canvas->transform(), "Label", UiRect::FromCorner(10, 200, 300, 60),
                              "Hello", 30, Color::White());
    }
    void TearDown() override {
        if (renderer) renderer->Uninstall();
    }

    static std::unique_ptr<Renderer> Make(bool window, bool drawAlways = false) {
        RendererConfig config;
        config.window = window;
        config.drawAlways = drawAlways;
        std::string error;
        auto r = Renderer::Create(config, &error);
        EXPECT_TRUE(r) << error;
        if (r) r->Install();
        return r;
    }

    // Frames painted over the next n frames.
    uint64_t Painted(int n = 5) {
        uint64_t before = renderer->drawnFrames();
        for (int i = 0; i < n; ++i) loop.Step();
        return renderer->drawnFrames() - before;
    }

    engine::testing::Loop loop;
    std::unique_ptr<Renderer> renderer;
    Canvas* canvas = nullptr;
    Image* box = nullptr;
    Text* label = nullptr;
};

TEST_F(FrameSkipTest, AStillSceneIsPaintedOnceThenAgainOnlyForAVisibleChange) {
    EXPECT_EQ(Painted(), 1u);
    EXPECT_EQ(Painted(), 0u);
    EXPECT_EQ(renderer->walkedFrames(), 10u);

    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    std::vector<Case> cases = {
        {"a move", [&] { box->rectTransform().anchoredPosition.x += 1; }},
        {"a text", [&] { label->text = "Hello!"; }},
        {"a colour only", [&] { box->color = Color::Rgb(200, 40, 41); }},
        {"hiding", [&] { box->gameObject().SetActive(false); }},
        {"showing", [&] { box->gameObject().SetActive(true); }},
        {"a sprite", [&] { box->sprite = "no_such_picture"; }},
        {"a fill",
         [&] {
             box->type = ImageType::Filled;
             box->fillAmount = 0.5f;
         }},
    };
    for (auto& c : cases) {
        c.apply();
        EXPECT_EQ(Painted(), 1u) << c.change;
    }
}

TEST_F(FrameSkipTest, ATweenPaintsEveryFrameItRunsAndARoutineThatChangesNothingNone) {
    Painted();
    StartRoutine([]() -> Routine {
        for (int i = 0; i < 30; ++i) co_await NextFrame{};
    }());
    EXPECT_EQ(Painted(20), 0u);

    Tweens::AnchoredMove(box->rectTransform(), {200, 300}, 0.5f);
    EXPECT_EQ(Painted(20), 20u);  // 1/3 s of a 1/2 s move: every frame moved
    Painted(30);
    EXPECT_EQ(Painted(10), 0u);  // the move has ended
}

TEST_F(FrameSkipTest, SceneLoadsWindowEventsAndScreenshotsAlwaysPaint) {
    Painted();
    SceneManager::Register("Empty", [](Scene&) {});
    SceneManager::LoadSceneAsync("Empty");
    EXPECT_EQ(Painted(), 1u);
    EXPECT_EQ(renderer->CaptureFrame().width, renderer->width());
    EXPECT_EQ(renderer->drawnFrames(), 3u);
    EXPECT_EQ(Painted(), 0u);

    renderer->Uninstall();
    renderer = Make(true);
    ASSERT_TRUE(renderer->hasWindow());
    EXPECT_EQ(Painted(), 1u);
    for (Uint8 what : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
        EXPECT_EQ(Painted(), 1u) << int(what);
    }
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    SDL_PushEvent(&motion);
    EXPECT_EQ(Painted(), 1u);
}

TEST_F(FrameSkipTest, DrawAlwaysPaintsEveryFrame) {
    renderer->Uninstall();
    renderer = Make(false, /*drawAlways=*/true);
    EXPECT_EQ(Painted(), 5u);
}

TEST(DrawListTest, FramesAreEqualOnlyWithTheSameSizePicturesAndSteps) {
    auto frame = [](int width, Color colour, uint64_t pictures = 0) {
        render::DrawList list;
        list.Clear(width, 960, Color::Black(), pictures);
        for (int i = 0; i < 3; ++i) {
            auto& step = list.Next();
            step.kind = render::DrawStep::Kind::Text;
            step.content = "row " + std::to_string(i);
            step.quad.width = 100;
            step.color = i == 2 ? colour : Color::White();
            list.Commit();
        }
        return list;
    };
    Color grey = Color::Rgb(128, 128, 128);
    auto base = frame(540, grey);
    EXPECT_TRUE(base.SameAs(frame(540, grey)));
    auto tinted = frame(540, Color::Rgb(128, 128, 129));
    EXPECT_NE(base.hash(), tinted.hash());
    EXPECT_FALSE(base.SameAs(tinted));
    EXPECT_FALSE(base.SameAs(frame(541, grey)));
    EXPECT_FALSE(base.SameAs(frame(540, grey, 1)));

    // Storage is reused: a shorter frame after a longer one compares by its own steps.
    render::DrawList reused = frame(540, grey);
    reused.Clear(540, 960, Color::Black(), 0);
    EXPECT_EQ(reused.size(), 0u);
    EXPECT_FALSE(reused.SameAs(base));
}

}  // namespace
