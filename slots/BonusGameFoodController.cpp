#include "slots/BonusGameFoodController.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Screen.hpp"
#include "slots/BonusGameController.hpp"

using engine::Vec3;

namespace {

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 way = to - from;
    float length = way.Length();
    // A step that would reach or pass the target returns the target itself, so a long frame can't
    // overshoot. With length 100 and maxStep 30 the result lies 0.3 of the way along.
    if (length <= maxStep || length == 0) return to;
    return from + way * (maxStep / length);
}

}  // namespace

void BonusGameFoodController::OnEnable() {
    containerKnown_ = false;
    Meals.clear();
    middle = Vec3(static_cast<float>(engine::Screen::width() / 2),
                  static_cast<float>(engine::Screen::height() / 2), 0);
}

void BonusGameFoodController::Init() {
    xCoef = static_cast<float>(engine::Screen::width()) / kDesignWidth;
    yCoef = static_cast<float>(engine::Screen::height()) / kDesignHeight;
    for (int i = 0; i < kMealsOnScreen; ++i) CreateNewMeal();
}

void BonusGameFoodController::CreateNewMeal() {
    if (Spawns.empty() || !mealTemplate) {
        engine::Log::Warning("No free spawn point for a meal");
        return;
    }
    size_t index = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(Spawns.size())));
    Vec3 spawn = Spawns[index];
    Spawns.erase(Spawns.begin() + static_cast<std::ptrdiff_t>(index));
    engine::GameObject& meal = engine::Instantiate(mealTemplate, &transform());
    // On a 1366 × 1024 screen both factors are 0.5 and the centre is (683, 512), so the offset
    // (-1000, 450) lands at (183, 737).
    meal.transform().SetPosition(
        {spawn.x * xCoef + middle.x, spawn.y * yCoef + middle.y, middle.z});
    Meals.emplace_back(&meal);
    if (!Sprites.empty()) {
        if (auto* image = meal.GetComponent<engine::Image>())
            image->sprite = Sprites[static_cast<size_t>(
                engine::Random::Range(0, static_cast<int>(Sprites.size())))];
    }
}

void BonusGameFoodController::MealGoToMouth() {
    // Empty references go first, so the random pick can't land on a meal that is gone.
    std::erase_if(Meals, [](const auto& meal) { return !meal; });
    if (Meals.empty()) return;
    size_t index = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(Meals.size())));
    engine::Ref<engine::GameObject> meal = Meals[index];
    StartRoutine(MealMovement(meal));
    Meals.erase(Meals.begin() + static_cast<std::ptrdiff_t>(index));
    CreateNewMeal();
}

engine::Routine BonusGameFoodController::MealMovement(engine::Ref<engine::GameObject> meal) {
    engine::GameObject* flying = meal.Get();
    if (!flying) co_return;
    Vec3 at = flying->transform().position();
    Spawns.push_back({(at.x - middle.x) / xCoef, (at.y - middle.y) / yCoef, 0});
    if (auto* box = flying->GetComponent<engine::Collider2D>()) box->SetEnabled(true);
    while (true) {
        flying = meal.Get();
        if (!flying || !Mouth) co_return;
        auto& t = flying->transform();
        Vec3 target = MouthPosition();
        // As position() and SetPosition() work it out, with the parent's matrix read once.
        const engine::Affine2D* inverse = nullptr;
        const engine::Affine2D* world =
            t.parent() == &transform() ? &ContainerWorld(inverse) : nullptr;
        if (world) {
            Vec3 local = t.localPosition();
            engine::Vec2 w = world->Apply({local.x, local.y});
            at = {w.x, w.y, local.z};
        } else {
            at = t.position();
        }
        if (at == target || Vec3::Distance(at, target) < kArrival) break;
        Vec3 next = MoveTowards(at, target, xCoef * kSpeed * engine::Time::DeltaTime());
        if (world) {
            engine::Vec2 l = inverse->Apply({next.x, next.y});
            t.SetLocalPosition({l.x, l.y, next.z});
        } else {
            t.SetPosition(next);
        }
        t.SetLocalScale(t.localScale() * kShrink);
        co_await engine::NextFrame{};
    }
    flying->SetActive(false);
    engine::Destroy(*flying);
    BonusGameController::Eat();
}

void BonusGameFoodController::LateUpdate() {
    containerKnown_ = false;
}

const engine::Affine2D& BonusGameFoodController::ContainerWorld(const engine::Affine2D*& inverse) {
    int width = engine::Screen::width(), height = engine::Screen::height();
    if (!containerKnown_ || width != containerScreenWidth_ || height != containerScreenHeight_) {
        containerWorld_ = transform().LocalToWorld();
        containerInverse_ = containerWorld_.Inverse();
        containerScreenWidth_ = width;
        containerScreenHeight_ = height;
        containerKnown_ = true;
    }
    inverse = &containerInverse_;
    return containerWorld_;
}

Vec3 BonusGameFoodController::MouthPosition() {
    // Every meal in flight heads for it each frame; it is worked out once a frame.
    auto frame = engine::Time::FrameCount();
    if (!mouthFrame_ || *mouthFrame_ != frame) {
        mouthAt_ = Mouth->position();
        mouthFrame_ = frame;
    }
    return mouthAt_;
}

int BonusGameFoodController::MealsInFlight() const {
    int flying = 0;
    for (int i = 0; i < transform().childCount(); ++i) {
        auto& child = transform().GetChild(i)->gameObject();
        if (child.IsDestroyed() || !child.activeSelf()) continue;
        bool lying = std::any_of(Meals.begin(), Meals.end(),
                                 [&](const auto& meal) { return meal.Get() == &child; });
        if (!lying) ++flying;
    }
    return flying;
}

// The lying meals give their points back too, so the pool is whole for another game.
void BonusGameFoodController::ResetMeals() {
    // Stopped flights can't raise Eat any more. They have already returned their offsets, so the
    // loop below handles lying meals only and no point enters the pool twice.
    StopAllRoutines();
    for (auto& meal : Meals) {
        if (!meal) continue;
        Vec3 at = meal->transform().position();
        Spawns.push_back({(at.x - middle.x) / xCoef, (at.y - middle.y) / yCoef, 0});
    }
    // Counting down keeps the remaining indexes valid even if a destroyed child leaves the list at
    // once.
    for (int i = transform().childCount() - 1; i >= 0; --i)
        engine::Destroy(transform().GetChild(i)->gameObject());
    Meals.clear();
}
