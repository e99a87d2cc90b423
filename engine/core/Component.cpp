/*
 * Keeps a component's enabled state in step with its callbacks and passes timed work on. Routines
 * go to RoutineScheduler and delayed calls to ObjectRegistry, both tied to this component as
 * owner, while named messages stay in its own map. transform and name need the owning object to be
 * set.
 */
#include "engine/core/Component.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectRegistry.hpp"
#include "engine/core/Time.hpp"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The new setting is kept even while the object is inactive; just the callbacks are skipped.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) return;
    if (enabled) {
        ObjectRegistry::ActivateWhenBuilt(*this);
    } else if (onEnableDelivered_) {
        // OnDisable pairs with an OnEnable that was delivered. The flag is cleared first, so code
        // called from OnDisable already sees it down.
        onEnableDelivered_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return RoutineScheduler::Start(std::move(routine), this);
}

void Component::StopAllRoutines() {
    RoutineScheduler::StopOwnedBy(this);
}

void Component::Invoke(std::function<void()> action, double delaySeconds, std::string name) {
    ObjectRegistry::AddDelayedCall(*this, Time::GameTime() + delaySeconds, std::move(name),
                                   std::move(action));
}

void Component::CancelInvoke() {
    ObjectRegistry::CancelDelayedCalls(*this, std::nullopt);
}

void Component::CancelInvoke(std::string_view name) {
    ObjectRegistry::CancelDelayedCalls(*this, name);
}

bool Component::IsInvoking(std::string_view name) const {
    return ObjectRegistry::HasDelayedCall(*this, name);
}

void Component::RegisterMessage(std::string name, std::function<void()> handler) {
    messages_[std::move(name)] = std::move(handler);
}

bool Component::ReceiveMessage(std::string_view name) {
    auto it = messages_.find(name);
    if (it == messages_.end()) return false;
    // A copy keeps the handler alive if it registers a new one under its own name while running.
    auto handler = it->second;
    handler();
    return true;
}

}  // namespace engine
