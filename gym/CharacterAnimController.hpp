#pragma once
// CharacterAnimController: the character's idle, waiting, eating, drinking
// and burping animations with their sounds, on the main screen and on the
// slot screen. While IsWaiting it waits (a random idle clip on the main
// screen, "Char_waiting" elsewhere) holding meal 7; when a slot spin with a
// win has shown its lines the slot machine clears IsWaiting, and the
// character fills MealAtTheMoment from the last spin's combinations (item
// names through ItemIntByServerItemName; unknown names are logged and
// skipped) and eats them in turn, drinking the meal named "Itm_3", until it is
// told to wait again. Its clips call the operations below at the moments of
// chewing, swallowing, drinking and burping.
//
// The slot machine fills LastSpinCombinations (the gym builds before it and
// cannot read it directly). When it starts the character hands its sound
// source to the music controller and sets Fat from the user record.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Statics.hpp"
#include "wire/Slots.hpp"

namespace engine {
class Animation;
class AudioSource;
}  // namespace engine

class CharacterAnimController : public engine::Component {
public:
    static constexpr int kWaitingMeal = 7;
    static constexpr int kDrinkSound = 11;
    static constexpr int kBurpSound = 12;
    static constexpr const char* kDrinkMealName = "Itm_3";

    static inline bool IsWaiting = true;
    static inline std::vector<int> MealAtTheMoment;
    static inline int currentItemIndex = 0;
    // The combinations of the last slot spin answer; empty without a slot machine.
    static inline engine::Hook<std::vector<SlotMachine::CombinationsInfo>()> LastSpinCombinations;

    // Scene data.
    engine::Animation* anim = nullptr;
    std::vector<engine::GameObject*> Meals;
    std::vector<engine::AudioClipPtr> EatEffect;
    std::vector<std::string> IdleAnimations;
    std::string waitingClipName = "Char_waiting";
    std::string eatingClipName = "Char_eat";
    std::string BurpClipName = "Char_burp";
    std::string DrinkClipName = "Char_drink";
    engine::AudioSource* audioSource = nullptr;

    bool burp = false;
    int rand = 0;

    static const std::map<std::string, int>& ItemIntByServerItemName();
    // Appends the meal kind of every known item name, in order.
    static std::vector<int> MealsOf(const std::vector<SlotMachine::CombinationsInfo>& combinations);

    void ChangeIdleAnimation();
    void NextItem();
    void CharBurp();
    void StopMusic();
    void PlayEatMusic();
    void PlayDrinkMusic();
    void PlayBurpMusic();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    void Waiting();
    void Eating();
    void ShowOnly(int meal);
    void PlayUnlessPlaying(const engine::AudioClipPtr& clip);

    static inline engine::StaticReset reset_{[] {
        IsWaiting = true;
        MealAtTheMoment.clear();
        currentItemIndex = 0;
        LastSpinCombinations.Reset();
    }};
};
