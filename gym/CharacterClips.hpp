#pragma once
// The character's object tree and clips, for every screen that shows it.
//
// MakeCharacter builds, under `parent` at `rect`: the root "Character" with
// its clip player (waiting, eating, drinking, burping and three idle clips,
// whose events call CharacterAnimController), its sound source and the
// controller; the "Body" (a circle) whose growth clip "Char_grow" widens it
// from the thinnest to the largest pose with a Stop at each of its 20 step
// marks, driven by SizeController; and the "Hand" holding the meals "Itm_0" …
// "Itm_8", one per meal kind, of which "Itm_3" is the drink.
#include <memory>

#include "engine/anim/AnimationClip.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/UiObjects.hpp"

class CharacterAnimController;

namespace CharacterClips {

inline constexpr const char* kGrowClip = "Char_grow";
inline constexpr float kGrowLength = 2.0f;  // 0.1 s a step
inline constexpr float kThinWidth = 150;
inline constexpr float kLargestWidth = 330;

// The growth clip over the body's width, with Stop at steps 1 … 20.
std::shared_ptr<engine::AnimationClip> GrowClip();

CharacterAnimController& MakeCharacter(engine::Transform& parent, const engine::ui::UiRect& rect);

}  // namespace CharacterClips
