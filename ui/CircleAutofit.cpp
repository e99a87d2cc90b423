/*
 * Spreads a list of transforms over a circle, by tween or at once. Awake fills the list if the
 * scene left it empty, TryShuffleItems reorders it, and TweenItems does the placing for both
 * shuffles and direct calls, keeping its running tweens in moves_.
 */
#include "ui/CircleAutofit.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#include "engine/anim/Tweens.hpp"
#include "engine/core/Random.hpp"
#include "ui/Alive.hpp"

namespace Project::Utilities::Autofits {

void CircleAutofit::Awake() {
    if (!items.empty()) return;
    for (int i = 0; i < transform().childCount(); ++i) items.emplace_back(transform().GetChild(i));
}

void CircleAutofit::TweenItems(float time) {
    if (engine::Tweens::IsTweening(transform())) return;
    std::erase_if(items, [](const engine::Ref<engine::Transform>& item) { return !IsAlive(item); });
    const size_t n = items.size();
    const float z = transform().localPosition().z;
    // Earlier moves are stopped first, or an old and a new tween would pull the same item to
    // different places.
    for (auto& move : moves_) move.Kill();
    moves_.clear();
    for (size_t i = 0; i < n; ++i) {
        engine::Transform& item = *items[i];
        // With 4 items, radius 2 and no shift, item 1 gets a = π/2 and lands at (2, 0), right of
        // the centre. An empty list skips the loop, so n is never 0 in the division.
        const float a =
            static_cast<float>(i) * 2 * std::numbers::pi_v<float> / static_cast<float>(n) +
            radianAngleShift;
        const engine::Vec3 target{std::sin(a) * radius, std::cos(a) * radius, z};
        if (time > 0)
            moves_.push_back(engine::Tweens::LocalMove(item, target, time));
        else
            item.SetLocalPosition(target);
        // If both options are on, the facing rotation below is applied later and wins.
        if (isApplyZAngleToItems.enabled) item.SetLocalRotation(isApplyZAngleToItems.value);
        // Turning by −a takes the up direction (0, 1) to (sin a, cos a).
        if (isElementsFacingCenter) item.SetLocalRotation(-a * 180 / std::numbers::pi_v<float>);
    }
}

void CircleAutofit::TryShuffleItems() {
    std::vector<std::pair<uint32_t, engine::Ref<engine::Transform>>> keyed;
    for (auto& item : items)
        if (IsAlive(item))
            keyed.emplace_back(static_cast<uint32_t>(engine::CryptoRandom::Next()), item);
    // Keys are drawn once per item before sorting, which keeps the comparison consistent.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    items.clear();
    for (auto& [key, item] : keyed) items.push_back(item);
    TweenItems(shuffleTweenTime);
}

}  // namespace Project::Utilities::Autofits
