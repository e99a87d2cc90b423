/*
 * Checks where layout groups put their children, with positions worked out by hand. The fixture
 * gives a 400 x 300 group at the screen origin; tests add children, set up a group component and
 * then either call Rebuild or step the loop, which lays out changed groups. Positions count y
 * upwards, while rows fill from the top down, so later rows have smaller y values.
 */
#include "UiFixture.hpp"
#include "engine/ui/LayoutGroup.hpp"

namespace engine::ui_test {
namespace {

class LayoutTest : public UiTest {
protected:
    RectTransform* group = nullptr;
    std::vector<RectTransform*> children;

    void SetUp() override {
        // Must run first: it prepares the root that the group is attached to.
        UiTest::SetUp();
        group = &ui::MakeRect(root(), "Group", At(0, 0, 400, 300));
    }
    // Appends to children, so several calls add up. Names start again at C0 on each call, so tell
    // children apart by index, not by name.
    void AddChildren(int n, Vec2 size = {50, 50}) {
        for (int i = 0; i < n; ++i)
            children.push_back(
                &ui::MakeRect(*group, "C" + std::to_string(i), UiRect::Centered({0, 0}, size)));
    }
    // Lower-left corner of child i in the group's frame (screen, since the group is at the origin).
    Vec2 Corner(int i) {
        Rect r = children[i]->ScreenRect();
        return {r.x, r.y};
    }
};

TEST_F(LayoutTest, GridPlacesThreeByTwoRowByRowFromTheTopLeft) {
    AddChildren(6);
    auto& grid = group->gameObject().AddComponent<GridLayoutGroup>();
    grid.padding = {10, 0, 20, 0};  // left, right, top, bottom
    grid.cellSize = {100, 40};
    grid.spacing = {5, 8};
    grid.constraint = GridConstraint::FixedColumnCount;
    grid.constraintCount = 3;
    grid.Rebuild();
    // Top row: 300 - 20 padding - 40 cell height = 240; the next is 40 + 8 lower, at 192. Columns
    // start at 10 and advance by 100 + 5.
    const Vec2 expected[6] = {{10, 240}, {115, 240}, {220, 240}, {10, 192}, {115, 192}, {220, 192}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(Corner(i).x, expected[i].x, 1e-3f);
        EXPECT_NEAR(Corner(i).y, expected[i].y, 1e-3f);
        EXPECT_EQ(children[i]->size(), (Vec2{100, 40}));
    }

    // Flexible: three columns fit into 10 + 3 * 100 + 2 * 5 <= 400 - 0; a fourth does not.
    grid.constraint = GridConstraint::Flexible;
    // The block stays where it was and just the filling order is mirrored, so child 0 takes the
    // place child 2 had.
    grid.startCorner = GridCorner::UpperRight;
    grid.Rebuild();
    int columns = 0, rows = 0;
    grid.GridShape(6, columns, rows);
    EXPECT_EQ(columns, 3);
    EXPECT_EQ(rows, 2);
    EXPECT_NEAR(Corner(0).x, 220, 1e-3f) << "starting at the right mirrors the columns";
    EXPECT_NEAR(Corner(2).x, 10, 1e-3f);
    EXPECT_NEAR(Corner(3).y, 192, 1e-3f);
}

TEST_F(LayoutTest, GridCentresTheBlockWithMiddleCenterAlignment) {
    AddChildren(6);
    auto& grid = group->gameObject().AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 100};
    grid.constraint = GridConstraint::FixedColumnCount;
    grid.constraintCount = 3;
    grid.childAlignment = TextAnchor::MiddleCenter;
    grid.Rebuild();
    EXPECT_NEAR(Corner(0).x, 50, 1e-3f);  // (400 - 300) / 2
    EXPECT_NEAR(Corner(0).y, 150, 1e-3f);
    // The block is 200 high, leaving 50 above and below, so the last row starts at 50 and the
    // first at 150.
    EXPECT_NEAR(Corner(5).y, 50, 1e-3f);
}

TEST_F(LayoutTest, HorizontalRowUsesPaddingSpacingAndAlignment) {
    AddChildren(3);
    // A different size for the middle child shows that each child's own width moves the next one:
    // 10 + 50 + 6 = 66, then 66 + 80 + 6 = 152.
    children[1]->sizeDelta = {80, 30};
    auto& row = group->gameObject().AddComponent<HorizontalLayoutGroup>();
    row.padding = {10, 10, 5, 5};
    row.spacing = 6;
    row.childAlignment = TextAnchor::MiddleLeft;
    row.Rebuild();
    EXPECT_NEAR(Corner(0).x, 10, 1e-3f);
    EXPECT_NEAR(Corner(1).x, 66, 1e-3f);
    EXPECT_NEAR(Corner(2).x, 152, 1e-3f);
    EXPECT_NEAR(Corner(0).y, 125, 1e-3f);  // centred in 300 - 10
    EXPECT_NEAR(Corner(1).y, 135, 1e-3f);

    row.childAlignment = TextAnchor::UpperRight;
    row.reverseArrangement = true;
    row.Rebuild();
    EXPECT_NEAR(Corner(0).x, 340, 1e-3f) << "reversed: the first child ends at the right";
    // Counting from the right edge at 390: child 0 starts at 340, child 1 at 340 - 6 - 80 = 254
    // and child 2 at 254 - 6 - 50 = 198.
    EXPECT_NEAR(Corner(2).x, 198, 1e-3f);
    EXPECT_NEAR(Corner(1).y, 265, 1e-3f);

    row.reverseArrangement = false;
    row.childControlWidth = row.childForceExpandWidth = true;
    row.Rebuild();
    // The padding leaves 380 and two gaps take 12, so the three children share 368 equally,
    // whatever widths they had.
    EXPECT_NEAR(children[0]->size().x, (380 - 12) / 3.f, 1e-3f);
    EXPECT_NEAR(Corner(2).x, 10 + 2 * ((380 - 12) / 3.f + 6), 1e-3f);
}

TEST_F(LayoutTest, LaysOutInLateUpdateOnlyWhenSomethingChanged) {
    AddChildren(2);
    auto& row = group->gameObject().AddComponent<HorizontalLayoutGroup>();
    row.spacing = 10;
    loop.Step();
    EXPECT_NEAR(Corner(1).x, 60, 1e-3f);

    children[0]->anchoredPosition += Vec2{0, -30};  // a tween moving a laid-out child
    // Moving a child doesn't count as a change to the layout. If it did, this step would put the
    // child back at y 250.
    loop.Step();
    EXPECT_NEAR(Corner(0).y, 220, 1e-3f) << "left where the tween put it";

    AddChildren(1);
    children[0]->gameObject().SetActive(false);
    loop.Step();
    // Adding and deactivating children do trigger a layout. The inactive child takes no space, so
    // child 1 moves to the start and child 2 follows at 50 + 10.
    EXPECT_NEAR(Corner(1).x, 0, 1e-3f);
    EXPECT_NEAR(Corner(2).x, 60, 1e-3f);
}

TEST_F(LayoutTest, ContentSizeFitterGrowsAScrollListToItsRows) {
    auto& scroll = ui::MakeScrollView(root(), "List", At(0, 0, 300, 200));
    auto& list = scroll.content->gameObject().AddComponent<VerticalLayoutGroup>();
    list.spacing = 10;
    list.padding = {0, 0, 5, 5};
    scroll.content->gameObject().AddComponent<ContentSizeFitter>().verticalFit =
        FitMode::PreferredSize;
    for (int i = 0; i < 5; ++i)
        ui::MakeRect(*scroll.content, "Row", UiRect::Centered({}, {300, 60}));
    // The fitter's new height is in place after a step; the scroll range below is worked out from
    // it.
    loop.Step();
    EXPECT_NEAR(scroll.content->size().y, 5 * 60 + 4 * 10 + 10, 1e-3f);

    scroll.SetVerticalNormalizedPosition(0);  // the bottom of the list
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0, 1e-4f);
    // With 350 of content in a view of 200, the bottom lies at an offset of 150 and the top at 0.
    EXPECT_NEAR(scroll.content->anchoredPosition.y, 350 - 200, 1e-3f);
    scroll.SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(scroll.content->anchoredPosition.y, 0, 1e-3f);
}

}  // namespace
}  // namespace engine::ui_test
