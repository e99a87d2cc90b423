/*
 * Drives components and objects from first activation to removal, and runs delayed calls and
 * destroys once game time reaches them. All of it shares one RegistryState without a lock.
 * Activation either happens at once or is queued until the outermost construction scope ends.
 * Destruction has two steps: marking sets the destroyed flags and queues the target, then
 * FlushDestroyed runs the OnDestroy hooks and frees the memory. Hooks may call back in here, so
 * flags are set before a hook runs and queues are moved out before they are walked.
 */
#include "engine/core/ObjectRegistry.hpp"

#include <algorithm>
#include <unordered_set>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"

namespace engine {
namespace {

// order is a running number that breaks ties between calls with the same due time.
struct DelayedCall {
    Ref<Component> owner;
    double due;
    std::string name;
    std::function<void()> action;
    uint64_t order;
};

struct DelayedDestroy {
    Ref<GameObject> object;
    double due;
};

struct RegistryState {
    int constructionDepth = 0;
    std::vector<Ref<Component>> pendingActivation;
    // Raw pointers, unlike the Refs in the other queues: an entry must stay alive until
    // FlushDestroyed has dealt with it.
    std::vector<GameObject*> pendingDestroyObjects;
    std::vector<Component*> pendingDestroyComponents;
    std::vector<DelayedCall> delayedCalls;
    std::vector<DelayedDestroy> delayedDestroys;
    uint64_t nextOrder = 0;
};

RegistryState& Registry() {
    static RegistryState state;
    return state;
}

}  // namespace

// On an inactive object this returns with awoken_ still false, so a later call can still deliver
// Awake.
void ObjectRegistry::Activate(Component& c) {
    if (c.destroyed_ || !c.gameObject_->activeInHierarchy()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Awake may have destroyed the component or deactivated its object, so both are checked again
    // before OnEnable.
    if (c.destroyed_ || !c.gameObject_->activeInHierarchy()) return;
    if (c.enabled_ && !c.onEnableDelivered_) {
        c.onEnableDelivered_ = true;
        c.OnEnable();
    }
}

void ObjectRegistry::ActivateWhenBuilt(Component& c) {
    if (Building())
        Registry().pendingActivation.emplace_back(&c);
    else
        Activate(c);
}

void ObjectRegistry::Deactivate(Component& c) {
    // Routines stop even if OnEnable was never delivered; OnDisable runs only to match an earlier
    // OnEnable.
    RoutineScheduler::StopOwnedBy(&c);
    if (c.onEnableDelivered_) {
        c.onEnableDelivered_ = false;
        c.OnDisable();
    }
}

bool ObjectRegistry::Building() {
    return Registry().constructionDepth > 0;
}

void ObjectRegistry::BeginConstruction() {
    ++Registry().constructionDepth;
}

void ObjectRegistry::EndConstruction() {
    auto& r = Registry();
    // With two scopes open, the inner end takes the depth from 2 to 1 and returns; the outer one
    // reaches 0 and activates.
    if (--r.constructionDepth > 0) return;
    while (!r.pendingActivation.empty()) {
        // Activate can run an Awake that builds more objects and adds to the queue, which would
        // invalidate a loop over the member itself.
        auto pending = std::move(r.pendingActivation);
        r.pendingActivation.clear();
        for (auto& ref : pending)
            if (auto* c = ref.Get()) Activate(*c);
    }
}

void ObjectRegistry::MarkDestroyed(GameObject& object) {
    object.ForEach(
        [](GameObject& o) {
            o.destroyed_ = true;
            // A cached lookup could still return a component that is now destroyed; the next one
            // rescans and skips it.
            o.ForgetLookups();
            for (auto& c : o.components_) {
                c->destroyed_ = true;
                RoutineScheduler::StopOwnedBy(c.get());
            }
            o.transform_->destroyed_ = true;
        },
        true);
    // Only the top object is queued, since its descendants are torn down and freed with it.
    Registry().pendingDestroyObjects.push_back(&object);
}

void ObjectRegistry::MarkComponentDestroyed(Component& component) {
    component.destroyed_ = true;
    if (component.gameObject_) component.gameObject_->ForgetLookups();
    Registry().pendingDestroyComponents.push_back(&component);
}

// Delivers hooks but frees nothing. Every OnDisable in the tree comes before the first OnDestroy,
// and components that never awoke get no OnDestroy.
void ObjectRegistry::TearDown(GameObject& root) {
    std::vector<GameObject*> all;
    root.ForEach([&](GameObject& o) { all.push_back(&o); }, true);
    for (auto* o : all)
        for (auto& c : o->components())
            if (c->onEnableDelivered_) {
                c->onEnableDelivered_ = false;
                c->OnDisable();
            }
    for (auto* o : all)
        for (auto& c : o->components())
            if (c->awoken_) c->OnDestroy();
}

void ObjectRegistry::FlushDestroyed() {
    auto& r = Registry();
    // An OnDestroy hook may mark further targets, so rounds repeat until both queues are empty.
    while (!r.pendingDestroyObjects.empty() || !r.pendingDestroyComponents.empty()) {
        auto components = std::move(r.pendingDestroyComponents);
        r.pendingDestroyComponents.clear();
        for (auto* c : components) {
            GameObject& owner = c->gameObject();
            if (owner.destroyed_) continue;  // goes with its object
            if (c->awoken_) c->OnDestroy();
            std::erase_if(owner.components_, [c](auto& p) { return p.get() == c; });
            owner.ForgetLookups();
        }

        auto objects = std::move(r.pendingDestroyObjects);
        r.pendingDestroyObjects.clear();
        // If A and its grandchild C are both pending, C finds A among its parents and is skipped:
        // tearing down and erasing A covers C, whose hooks thus run once.
        std::unordered_set<GameObject*> pending(objects.begin(), objects.end());
        for (auto* o : objects) {
            bool underPending = false;
            for (auto* p = o->parent(); p; p = p->parent())
                if (pending.count(p)) underPending = true;
            if (underPending) continue;
            TearDown(*o);
        }
        // Freeing waits until every tree of this round is torn down, so hooks can still reach the
        // other pending objects.
        for (auto* o : objects) {
            bool underPending = false;
            for (auto* p = o->parent(); p; p = p->parent())
                if (pending.count(p)) underPending = true;
            if (underPending) continue;
            auto& list = SiblingsOf(*o);
            std::erase_if(list, [o](auto& p) { return p.get() == o; });
        }
    }
}

void ObjectRegistry::DestroyNow(GameObject& object) {
    Destroy(object);
    // Flushes everything pending, not just this object.
    FlushDestroyed();
}

void ObjectRegistry::ForEachActiveComponent(const std::function<void(Component&)>& visit) {
    // Walks a snapshot, so visit may add components, but it must not free a listed one, as
    // DestroyNow would.
    for (auto* c : ActiveComponents()) visit(*c);
}

std::vector<Component*> ObjectRegistry::ActiveComponents() {
    // Depth first in sibling order, skipping inactive subtrees; nothing runs
    // meanwhile, so the child lists are walked as they are.
    std::vector<Component*> result;
    auto collect = [&](auto& self, const GameObject& o) -> void {
        // Children of an inactive object are inactive too, so the whole subtree can be skipped.
        if (!o.activeInHierarchy_) return;
        for (auto& c : o.components_)
            if (c->enabled_ && !c->destroyed_) result.push_back(c.get());
        for (auto& child : o.children_) self(self, *child);
    };
    for (auto* root : AllRootObjects()) collect(collect, *root);
    return result;
}

// The returned list owns the object: erasing its entry there frees it.
std::vector<std::unique_ptr<GameObject>>& ObjectRegistry::SiblingsOf(GameObject& object) {
    if (object.parent_) return object.parent_->children_;
    return SceneManager::RootList(*object.scene());
}

void ObjectRegistry::AddDelayedCall(Component& owner, double due, std::string name,
                                    std::function<void()> action) {
    auto& r = Registry();
    r.delayedCalls.push_back(
        {Ref<Component>(&owner), due, std::move(name), std::move(action), r.nextOrder++});
}

void ObjectRegistry::CancelDelayedCalls(const Component& owner,
                                        std::optional<std::string_view> name) {
    std::erase_if(Registry().delayedCalls, [&](const DelayedCall& c) {
        // Without a name, every waiting call of the owner goes.
        return c.owner.Get() == &owner && (!name || c.name == *name);
    });
}

// A call that is already running has left the list and no longer counts.
bool ObjectRegistry::HasDelayedCall(const Component& owner, std::string_view name) {
    auto& calls = Registry().delayedCalls;
    return std::any_of(calls.begin(), calls.end(), [&](const DelayedCall& c) {
        return c.owner.Get() == &owner && c.name == name;
    });
}

void ObjectRegistry::AddDelayedDestroy(GameObject& object, double due) {
    Registry().delayedDestroys.push_back({Ref<GameObject>(&object), due});
}

void ObjectRegistry::RunDelayedCalls() {
    auto& r = Registry();
    double now = Time::GameTime();
    std::vector<DelayedCall> due;
    std::erase_if(r.delayedCalls, [&](DelayedCall& c) {
        if (!c.owner) return true;
        // At now = 5, a call due at 5 runs and one due at 5.1 stays.
        if (c.due > now) return false;
        due.push_back(std::move(c));
        return true;
    });
    // Calls given as (due, order) (2, 7), (1, 9), (2, 3) run as 9, 3, 7. Those added meanwhile
    // wait for the next run, even if already due.
    std::sort(due.begin(), due.end(),
              [](auto& a, auto& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    // An earlier call in this batch may have destroyed the owner, so it is checked again.
    for (auto& call : due)
        if (auto* owner = call.owner.Get(); owner && !owner->IsDestroyed()) call.action();

    std::vector<DelayedDestroy> destroys;
    // Collected after the calls have run, so a destroy they add that is already due happens in
    // this same pass.
    std::erase_if(r.delayedDestroys, [&](DelayedDestroy& d) {
        if (!d.object) return true;
        if (d.due > now) return false;
        destroys.push_back(d);
        return true;
    });
    for (auto& d : destroys)
        if (auto* o = d.object.Get()) Destroy(*o);
}

void ObjectRegistry::ClearDelayedCalls() {
    Registry().delayedCalls.clear();
    Registry().delayedDestroys.clear();
}

}  // namespace engine
