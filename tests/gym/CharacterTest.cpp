// The character: the body-size step from the calories, the pose that jumps
// to it or walks there a step at a time, and the meals eaten after a win.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppHooks.hpp"
#include "engine/anim/Animation.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/testing/LogCapture.hpp"
#include "engine/testing/Loop.hpp"
#include "engine/ui/UiObjects.hpp"
#include "gym/CharacterAnimController.hpp"
#include "gym/CharacterClips.hpp"
#include "gym/FatContoller.hpp"
#include "gym/SizeController.hpp"

namespace {

using engine::ui::UiRect;

class Character : public ::testing::Test {
protected:
    // A character on a canvas of its own, posed at `fat`.
    void Make(int fat) {
        // The step is set before the character exists, so its first frames jump to this pose
        // instead of walking to it.
        FatContoller::Fat = fat;
        auto& canvas = engine::ui::MakeCanvas("Canvas");
        controller =
            &CharacterClips::MakeCharacter(canvas.transform(), UiRect::Centered({}, {300, 500}));
        body = controller->gameObject().transform().Find("Body");
        size = body->gameObject().GetComponent<SizeController>();
        loop.Step();
        loop.Step();
    }
    // The cast is unchecked, so the body has to be a UI object with a RectTransform.
    float Width() const { return static_cast<engine::RectTransform*>(body)->sizeDelta.x; }
    // The width grows evenly over 20 steps: step 12 lies 12 / 20 = 0.6 of the way from the thin
    // width to the largest.
    static float WidthAt(float step) {
        return CharacterClips::kThinWidth +
               (CharacterClips::kLargestWidth - CharacterClips::kThinWidth) * step / 20;
    }
    // The tests read the speed of this clip to tell a held pose (0) from one walking down (-1).
    engine::AnimationState& Grow() const {
        return *body->gameObject().GetComponent<engine::Animation>()->GetState(
            CharacterClips::kGrowClip);
    }
    // Builds one winning line in which the items have only their names set; the other fields keep
    // their defaults.
    static SlotMachine::CombinationsInfo Won(std::vector<std::string> names) {
        SlotMachine::CombinationsInfo line;
        for (auto& name : names) {
            SlotMachine::ItemWithPosition item;
            item.name = name;
            line.items.push_back(item);
        }
        return line;
    }

    engine::testing::Loop loop;
    CharacterAnimController* controller = nullptr;
    engine::Transform* body = nullptr;
    SizeController* size = nullptr;
};

TEST_F(Character, TheStepIsTheCaloriesByAHundred) {
    struct Case {
        int calories, step;
    };
    // Hundreds are counted whole, so 199 is still step 1. The step is not capped at 20: 2100 gives
    // 21, a case the pose has to handle itself.
    for (Case c :
         {Case{0, 0}, Case{199, 1}, Case{1250, 12}, Case{2000, 20}, Case{2050, 20}, Case{2100, 21}})
        EXPECT_EQ(FatContoller::StepOf(c.calories), c.step) << c.calories;
}

TEST_F(Character, ThePoseJumpsToTheStep) {
    for (int step : {0, 12, 20}) {
        SCOPED_TRACE(step);
        Make(step);
        EXPECT_NEAR(Width(), WidthAt(float(step)), 0.5f);
        EXPECT_EQ(size->FatCount, step);
        EXPECT_EQ(Grow().speed, 0);
        // The character's parent is the canvas, so this removes everything Make built. The frame
        // after it comes before the next Make, so that one step's body does not meet the next
        // one's.
        engine::Destroy(controller->gameObject().transform().parent()->gameObject());
        loop.Step();
    }
}

TEST_F(Character, AboveTheLargestStepThePoseStaysAndDoesNotStep) {
    engine::testing::LogCapture log;
    // One step above the largest: the width stops at the largest, but FatCount keeps the 21.
    Make(21);
    EXPECT_NEAR(Width(), CharacterClips::kLargestWidth, 0.5f);
    // From above the top even a lower step is not walked to; a second of frames leaves both the
    // count and the width as they were.
    FatContoller::Fat = 15;
    loop.RunFor(1.0);
    EXPECT_TRUE(log.Contains("MaxWeight"));
    EXPECT_EQ(size->FatCount, 21);
    EXPECT_NEAR(Width(), CharacterClips::kLargestWidth, 0.5f);
}

TEST_F(Character, AChangeOfStepWalksThePoseThereAndHolds) {
    Make(12);
    FatContoller::Fat = 9;
    loop.Step();
    // Going from 12 down to 9 plays the clip backwards. Once the step is reached the speed returns
    // to 0, which holds the pose.
    EXPECT_EQ(Grow().speed, -1);
    loop.RunFor(1.0);
    EXPECT_EQ(size->FatCount, 9);
    EXPECT_EQ(Grow().speed, 0);
    // A walked pose is allowed 2 units of difference, against 0.5 for one that jumped.
    EXPECT_NEAR(Width(), WidthAt(9), 2.f);
    FatContoller::Fat = 11;
    loop.RunFor(1.0);
    EXPECT_EQ(size->FatCount, 11);
    EXPECT_NEAR(Width(), WidthAt(11), 2.f);
}

TEST_F(Character, TheAppHooksPoseTheBodyOnceItExists) {
    // The app reaches the body through these hooks, so they are installed before the first call.
    // With no body the call answers false and the caller can tell that nothing was posed.
    FatContoller::InstallHooks();
    EXPECT_FALSE(app::AppHooks::SetFatImmediately()) << "no body yet";
    Make(0);
    app::AppHooks::SetFat(12);
    EXPECT_EQ(FatContoller::Fat, 12);
    EXPECT_TRUE(app::AppHooks::SetFatImmediately());
    loop.Step();
    EXPECT_NEAR(Width(), WidthAt(12), 0.5f);
}

TEST_F(Character, KnownItemsAreEatenInOrderAndUnknownOnesLogged) {
    engine::testing::LogCapture log;
    // The result follows the order of the lines and of the items in them: 6 for ITEM_RARE_1, then
    // 1 for ITEM_COMMON_2. The unknown item adds no number, so three items give two meals.
    auto meals = CharacterAnimController::MealsOf(
        {Won({"ITEM_RARE_1", "ITEM_COMMON_2"}), Won({"ITEM_SOUP"})});
    EXPECT_EQ(meals, (std::vector<int>{6, 1}));
    EXPECT_TRUE(log.Contains("Error ITEM_SOUP", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("Ok ITEM_RARE_1"));
}

TEST_F(Character, AfterAWinItEatsTheMealsAndDrinksTheMilk) {
    Make(0);
    // The controller asks this function for the last win; here it is one line with two items,
    // which become meals 3 and 6.
    CharacterAnimController::LastSpinCombinations = [] {
        return std::vector<SlotMachine::CombinationsInfo>{Won({"ITEM_COMMON_4", "ITEM_RARE"})};
    };
    loop.Step();
    EXPECT_TRUE(controller->Meals[7]->activeSelf()) << "waiting holds meal 7";
    EXPECT_TRUE(controller->anim->IsPlaying("Char_waiting"));
    // The meals are taken up in the frame after the waiting ends, so the list is checked after a
    // step.
    CharacterAnimController::IsWaiting = false;
    loop.Step();
    EXPECT_EQ(CharacterAnimController::MealAtTheMoment, (std::vector<int>{3, 6}));
    EXPECT_TRUE(controller->Meals[3]->activeSelf());
    EXPECT_FALSE(controller->Meals[7]->activeSelf());
    EXPECT_TRUE(controller->anim->IsPlaying("Char_drink")) << "Itm_3 is the drink";
    // NextItem moves the index; the meal shown and the clip are checked after the next frame.
    controller->NextItem();
    loop.Step();
    EXPECT_TRUE(controller->Meals[6]->activeSelf());
    EXPECT_TRUE(controller->anim->IsPlaying("Char_eat"));
    // The list has two meals, so the second call runs past its end and starts again at 0.
    controller->NextItem();
    EXPECT_EQ(CharacterAnimController::currentItemIndex, 0) << "the list wraps";
    CharacterAnimController::IsWaiting = true;
    loop.Step();
    EXPECT_TRUE(controller->Meals[7]->activeSelf());
}

}  // namespace
