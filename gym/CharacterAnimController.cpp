/*
 * Each fixed step either holds the waiting pose or eats through a list of meals, as the static
 * IsWaiting says. The list comes from the last spin's combinations by way of MealsOf, and
 * currentItemIndex marks the meal in hand. The step itself does not move that index: events in the
 * playing clips call back through the messages registered in Awake to advance it, start sounds and
 * begin or end a burp. The list and index are static, so they outlive one controller until Start
 * or a static reset clears the list.
 */
#include "gym/CharacterAnimController.hpp"

#include "app/JSonWorker.hpp"
#include "app/MusicController.hpp"
#include "engine/anim/Animation.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"
#include "gym/FatContoller.hpp"

// The values are indices into Meals, so they must follow the order in which the scene fills it.
// Two spellings may share one meal: ITEM_RARE_1 and ITEM_RARE both give 6.
const std::map<std::string, int>& CharacterAnimController::ItemIntByServerItemName() {
    static const std::map<std::string, int> table{
        {"ITEM_COMMON_1", 0}, {"ITEM_COMMON_2", 1}, {"ITEM_COMMON_3", 2},    {"ITEM_COMMON_4", 3},
        {"ITEM_COMMON_5", 4}, {"ITEM_UNCOMMON", 5}, {"ITEM_RARE_1", 6},      {"ITEM_RARE", 6},
        {"ITEM_EPIC_1", 7},   {"ITEM_EPIC", 7},     {"ITEM_LEGENDARY_1", 8}, {"ITEM_LEGENDARY", 8},
    };
    return table;
}

std::vector<int> CharacterAnimController::MealsOf(
    const std::vector<SlotMachine::CombinationsInfo>& combinations) {
    std::vector<int> meals;
    const auto& table = ItemIntByServerItemName();
    // Combinations are flattened and repeats kept: three ITEM_COMMON_4 in one and an ITEM_EPIC in
    // the next give {3, 3, 3, 7}.
    for (const auto& combination : combinations)
        for (const auto& item : combination.items) {
            auto it = table.find(item.name);
            if (it == table.end()) {
                engine::Log::Error("Error " + item.name);
                continue;
            }
            meals.push_back(it->second);
            engine::Log::Info("Ok " + item.name);
        }
    return meals;
}

// Clip events find these operations by string, so a name changed here must change in
// CharacterClips too.
void CharacterAnimController::Awake() {
    RegisterMessage("ChangeIdleAnimation", [this] { ChangeIdleAnimation(); });
    RegisterMessage("NextItem", [this] { NextItem(); });
    RegisterMessage("CharBurp", [this] { CharBurp(); });
    RegisterMessage("StopMusic", [this] { StopMusic(); });
    RegisterMessage("PlayEatMusic", [this] { PlayEatMusic(); });
    RegisterMessage("PlayDrinkMusic", [this] { PlayDrinkMusic(); });
    RegisterMessage("PlayBurpMusic", [this] { PlayBurpMusic(); });
}

void CharacterAnimController::Start() {
    IsWaiting = true;
    FatContoller::InstallHooks();
    if (auto* worker = app::JSonWorker::instance)
        FatContoller::Fat = FatContoller::StepOf(worker->GetUserInfo().caloriesBalance);
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    if (auto* music = app::MusicController::instance) music->SetCharacterSounds(audioSource);
    MealAtTheMoment.clear();
}

void CharacterAnimController::FixedUpdate() {
    if (IsWaiting) {
        Waiting();
        return;
    }
    // Fetched only while empty, so a filled list stays in use until something clears it; a spin
    // without known items is asked for again on each step.
    if (MealAtTheMoment.empty()) {
        currentItemIndex = 0;
        MealAtTheMoment = MealsOf(LastSpinCombinations());
    }
    if (!burp) Eating();
}

// An index outside Meals, such as -1, hides them all.
void CharacterAnimController::ShowOnly(int meal) {
    for (size_t i = 0; i < Meals.size(); ++i)
        if (Meals[i]) Meals[i]->SetActive(int(i) == meal);
}

void CharacterAnimController::Waiting() {
    ShowOnly(kWaitingMeal);
    if (anim) {
        auto* scene = engine::SceneManager::GetActiveScene();
        bool mainScreen = scene && scene->name() == "MainScreen";
        if (mainScreen && rand >= 0 && rand < int(IdleAnimations.size()))
            anim->Play(IdleAnimations[size_t(rand)]);
        else
            anim->Play(waitingClipName);
    }
    // Waiting replaces the burp clip, whose StopMusic event may then never come; a flag left set
    // would keep FixedUpdate from calling Eating later.
    burp = false;
    if (audioSource && audioSource->isPlaying()) audioSource->Stop();
}

void CharacterAnimController::Eating() {
    if (MealAtTheMoment.empty()) return;
    if (currentItemIndex >= int(MealAtTheMoment.size())) currentItemIndex = 0;
    int meal = MealAtTheMoment[size_t(currentItemIndex)];
    ShowOnly(meal);
    // Drinking is decided by the name of the meal's object, not by its number.
    bool drink = meal >= 0 && meal < int(Meals.size()) && Meals[size_t(meal)] &&
                 Meals[size_t(meal)]->name() == kDrinkMealName;
    if (anim) anim->Play(drink ? DrinkClipName : eatingClipName);
}

void CharacterAnimController::NextItem() {
    ++currentItemIndex;
    // Wraps to the first meal: with three meals the index goes 0, 1, 2, 0. An empty list leaves it
    // at 0.
    if (currentItemIndex >= int(MealAtTheMoment.size())) currentItemIndex = 0;
}

void CharacterAnimController::CharBurp() {
    int r = engine::Random::Range(0, 2);
    engine::Log::Warning("burp " + std::to_string(r));
    if (!MealAtTheMoment.empty() && currentItemIndex < int(MealAtTheMoment.size()))
        ShowOnly(MealAtTheMoment[size_t(currentItemIndex)]);
    // Only a draw of 1 burps. The flag then holds off Eating, which would otherwise put its own
    // clip back on the next step.
    if (r != 1) return;
    burp = true;
    if (anim) {
        anim->Stop();
        anim->Play(BurpClipName);
    }
}

void CharacterAnimController::StopMusic() {
    // This also ends a burp, letting FixedUpdate go back to Eating.
    burp = false;
    if (audioSource) audioSource->Stop();
}

// A sound asked for while another plays is dropped, not queued, so clips must stop the old sound
// first.
void CharacterAnimController::PlayUnlessPlaying(const engine::AudioClipPtr& clip) {
    if (!audioSource || !clip || audioSource->isPlaying()) return;
    audioSource->SetClip(clip);
    audioSource->Play();
}

void CharacterAnimController::PlayEatMusic() {
    // The sound follows the place in the meal list, not the meal kind; a place past the end of
    // EatEffect is silent.
    if (currentItemIndex < int(EatEffect.size()))
        PlayUnlessPlaying(EatEffect[size_t(currentItemIndex)]);
}

void CharacterAnimController::PlayDrinkMusic() {
    if (kDrinkSound < int(EatEffect.size())) PlayUnlessPlaying(EatEffect[kDrinkSound]);
}

void CharacterAnimController::PlayBurpMusic() {
    if (kBurpSound < int(EatEffect.size())) PlayUnlessPlaying(EatEffect[kBurpSound]);
}

void CharacterAnimController::ChangeIdleAnimation() {
    rand = engine::Random::Range(0, 3);
}
