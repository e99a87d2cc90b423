/*
 * Holds the shared lists of joined Animators and Animations and advances them from one
 * Runtime::updated handler. Join makes sure the handler is present and adds the player once; Leave
 * takes it out. Step runs the tweens, then passes each list to Advance, which picks scaled or
 * unscaled frame time per player.
 */
#include "engine/anim/AnimationLoop.hpp"

#include <algorithm>
#include <vector>

#include "engine/anim/Animation.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/Tweens.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Statics.hpp"
#include "engine/core/Time.hpp"

namespace engine {
namespace {

struct Players {
    std::vector<Ref<Animator>> animators;
    std::vector<Ref<Animation>> animations;
};

Players& players() {
    static Players p;
    return p;
}

const HandlerKey& HookKey() {
    // The address of the static Players object serves as the owner, so Contains and Add refer to
    // the same handler.
    static const HandlerKey key{&players(), "AnimationLoop::Step"};
    return key;
}

template <class T>
void Add(std::vector<Ref<T>>& list, T& player) {
    Ref<T> ref(player);
    if (std::find(list.begin(), list.end(), ref) == list.end()) list.push_back(ref);
}

template <class T>
void Remove(std::vector<Ref<T>>& list, T& player) {
    Ref<T> ref(player);
    std::erase_if(list, [&](const Ref<T>& r) { return r == ref || !r; });
}

template <class T>
void Advance(std::vector<Ref<T>>& list) {
    // Callbacks run by a player may Join or Leave and so change the list; iterating a copy keeps
    // the loop valid. A player that joins midway waits for the next Step, and one disabled midway
    // is skipped by the check below.
    auto snapshot = list;
    for (auto& ref : snapshot)
        if (T* player = ref.Get(); player && player->isActiveAndEnabled())
            player->Advance(player->unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

StaticReset reset{[] {
    players().animators.clear();
    players().animations.clear();
}};

}  // namespace

void AnimationLoop::EnsureHooked() {
    if (!Runtime::updated.Contains(HookKey())) Runtime::updated.Add(HookKey(), [] { Step(); });
}

void AnimationLoop::Join(Animator& animator) {
    EnsureHooked();
    Add(players().animators, animator);
}

void AnimationLoop::Leave(Animator& animator) {
    Remove(players().animators, animator);
}

void AnimationLoop::Join(Animation& animation) {
    EnsureHooked();
    Add(players().animations, animation);
}

void AnimationLoop::Leave(Animation& animation) {
    Remove(players().animations, animation);
}

void AnimationLoop::Step() {
    Tweens::Update();
    Advance(players().animators);
    Advance(players().animations);
}

}  // namespace engine
