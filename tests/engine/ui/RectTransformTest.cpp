/*
 * Checks how a rect's anchors, pivot, offsets and size turn into a screen rect, and how the result
 * reacts to parents, canvas scaling, rotation and caching. Each test builds rects under the
 * fixture's canvas, changes fields or calls setters, then reads ScreenRect() back and compares it
 * through ExpectRect. Coordinates start at the lower-left corner with y upwards. Until a test
 * resizes the screen the scale is 1, so canvas units and screen pixels are the same numbers.
 */
#include "UiFixture.hpp"
#include "engine/ui/Screen.hpp"

namespace engine::ui_test {
namespace {

// Compares each component by itself with a small tolerance, because the rects come out of float
// arithmetic. The checks are EXPECTs, so one failure still reports the other components.
void ExpectRect(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheScreenRect) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect screen;
    };
    // Parent: 200 x 100 at (100, 200) on the canvas.
    const Case cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {50, 20}, {175, 240, 50, 20}},
        {"offset from centre",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {10, -5},
         {50, 20},
         {185, 235, 50, 20}},
        {"top-left pivot at top-left",
         {0, 1},
         {0, 1},
         {0, 1},
         {5, -5},
         {40, 30},
         {105, 265, 40, 30}},
        {"stretched with insets",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-20, -10},
         {110, 205, 180, 90}},
        {"stretched width, fixed height at bottom",
         {0, 0},
         {1, 0},
         {.5f, 0},
         {0, 0},
         {0, 25},
         {100, 200, 200, 25}},
        {"pivot at right edge", {1, .5f}, {1, .5f}, {1, .5f}, {0, 0}, {60, 10}, {240, 245, 60, 10}},
    };
    // The expected rects follow from this parent. For "top-left pivot at top-left" the anchor is
    // the parent's corner (100, 300); the offset (5, -5) moves the pivot to (105, 295), and a
    // pivot at the top puts the lower edge 30 below, at 265. For "stretched with insets" sizeDelta
    // adds to the anchored span: 200 - 20 = 180 wide and 100 - 10 = 90 high.
    auto& parent = ui::MakeRect(root(), "Parent", At(100, 200, 200, 100));
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& rt = ui::MakeRect(parent, c.name, UiRect{});
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.anchoredPosition;
        rt.sizeDelta = c.sizeDelta;
        ExpectRect(rt.ScreenRect(), c.screen);
        EXPECT_TRUE(rt.ContainsScreenPoint(c.screen.center()));
        // One pixel left of the left edge, so a hit area even slightly too wide fails.
        EXPECT_FALSE(rt.ContainsScreenPoint({c.screen.x - 1, c.screen.y}));
    }
}

TEST_F(RectTransformTest, ChildrenFollowWhenTheParentResizesOrMoves) {
    auto& parent = ui::MakeRect(root(), "Parent", At(0, 0, 200, 100));
    auto& fill = ui::MakeRect(parent, "Fill", UiRect::Fill(10, 10, 10, 10));
    auto& corner = ui::MakeRect(parent, "Corner", UiRect::Anchored({1, 1}, {0, 0}, {20, 20}));
    // The parent grows from its lower-left corner and then shifts, so it covers x 50 to 350 and y
    // 0 to 200. Fill keeps its 10-unit insets (300 - 20 = 280 wide), and Corner stays against the
    // top-right corner: 350 - 20 = 330, 200 - 20 = 180.
    parent.sizeDelta = {300, 200};
    parent.anchoredPosition += Vec2{50, 0};
    ExpectRect(fill.ScreenRect(), {60, 10, 280, 180});
    ExpectRect(corner.ScreenRect(), {330, 180, 20, 20});
}

TEST_F(RectTransformTest, SizeAndOffsetSettersWorkRelativeToTheAnchors) {
    auto& parent = ui::MakeRect(root(), "Parent", At(0, 0, 200, 100));
    auto& rt = ui::MakeRect(parent, "Child", UiRect::Fill());
    // The anchors span the parent's 200 units, so a width of 150 is stored as sizeDelta 150 - 200
    // = -50.
    rt.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 150);
    EXPECT_FLOAT_EQ(rt.size().x, 150);
    EXPECT_FLOAT_EQ(rt.sizeDelta.x, -50);
    // The insets run left, bottom, right, top: the width is 200 - 5 - 7 = 188 and the height 100 -
    // 6 - 8 = 86. offsetMax is measured from the upper-right anchor, hence its negative values.
    rt.Stretch(5, 6, 7, 8);
    ExpectRect(rt.ScreenRect(), {5, 6, 188, 86});
    EXPECT_EQ(rt.offsetMin(), (Vec2{5, 6}));
    EXPECT_EQ(rt.offsetMax(), (Vec2{-7, -8}));
}

TEST_F(RectTransformTest, LocalPositionWritesBackToAnchoredPositionAndReparentingKeepsThePlace) {
    auto& a = ui::MakeRect(root(), "A", At(100, 100, 100, 100));
    auto& b = ui::MakeRect(root(), "B", At(300, 500, 100, 100));
    auto& child = ui::MakeRect(a, "Child", UiRect::Centered({10, 10}, {20, 20}));
    Rect before = child.ScreenRect();
    // With true the child keeps its place on screen, so its anchoredPosition has to be worked out
    // again against b.
    child.SetParent(&b, true);
    ExpectRect(child.ScreenRect(), before);
    child.SetPosition({350, 550, 0});  // b's centre in world (= screen) space
    EXPECT_NEAR(child.anchoredPosition.x, 0, 1e-3f);
    EXPECT_NEAR(child.anchoredPosition.y, 0, 1e-3f);
}

TEST_F(RectTransformTest, CanvasLetterboxesTheReferenceResolutionIntoTheScreen) {
    auto& panel = ui::MakeRect(root(), "Panel", At(0, 0, 540, 960));
    auto& corner = ui::MakeRect(root(), "Corner", At(0, 0, 54, 96));

    Screen::SetSize(1080, 1920);  // exactly twice the reference
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
    ExpectRect(panel.ScreenRect(), {0, 0, 1080, 1920});

    // The smaller ratio decides the scale: 1000 / 540 is above 1 but 960 / 960 is 1. The spare
    // width is halved, (1000 - 540) / 2 = 230, and shifts everything on the canvas.
    Screen::SetSize(1000, 960);  // wider: bars left and right, scale 1
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
    ExpectRect(panel.ScreenRect(), {230, 0, 540, 960});
    ExpectRect(corner.ScreenRect(), {230, 0, 54, 96});

    Screen::SetSize(270, 960);  // narrower: scale 0.5, bars top and bottom
    ExpectRect(panel.ScreenRect(), {0, 240, 270, 480});
    // The conversion takes off the 240-pixel bar before dividing by the scale: (480 - 240) / 0.5 =
    // 480. The way back multiplies first, 96 * 0.5 + 240 = 288.
    Vec2 canvasPoint = canvas->ScreenToCanvasPoint({135, 480});
    EXPECT_NEAR(canvasPoint.x, 270, 1e-3f);
    EXPECT_NEAR(canvasPoint.y, 480, 1e-3f);
    Vec2 screen = canvas->CanvasToScreenPoint({54, 96});
    EXPECT_NEAR(screen.x, 27, 1e-3f);
    EXPECT_NEAR(screen.y, 288, 1e-3f);
    Vec2 local = corner.ScreenToLocalPoint(corner.LocalToScreenPoint({3, -4}));
    EXPECT_NEAR(local.x, 3, 1e-3f);
    EXPECT_NEAR(local.y, -4, 1e-3f);
}

TEST_F(RectTransformTest, RotatedElementsHitTestTheirRealShape) {
    auto& rt = ui::MakeRect(root(), "Diamond", UiRect::Centered({0, 0}, {100, 100}));
    rt.SetLocalRotation(45);
    Vec2 c = rt.ScreenCenter();
    // A 100-unit square turned by 45 degrees reaches 50 * 1.414 = 70.7 from its centre, so 69 is
    // just inside. At (48, 48) the offsets add up to 96, beyond the 70.7 its slanted edge allows.
    EXPECT_TRUE(rt.ContainsScreenPoint(c + Vec2{0, 69}));    // a tip of the diamond
    EXPECT_FALSE(rt.ContainsScreenPoint(c + Vec2{48, 48}));  // inside the bounds, outside the shape
    EXPECT_NEAR(rt.ScreenRect().width, 141.42f, 0.01f);
}

TEST_F(RectTransformTest, AWorldCacheKeepsAnswersWhileItLivesAndForgetsThemAfter) {
    auto& parent = ui::MakeRect(root(), "Parent", At(100, 200, 200, 100));
    auto& child = ui::MakeRect(parent, "Child", UiRect::Fill(10, 10, 10, 10));
    Rect before = child.ScreenRect();
    {
        WorldCache outer;
        {
            WorldCache inner;
            // This first read under a scope happens in the inner one, yet the answer has to
            // outlast it, as the check after the parent moves shows.
            ExpectRect(child.ScreenRect(), before);
        }
        parent.anchoredPosition += Vec2{50, 0};  // unseen: the outer scope still keeps them
        ExpectRect(child.ScreenRect(), before);
    }
    ExpectRect(child.ScreenRect(), {before.x + 50, before.y, before.width, before.height});
    EXPECT_FALSE(WorldCache::Active());
}

// Past a few dozen answers a scope indexes what it keeps; each answer must
// still be the one worked out without a scope.
TEST_F(RectTransformTest, AScopeKeepingManyAnswersGivesEachOneItsOwn) {
    // Even-numbered rects become the next parent, so the chain nests about twenty deep with
    // odd-numbered ones as side branches. Different sizes and the 5-degree turn on every third
    // rect make a mixed-up answer visible.
    Transform* parent = &root();
    std::vector<RectTransform*> chain;
    for (int k = 0; k < 40; ++k) {
        auto& rt =
            ui::MakeRect(*parent, "R" + std::to_string(k), At(2, 1, 300 - 5 * k, 300 - 5 * k));
        rt.SetLocalRotation(k % 3 == 0 ? 5.f : 0.f);
        chain.push_back(&rt);
        if (k % 2 == 0) parent = &rt;
    }
    // These have to be read before the WorldCache exists, or they would be cached answers
    // themselves.
    std::vector<Rect> plain;
    for (auto* rt : chain) plain.push_back(rt->ScreenRect());
    WorldCache still;
    // Going from the deepest rect up asks for children before their ancestors. The second read of
    // each rect must repeat the first.
    for (size_t k = chain.size(); k-- > 0;) {
        SCOPED_TRACE(k);
        ExpectRect(chain[k]->ScreenRect(), plain[k]);
        ExpectRect(chain[k]->ScreenRect(), plain[k]);
    }
}

}  // namespace
}  // namespace engine::ui_test
