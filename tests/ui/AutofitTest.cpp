/*
 * Checks where two grid layouts and a circle layout place the children of an object, and how a
 * grid ranks them for drawing. A test builds a holder with Holder, adds a layout component, sets
 * its public fields, then triggers the layout through a setter, ReValidate or a frame of the loop.
 * Writing a field alone moves nothing, so the trigger has to come after the fields. Results are
 * read back through At as local positions, which keeps them independent of where the holder
 * stands.
 */
#include <cmath>

#include "UiFixture.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "ui/CircleAutofit.hpp"
#include "ui/GridAutofit.hpp"

namespace uitest {
namespace {

using Project::Utilities::Vector2Int;
using Project::Utilities::Autofits::CircleAutofit;

class AutofitTest : public UiTest {
protected:
    // Children are created in order, so the number in an item's name is also its child index, and
    // the layouts place items by that index.
    engine::GameObject& Holder(int children, engine::Vec3 position = {}) {
        auto& holder = engine::GameObject::Create("Holder");
        holder.transform().SetLocalPosition(position);
        for (int i = 0; i < children; ++i)
            engine::GameObject::Create("Item" + std::to_string(i), &holder.transform());
        return holder;
    }
    static engine::Vec3 At(engine::GameObject& holder, int child) {
        return holder.transform().GetChild(child)->localPosition();
    }
};

// The tolerance absorbs the rounding of sine and cosine, which rarely give an exact 0 or 1.
void ExpectNear(engine::Vec3 actual, engine::Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Children fill a row before the next one starts. Column c lies at (c - 1) * 2 and row r at (r -
// 0.5) * 1, so child 5, in column 2 of row 1, lands on (2, 0.5).
TEST_F(AutofitTest, AThreeByTwoGridIsCentredOnItsObject) {
    auto& holder = Holder(6);
    auto& grid = holder.AddComponent<Project::Utilities::Autofits::GridAutofit>();
    grid.elementsSpacing = {2, 1};
    ASSERT_TRUE(grid.SetElementsDimensions({3, 2}));
    ExpectNear(At(holder, 0), {-2, -0.5f, 0});
    ExpectNear(At(holder, 1), {0, -0.5f, 0});
    ExpectNear(At(holder, 3), {-2, 0.5f, 0});
    ExpectNear(At(holder, 5), {2, 0.5f, 0});

    // The setter lays the grid out again at once: column 2 moves from x = 2 to x = 1 without a
    // frame or ReValidate.
    grid.SetHorizontalSpacing(1);
    ExpectNear(At(holder, 5), {1, 0.5f, 0});
    EXPECT_EQ(grid.ElementCount(), 6);
}

// The global GridAutofit is a different class from the one in Project::Utilities::Autofits. Its
// signs are flipped, so child 0 takes the place that child 5 has in the other grid.
TEST_F(AutofitTest, TheReversedGridRunsFromTheOtherCorner) {
    auto& holder = Holder(6);
    auto& grid = holder.AddComponent<::GridAutofit>();
    grid.elementsSpacing = {2, 1};
    grid.SetHorizonalElementDimesions(3);
    grid.SetVerticalElementDimesions(2);
    ExpectNear(At(holder, 0), {2, 0.5f, 0});
    ExpectNear(At(holder, 5), {-2, -0.5f, 0});
}

TEST_F(AutofitTest, GridRefusesDimensionsItsChildrenCannotFillAndLaysOutWhenItStarts) {
    auto& holder = Holder(5);
    auto& grid = holder.AddComponent<Project::Utilities::Autofits::GridAutofit>();
    grid.elementsSpacing = {2, 1};
    grid.elementsDimensions = {5, 1};
    // Three by two needs six cells and there are five children, so the call returns false and the
    // earlier 5 by 1 stays in force.
    EXPECT_FALSE(grid.SetElementsDimensions({3, 2}));
    EXPECT_EQ(grid.elementsDimensions, (Vector2Int{5, 1}));
    // The first frame starts the component, which lays out the row: child 0 sits at (0 - 2) * 2 =
    // -4.
    Step();
    ExpectNear(At(holder, 0), {-4, 0, 0});

    // The one-axis setters of the reversed grid skip the test; missing children are left out.
    auto& reversed = Holder(2).AddComponent<::GridAutofit>();
    reversed.SetVerticalElementDimesions(3);
    reversed.SetHorizonalElementDimesions(3);
    EXPECT_EQ(reversed.elementsDimensions, (Vector2Int{3, 3}));
    // With no children, both the layout and the sorting pass must get through without touching an
    // item.
    auto& empty = Holder(0).AddComponent<Project::Utilities::Autofits::GridAutofit>();
    empty.ReValidate();
    empty.UpdateSortingOrder();
}

// The order grows by row and not by column: children 0 and 1 share the sprite order 0, while child
// 2, first of the second row, gets 5. The canvas of an item ranks one above its sprite, giving 1
// and 6, so a label stays over its own picture.
TEST_F(AutofitTest, LowerRowsDrawOverUpperOnes) {
    auto& holder = Holder(4);
    for (int i = 0; i < 4; ++i) {
        auto& item = holder.transform().GetChild(i)->gameObject();
        item.AddComponent<engine::SpriteRenderer>();
        auto& label =
            engine::GameObject::CreateWith<engine::RectTransform>("Label", &item.transform());
        label.AddComponent<engine::Canvas>().renderMode = engine::RenderMode::WorldSpace;
        label.AddComponent<engine::Text>();
    }
    auto& grid = holder.AddComponent<Project::Utilities::Autofits::GridAutofit>();
    grid.elementsDimensions = {2, 2};
    grid.UpdateSortingOrder();
    auto sprite = [&](int i) {
        return holder.transform().GetChild(i)->gameObject().GetComponent<engine::SpriteRenderer>();
    };
    auto layer = [&](int i) {
        return holder.transform()
            .GetChild(i)
            ->gameObject()
            .GetComponentInChildren<engine::Canvas>();
    };
    EXPECT_EQ(sprite(1)->sortingOrder, 0);
    EXPECT_EQ(sprite(2)->sortingOrder, 5);
    EXPECT_EQ(layer(0)->sortingOrder, 1);
    EXPECT_EQ(layer(3)->sortingOrder, 6);
    EXPECT_TRUE(layer(3)->overrideSorting);
}

// Item i of n stands at angle 2 * pi * i / n, with x from the sine and y from the cosine. The
// holder's z of 2 goes into the items' local z, but its x and y of 3 do not.
TEST_F(AutofitTest, FourItemsSitOnTheCircleClockwiseFromTheTop) {
    auto& holder = Holder(4, {3, 3, 2});
    auto& circle = holder.AddComponent<CircleAutofit>();
    circle.ReValidate();
    ExpectNear(At(holder, 0), {0, 1, 2});
    ExpectNear(At(holder, 1), {1, 0, 2});
    ExpectNear(At(holder, 2), {0, -1, 2});
    ExpectNear(At(holder, 3), {-1, 0, 2});

    circle.radius = 2;
    // acos(-1) is pi, so the shift is a quarter turn: item 0 goes from the top to the right, at
    // twice the distance.
    circle.radianAngleShift = std::acos(-1.f) / 2;
    circle.ReValidate();
    ExpectNear(At(holder, 0), {2, 0, 2});
}

TEST_F(AutofitTest, CircleItemsCanFaceTheCentreOrTakeAFixedAngle) {
    auto& holder = Holder(4);
    auto& circle = holder.AddComponent<CircleAutofit>();
    circle.isElementsFacingCenter = true;
    circle.ReValidate();
    // Item 1 sits at (1, 0): its up direction points along +x.
    auto* item = holder.transform().GetChild(1);
    // The rotation is in degrees and the up direction is (-sin a, cos a). Comparing sine and
    // cosine accepts -90 and 270 alike.
    const float a = item->localRotation() * std::acos(-1.f) / 180;
    EXPECT_NEAR(-std::sin(a), 1, 1e-5f);
    EXPECT_NEAR(std::cos(a), 0, 1e-5f);

    circle.isElementsFacingCenter = false;
    circle.isApplyZAngleToItems = 30.f;
    circle.ReValidate();
    EXPECT_FLOAT_EQ(item->localRotation(), 30);
}

TEST_F(AutofitTest, CircleMovesItemsOverTimeAndShufflesThemIntoPlaces) {
    auto& holder = Holder(4);
    auto& circle = holder.AddComponent<CircleAutofit>();
    circle.ReValidate();
    std::vector<engine::Vec3> places;
    for (int i = 0; i < 4; ++i) places.push_back(At(holder, i));

    circle.TryShuffleItems();
    // The extra tenth of a second lets the moves finish before positions are compared.
    loop->RunFor(circle.shuffleTweenTime + 0.1);
    std::vector<engine::Transform*> order;
    for (auto& item : circle.items) order.push_back(item.Get());
    // The shuffle reorders circle.items, and slot i of the list must match place i on the circle.
    // This has to run before the sort below, which destroys that order.
    for (size_t i = 0; i < order.size(); ++i) ExpectNear(order[i]->localPosition(), places[i]);
    // Every child is still there, once.
    std::sort(order.begin(), order.end());
    EXPECT_EQ(std::unique(order.begin(), order.end()), order.end());
    EXPECT_EQ(order.size(), 4u);
}

TEST_F(AutofitTest, DestroyedItemsLeaveTheCircleAndAnEmptyCircleDoesNothing) {
    auto& holder = Holder(3);
    auto& circle = holder.AddComponent<CircleAutofit>();
    engine::Destroy(holder.transform().GetChild(2)->gameObject());
    // ReValidate drops the destroyed child and spreads the remaining two half a turn apart, so
    // item 1 sits at the bottom.
    circle.ReValidate();
    EXPECT_EQ(circle.items.size(), 2u);
    ExpectNear(circle.items[1]->localPosition(), {0, -1, 0});
    Step();
    circle.TryShuffleItems();

    auto& empty = Holder(0).AddComponent<CircleAutofit>();
    empty.ReValidate();
    empty.TryShuffleItems();
    EXPECT_TRUE(empty.items.empty());
}

}  // namespace
}  // namespace uitest
