// Every name is readable: characters the UI font lacks come from the fallback
// fonts, long one-line labels are cut with "…" inside their rectangle, and
// control and direction-override characters never reach a font.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/FontChain.hpp"
#include "engine/render/Painter.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/testing/Loop.hpp"
#include "engine/testing/TempDir.hpp"
#include "engine/ui/UiObjects.hpp"

namespace {

using namespace engine;
using engine::ui::UiRect;

constexpr const char* kMixed =
    "Ann \xF0\x9F\x98\x80 \xE4\xBD\xA0\xE5\xA5\xBD \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7";
constexpr const char* kEllipsis = "\xE2\x80\xA6";

bool FontsInstalled() {
    std::error_code ec;
    for (auto& path : {Renderer::DefaultFontPath(), Renderer::DefaultEmojiFontPath(),
                       Renderer::DefaultFallbackFontPaths()[0]})
        if (!std::filesystem::is_regular_file(path, ec)) return false;
    return true;
}

std::string LongName() {
    std::string name;
    while (name.size() < 1024) name += "Maximilian-";
    return name;
}

class TextFallbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FontsInstalled()) GTEST_SKIP() << "the UI, emoji and CJK fonts are not installed";
        TTF_Init();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        painter = std::make_unique<render::Painter>(
            sdl,
            render::PainterConfig{Renderer::DefaultFontPath(), Renderer::DefaultEmojiFontPath(),
                                  Renderer::DefaultFallbackFontPaths(), 64});
    }
    void TearDown() override {
        painter.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        if (surface) TTF_Quit();
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<render::Painter> painter;
};

TEST_F(TextFallbackTest, EachCharacterComesFromAFontThatHasIt) {
    auto& chain = painter->fonts();
    auto runs = chain.Split(kMixed);
    std::string joined;
    std::vector<int> fonts;
    for (auto& run : runs) {
        EXPECT_FALSE(run.replaced) << run.text;
        for (auto& cp : render::DecodeUtf8(run.text))
            EXPECT_TRUE(chain.Covers(run.font, cp.value))
                << "U+" << std::hex << cp.value << " in font " << run.font;
        joined += run.text;
        fonts.push_back(run.font);
    }
    EXPECT_EQ(joined, kMixed);
    // Latin, emoji, space, CJK, space, then the Arabic back in the UI font, right to left.
    EXPECT_EQ(fonts, (std::vector<int>{0, 1, 0, 2, 0, 0}));
    EXPECT_STREQ(runs.back().rtlScript, "Arab");
    EXPECT_EQ(runs[0].rtlScript, nullptr);

    // Two Arabic words are one right-to-left run, the space between them included.
    auto words = chain.Split("\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD9\x83 ok");
    ASSERT_EQ(words.size(), 2u);
    EXPECT_STREQ(words[0].rtlScript, "Arab");
    EXPECT_EQ(words[1].text, " ok");

    // A joined family is one run of the emoji font, drawn as one picture.
    const char* family = "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
    auto joinedRuns = chain.Split(family);
    ASSERT_EQ(joinedRuns.size(), 1u);
    EXPECT_EQ(joinedRuns[0].font, 1);

    // A character no font has shows as the replacement mark, and only it.
    auto missing = chain.Split(
        "a\xF3\xBF\xBF\xBD"
        "b");  // U+FFFFD, private use
    ASSERT_EQ(missing.size(), 3u);
    EXPECT_TRUE(missing[1].replaced);
    EXPECT_EQ(missing[1].text, "\xEF\xBF\xBD");
}

TEST_F(TextFallbackTest, ControlAndDirectionOverrideCharactersAreRemoved) {
    EXPECT_EQ(render::Printable("A\x01"
                                "B\x7F"
                                "C\tD",
                                true),
              "ABCD");
    EXPECT_EQ(render::Printable("one\ntwo", true), "one\ntwo");
    EXPECT_EQ(render::Printable("one\ntwo", false), "onetwo");
    // U+202E (right-to-left override) and U+2066 (left-to-right isolate).
    EXPECT_EQ(render::Printable("x\xE2\x80\xAEy\xE2\x81\xA6z", true), "xyz");
    EXPECT_EQ(render::Printable("bad \xFF byte", true), "bad \xEF\xBF\xBD byte");
}

TEST_F(TextFallbackTest, AnOverlongLabelKeepsItsMinimumSizeAndIsCutWithAnEllipsis) {
    render::TextStyle oneLine;
    oneLine.fontSize = 26;
    oneLine.minSize = 10;
    oneLine.wrap = false;
    oneLine.bestFit = true;
    auto lines = painter->LaidOutLines(LongName(), oneLine, 260, 40);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].ends_with(kEllipsis)) << lines[0];
    EXPECT_TRUE(LongName().starts_with(lines[0].substr(0, lines[0].size() - 3)));
    EXPECT_GT(lines[0].size(), 20u) << "cut at the minimum size, not smaller";

    // A short name is left alone.
    EXPECT_EQ(painter->LaidOutLines(kMixed, oneLine, 260, 40), std::vector<std::string>{kMixed});

    // A wrapped text that overflows even at its minimum size ends its last whole line with "…".
    render::TextStyle wrapped = oneLine;
    wrapped.wrap = true;
    auto block = painter->LaidOutLines(LongName(), wrapped, 260, 40);
    ASSERT_FALSE(block.empty());
    EXPECT_LE(block.size(), 3u);
    EXPECT_TRUE(block.back().ends_with(kEllipsis)) << block.back();
}

// The pixels of a PNG that differ from the background, as a bounding box per region.
struct Ink {
    int count = 0, colourful = 0;
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
};

TEST(TextFallbackScreenshotTest, NamesDrawInsideTheirRows) {
    if (!FontsInstalled()) GTEST_SKIP() << "the UI, emoji and CJK fonts are not installed";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::testing::Loop loop;
    RendererConfig config;
    config.window = false;
    config.background = Color::Black();
    std::string error;
    auto renderer = Renderer::Create(config, &error);
    ASSERT_TRUE(renderer) << error;
    auto& canvas = ui::MakeCanvas("Canvas");
    // Two scoreboard rows: 470 x 46, the name label 260 x 40 inside from x = 76.
    const int rowX = 35, rowW = 470, rowH = 46, rowY[2] = {600, 540};
    const std::string names[2] = {kMixed, LongName()};
    for (int i = 0; i < 2; ++i) {
        auto& row = ui::MakeRect(canvas.transform(), "Row" + std::to_string(i),
                                 UiRect::FromCorner(rowX, rowY[i], rowW, rowH));
        auto& name = ui::MakeText(row, "UserName", UiRect::Anchored({0, 0.5f}, {76, 0}, {260, 40}),
                                  names[i], 26, Color::White(), TextAnchor::MiddleLeft);
        name.bestFit = true;
        name.wrap = false;
    }
    loop.Step();
    engine::testing::TempDir dir;
    auto path = (dir / "rows.png").string();
    ASSERT_TRUE(renderer->Screenshot(path, &error)) << error;
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(png);

    Ink rows[2], outside;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x) {
            auto* p = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
            int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
            if (hi < 24) continue;
            int up = rgba->h - 1 - y;  // canvas units, y up
            Ink* ink = &outside;
            for (int i = 0; i < 2; ++i)
                if (x >= rowX && x < rowX + rowW && up >= rowY[i] && up < rowY[i] + rowH)
                    ink = &rows[i];
            ++ink->count;
            if (hi - lo > 80) ++ink->colourful;
            ink->minX = std::min(ink->minX, x);
            ink->maxX = std::max(ink->maxX, x);
            ink->minY = std::min(ink->minY, up);
            ink->maxY = std::max(ink->maxY, up);
        }
    SDL_FreeSurface(rgba);
    EXPECT_EQ(outside.count, 0) << "ink outside the rows, x " << outside.minX << "-" << outside.maxX
                                << ", y " << outside.minY << "-" << outside.maxY;
    for (int i = 0; i < 2; ++i) {
        EXPECT_GT(rows[i].count, 200) << "row " << i;
        EXPECT_GE(rows[i].minX, rowX + 76) << "row " << i;
        EXPECT_LE(rows[i].maxX, rowX + 76 + 260) << "row " << i;
    }
    EXPECT_GT(rows[0].colourful, 30) << "the emoji keeps its colours";
}

}  // namespace
