#pragma once
// BonusGameFoodController: the meals of the bonus game. While the game runs
// three meals lie on free spawn points around the head; a tap sends a random
// one flying to the mouth and puts a new one on a free point. The spawn
// points are offsets from the screen centre in a 2732 × 2048 design space,
// scaled to the screen by xCoef and yCoef. A flying meal gives its point
// back in its first step, before the replacement takes one, so three points
// are enough. It flies at xCoef × 2000 screen pixels a second, shrinking,
// and raises BonusGameController::Eat when it reaches the mouth.
//
// Meals are children of this object, made from the meal template; their
// flights are routines of this component, stopped by ResetMeals.
// Scene data: Spawns, mealTemplate, Sprites, Mouth.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class Transform;
}

class BonusGameFoodController : public engine::Component {
public:
    static constexpr float kDesignWidth = 2732;
    static constexpr float kDesignHeight = 2048;
    static constexpr float kSpeed = 2000;  // design units a second
    static constexpr float kShrink = 0.97f;
    static constexpr float kArrival = 20;
    static constexpr int kMealsOnScreen = 3;

    std::vector<engine::Ref<engine::GameObject>> Meals;
    std::vector<engine::Vec3> Spawns;
    engine::Prefab mealTemplate;
    std::vector<std::string> Sprites;
    engine::Transform* Mouth = nullptr;
    engine::Vec3 middle;
    float xCoef = 1;
    float yCoef = 1;

    void Init();
    void CreateNewMeal();
    // Does nothing while no meal lies on screen (before the start, after the end).
    void MealGoToMouth();
    engine::Routine MealMovement(engine::Ref<engine::GameObject> meal);
    void ResetMeals();

    // Meals on their way to the mouth.
    int MealsInFlight() const;

    void OnEnable() override;
    void LateUpdate() override;

private:
    engine::Vec3 MouthPosition();
    // This object's world matrix and its inverse, where the meals fly. Nothing
    // in the scene moves it but the canvas fit (at a new screen size, and in
    // the LateUpdate before this one's): it is read again after either.
    const engine::Affine2D& ContainerWorld(const engine::Affine2D*& inverse);

    std::optional<int64_t> mouthFrame_;
    engine::Vec3 mouthAt_;
    bool containerKnown_ = false;
    int containerScreenWidth_ = 0, containerScreenHeight_ = 0;
    engine::Affine2D containerWorld_, containerInverse_;
};
