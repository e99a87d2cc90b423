// The meals on their own: placement over the design space, the flight to the
// mouth on explicit time, the spawn points given back.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/testing/Loop.hpp"
#include "engine/ui/Screen.hpp"
#include "slots/BonusGameController.hpp"
#include "slots/BonusGameFoodController.hpp"

namespace {

using engine::GameObject;
using engine::Vec3;

// Sets up a food controller with a mouth, a bare meal template and three points, without the bonus
// game scene. Arrivals are counted through the Eat event.
class BonusGameFood : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(1366, 1024);
        mouth = &GameObject::Create("Mouth");
        // Straight above the screen's middle: 1112 - 512 = 600 pixels for a meal that starts at
        // the centre point.
        mouth->transform().SetPosition({683, 1112, 0});
        food = &GameObject::Create("Food").AddComponent<BonusGameFoodController>();
        food->Mouth = &mouth->transform();
        food->mealTemplate = [](engine::Transform* parent) -> GameObject& {
            return GameObject::Create("Meal", parent);
        };
        // Points are offsets from the middle in design units. At a coefficient of 0.5, (-400, 200)
        // lands on 683 - 200 = 483 and 512 + 100 = 612.
        food->Spawns = {{0, 0, 0}, {-400, 200, 0}, {400, -200, 0}};
        BonusGameController::Eat.Add(engine::HandlerKey{this, "eat"}, [this] { ++eaten; });
    }

    engine::testing::Loop loop;
    GameObject* mouth = nullptr;
    BonusGameFoodController* food = nullptr;
    int eaten = 0;
};

TEST_F(BonusGameFood, OnA1366By1024ScreenMealsLieOnTheScaledPointsAndFlyAt1000PixelsASecond) {
    food->Init();
    EXPECT_FLOAT_EQ(food->xCoef, 0.5f);
    EXPECT_FLOAT_EQ(food->yCoef, 0.5f);
    EXPECT_EQ(food->middle, Vec3(683, 512, 0));
    ASSERT_EQ(food->Meals.size(), 3u);
    EXPECT_TRUE(food->Spawns.empty());

    GameObject* centre = nullptr;
    // The meals may take the points in any order, so the one at the centre is searched for by its
    // position.
    for (auto& meal : food->Meals) {
        Vec3 at = meal->transform().position();
        bool onAPoint =
            at == Vec3(683, 512, 0) || at == Vec3(483, 612, 0) || at == Vec3(883, 412, 0);
        EXPECT_TRUE(onAPoint) << at.x << "," << at.y;
        if (at == Vec3(683, 512, 0)) centre = meal.Get();
    }
    ASSERT_NE(centre, nullptr);

    // The Ref turns false once the object is destroyed, so it can still be asked at the end, when
    // the plain pointer no longer may be used.
    engine::Ref<GameObject> flying(centre);
    loop.Step();
    food->StartRoutine(food->MealMovement(flying));
    ASSERT_EQ(food->Spawns.size(), 1u);  // given back before its first move
    EXPECT_EQ(food->Spawns[0], Vec3(0, 0, 0));
    float step = 1000 * engine::Time::DeltaTime();
    // StartRoutine runs the flight up to its first wait, so the meal has already moved one step
    // and shrunk once, to 0.97, before the loop steps again.
    EXPECT_NEAR(centre->transform().position().y, 512 + step, 0.01);
    EXPECT_NEAR(centre->transform().localScale().x, 0.97f, 1e-5);
    loop.Step();
    EXPECT_NEAR(centre->transform().position().y, 512 + 2 * step, 0.01);
    EXPECT_NEAR(centre->transform().localScale().x, 0.97f * 0.97f, 1e-5);

    // 600 px at 1000 px/s: it is eaten once it is within 20 px, after 0.58 s.
    loop.RunFor(0.55);
    EXPECT_EQ(eaten, 0);
    loop.RunFor(0.1);
    EXPECT_EQ(eaten, 1);
    EXPECT_FALSE(flying);
}

TEST_F(BonusGameFood, ResetMealsStopsTheFlightsAndKeepsEveryPoint) {
    food->Init();
    food->MealGoToMouth();
    EXPECT_EQ(food->MealsInFlight(), 1);
    food->ResetMeals();
    // Long enough for any flight to arrive: the farthest point, (883, 412), is about 728 pixels
    // from the mouth, or 0.73 seconds.
    loop.RunFor(1.0);
    EXPECT_EQ(eaten, 0);
    EXPECT_EQ(food->transform().childCount(), 0);
    EXPECT_TRUE(food->Meals.empty());
    // One point came back from the flight and two from the meals still lying there.
    EXPECT_EQ(food->Spawns.size(), 3u);
    // With no meals left, a further call neither starts a flight nor creates a meal.
    food->MealGoToMouth();
    EXPECT_EQ(food->transform().childCount(), 0);
}

}  // namespace
