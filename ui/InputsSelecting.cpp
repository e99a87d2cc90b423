/*
 * Moves the UI selection onward when the submit button goes down, trying right first and then
 * down. Update takes the current selection from the event system, and FindSelectable scores the
 * other usable selectables by their screen centres. A missing event system, selection or
 * Selectable ends the step early.
 */
#include "ui/InputsSelecting.hpp"

#include <optional>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Input.hpp"
#include "engine/ui/RectTransform.hpp"

namespace Project::Utilities {

namespace {

std::optional<engine::Vec2> ScreenCenter(const engine::Selectable& selectable) {
    auto* rect = dynamic_cast<engine::RectTransform*>(&selectable.transform());
    // Without a RectTransform there is no screen centre: such a candidate is skipped, and such a
    // start finds nothing.
    if (!rect) return std::nullopt;
    return rect->ScreenCenter();
}

}  // namespace

engine::Selectable* InputsSelecting::FindSelectable(const engine::Selectable& from,
                                                    engine::Vec2 direction) {
    const auto origin = ScreenCenter(from);
    if (!origin) return nullptr;
    engine::Selectable* best = nullptr;
    float bestScore = 0;
    for (auto* candidate : engine::FindObjectsOfType<engine::Selectable>()) {
        if (candidate == &from || !candidate->isActiveAndEnabled() || !candidate->IsInteractable())
            continue;
        const auto center = ScreenCenter(*candidate);
        if (!center) continue;
        const engine::Vec2 d = *center - *origin;
        const float dot = d.x * direction.x + d.y * direction.y;
        // Drops candidates behind or exactly sideways. It also drops one with the same centre,
        // whose squared distance of 0 would be the divisor below.
        if (dot <= 0) continue;
        // Going right, an offset of (100, 0) scores 100 / 10000 = 0.01, while (200, 0) and (100,
        // 100) both score 0.005. Distance and slant therefore both count against a candidate.
        const float score = dot / (d.x * d.x + d.y * d.y);
        // The strict comparison keeps the first candidate found when scores are equal.
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

void InputsSelecting::Awake() {
    engine::Input::Install();
}

void InputsSelecting::Update() {
    if (!engine::Input::GetButtonDown("Submit")) return;
    auto* events = engine::EventSystem::current();
    if (!events) return;
    auto* selected = events->currentSelectedGameObject();
    if (!selected) return;
    auto* current = selected->GetComponent<engine::Selectable>();
    if (!current) return;
    engine::Selectable* next = FindSelectable(*current, {1, 0});
    if (!next) next = FindSelectable(*current, {0, -1});
    if (next) events->SetSelectedGameObject(&next->gameObject());
}

}  // namespace Project::Utilities
