/*
 * Builds the character in code: a body, a head and a hand holding the meals, with the clips that
 * move them and the controller that chooses among those clips. Curves reach the parts by object
 * name, and clip events reach CharacterAnimController by message name, so both sets of strings
 * must agree with the objects and the controller. MakeCharacter ties it together, filling the
 * controller's meal, sound and idle lists in the order its indices expect. The body has an
 * animation of its own for growing wider, apart from the character's.
 */
#include "gym/CharacterClips.hpp"

#include <string>
#include <vector>

#include "engine/anim/Animation.hpp"
#include "engine/audio/AudioSource.hpp"
#include "gym/CharacterAnimController.hpp"
#include "gym/FatContoller.hpp"
#include "gym/SizeController.hpp"
#ifdef GYM_HAS_PICTURE_MAP
#include "engine/render/PictureMap.hpp"
#endif

namespace CharacterClips {
namespace {

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Color;
using engine::WrapMode;
using engine::ui::UiRect;

// The hand's height above the character's feet: at rest beside the body, and at the mouth.
constexpr float kHandRest = 200;
constexpr float kHandAtMouth = 300;

// By meal kind: five commons (3 is the drink), uncommon, rare, epic (held while waiting),
// legendary.
const std::vector<const char*>& MealGlyphs() {
    // The order must match the numbers in ItemIntByServerItemName, and the length sets how many
    // meals MakeCharacter builds.
    static const std::vector<const char*> glyphs{"🍎",    "🍌", "🥕", "🥛", "🍞",
                                                 "🥦", "🍔", "🍰",    "🍗"};
    return glyphs;
}

std::string MealSprite(size_t kind) {
    return "ch_meal_" + std::to_string(kind);
}

void RegisterPictures() {
#ifdef GYM_HAS_PICTURE_MAP
    using engine::PictureMap;
    // "ch_body" stands for the whole set, so a second character registers nothing again.
    if (PictureMap::IsMapped("ch_body")) return;
    PictureMap::Register("ch_body", PictureMap::Shape{.kind = PictureMap::ShapeKind::Circle});
    PictureMap::Register("ch_face", PictureMap::Emoji{"😋"});
    for (size_t kind = 0; kind < MealGlyphs().size(); ++kind)
        PictureMap::Register(MealSprite(kind), PictureMap::Emoji{MealGlyphs()[kind]});
#endif
}

// The hand peaks at 40% of the length and ends where it began, so the loop has no jump. A meal
// clip of length 1 goes from 200 to 300 at 0.4 and back to 200.
std::shared_ptr<AnimationClip> HandClip(const char* name, float length, float low, float high) {
    auto clip = std::make_shared<AnimationClip>(name, WrapMode::Loop);
    clip->SetCurve("Hand", "anchoredPosition.y",
                   AnimationCurve::Smooth({{0, low}, {length * 0.4f, high}, {length, low}}));
    clip->SetLength(length);
    return clip;
}

std::shared_ptr<AnimationClip> MealClip(const char* name, const char* sound) {
    auto clip = HandClip(name, 1.0f, kHandRest, kHandAtMouth);
    // The order matters: the sound starts just before the hand peaks, StopMusic silences it so
    // that a burp sound is not dropped, and CharBurp shows the current meal before NextItem moves
    // on. All four lie inside the length of 1.
    clip->AddEvent(0.35f, sound);
    clip->AddEvent(0.8f, "StopMusic");
    clip->AddEvent(0.9f, "CharBurp");
    clip->AddEvent(0.98f, "NextItem");
    return clip;
}

std::shared_ptr<AnimationClip> BurpClip() {
    auto clip = std::make_shared<AnimationClip>("Char_burp", WrapMode::Once);
    clip->SetCurve("Head", "localScale",
                   AnimationCurve::Smooth({{0, 1}, {0.3f, 1.25f}, {0.8f, 1}}));
    clip->AddEvent(0.05f, "PlayBurpMusic");
    // Clears the controller's burp flag, without which eating would not resume; it must stay
    // within the clip's 0.8 length.
    clip->AddEvent(0.75f, "StopMusic");
    clip->SetLength(0.8f);
    return clip;
}

std::shared_ptr<AnimationClip> IdleClip(int index) {
    std::string name = "Char_idle_" + std::to_string(index);
    auto clip = std::make_shared<AnimationClip>(name, WrapMode::Loop);
    // Idles 0, 1 and 2 tilt the head by 6, 12 and 18 degrees to each side.
    float tilt = 6.f * static_cast<float>(index + 1);
    clip->SetCurve("Head", "localEulerAngles.z",
                   AnimationCurve::Smooth({{0, 0}, {0.7f, tilt}, {1.4f, -tilt}, {2.0f, 0}}));
    clip->AddEvent(1.95f, "ChangeIdleAnimation");
    clip->SetLength(2.0f);
    return clip;
}

}  // namespace

std::shared_ptr<AnimationClip> GrowClip() {
    auto clip = std::make_shared<AnimationClip>(kGrowClip, WrapMode::ClampForever);
    // The empty path means the object that carries the Animation, here the body. ClampForever
    // holds the last width once the end is reached.
    clip->SetCurve("", "sizeDelta.x",
                   AnimationCurve::Linear(0, kThinWidth, kGrowLength, kLargestWidth));
    // Spaces the Stop events evenly, the last one exactly at the end. The width curve is linear,
    // so each stretch between stops adds the same width.
    for (int step = 1; step <= FatContoller::kLargestStep; ++step)
        clip->AddEvent(kGrowLength * static_cast<float>(step) / FatContoller::kLargestStep, "Stop");
    clip->SetLength(kGrowLength);
    return clip;
}

CharacterAnimController& MakeCharacter(engine::Transform& parent, const UiRect& rect) {
    RegisterPictures();
    // Like a prefab: the components see their fields when they are enabled.
    engine::ConstructionScope scope;
    auto& root = engine::ui::MakeRect(parent, "Character", rect);
    engine::GameObject& character = root.gameObject();

    // Anchor and pivot are both at the bottom centre, so a wider body spreads equally left and
    // right with its feet in place. The starting width equals the grow clip's first key.
    auto& body =
        engine::ui::MakeImage(root, "Body", UiRect::Anchored({0.5f, 0}, {0, 0}, {kThinWidth, 300}),
                              "ch_body", Color::Rgb(250, 200, 160));
    body.raycastTarget = false;
    auto& growth = body.gameObject().AddComponent<engine::Animation>();
    growth.clip = GrowClip();
    growth.AddClip(growth.clip, kGrowClip);
    // Keeps the body at its thin width until something plays the clip.
    growth.playAutomatically = false;
    auto& size = body.gameObject().AddComponent<SizeController>();
    size.anim = &growth;

    auto& head = engine::ui::MakeImage(
        root, "Head", UiRect::Anchored({0.5f, 0}, {0, 270}, {150, 150}), "ch_face");
    head.raycastTarget = false;
    // The clips drive only the y of this object, so x stays 70; the meals are its children and
    // move with it.
    auto& hand =
        engine::ui::MakeRect(root, "Hand", UiRect::Anchored({0.5f, 0}, {70, kHandRest}, {90, 90}));

    auto& controller = character.AddComponent<CharacterAnimController>();
    for (size_t kind = 0; kind < MealGlyphs().size(); ++kind) {
        // The name matters: "Itm_3" is what makes Eating choose the drink clip. Pushing in kind
        // order makes the kind the index into Meals.
        auto& meal = engine::ui::MakeImage(hand, "Itm_" + std::to_string(kind), UiRect::Fill(),
                                           MealSprite(kind));
        meal.raycastTarget = false;
        controller.Meals.push_back(&meal.gameObject());
    }
    // Eleven eating sounds fill places 0 to 10, which puts Drink at 11 (kDrinkSound) and Burp at
    // 12 (kBurpSound); another count would shift both.
    for (int i = 0; i < 11; ++i) controller.EatEffect.push_back(engine::AudioClips::Get("Eat"));
    controller.EatEffect.push_back(engine::AudioClips::Get("Drink"));
    controller.EatEffect.push_back(engine::AudioClips::Get("Burp"));

    auto& anim = character.AddComponent<engine::Animation>();
    anim.playAutomatically = false;
    // A slight sway, from 200 to 215 and back in 1.5 seconds. The names given here must equal the
    // controller's clip name fields.
    anim.AddClip(HandClip("Char_waiting", 1.5f, kHandRest, kHandRest + 15), "Char_waiting");
    anim.AddClip(MealClip("Char_eat", "PlayEatMusic"), "Char_eat");
    anim.AddClip(MealClip("Char_drink", "PlayDrinkMusic"), "Char_drink");
    anim.AddClip(BurpClip(), "Char_burp");
    // Three clips to go with the Range(0, 3) draw in ChangeIdleAnimation, added in index order.
    for (int i = 0; i < 3; ++i) {
        auto clip = IdleClip(i);
        controller.IdleAnimations.push_back(clip->name);
        anim.AddClip(clip, clip->name);
    }
    controller.anim = &anim;
    controller.audioSource = &character.AddComponent<engine::AudioSource>();
    return controller;
}

}  // namespace CharacterClips
