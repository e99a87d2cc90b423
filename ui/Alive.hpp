#pragma once
// IsAlive: whether an object or component can still be used. A destroyed
// one stays in memory until the end of the frame, and a Ref to it reads as
// empty only from then on; within the frame it already counts as gone here.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"

namespace Project::Utilities {

inline bool IsAlive(const engine::Object* object) {
    if (!object) return false;
    if (auto* component = dynamic_cast<const engine::Component*>(object))
        return !component->IsDestroyed();
    if (auto* gameObject = dynamic_cast<const engine::GameObject*>(object))
        return !gameObject->IsDestroyed();
    return true;
}

template <class T>
bool IsAlive(const engine::Ref<T>& ref) {
    return IsAlive(static_cast<const engine::Object*>(ref.Get()));
}

}  // namespace Project::Utilities
