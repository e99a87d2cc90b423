/*
 * Builds and changes the tree of game objects. A scene's root list owns each root and a parent
 * owns its children, both through unique_ptr, while lookups and upward links use raw pointers. A
 * change of activity runs from an object to its components, then down to its children, with
 * ObjectRegistry delivering it. Hooks run in the middle of these walks and may change the tree, so
 * the walks go over copies of the lists.
 */
#include "engine/core/GameObject.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/ObjectRegistry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"

namespace engine {

// The transform is held apart from components_, so activation walks never reach it; its flags are
// set here as if Awake and Start had already run.
GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform)
    : name_(std::move(name)), transform_(std::move(transform)) {
    transform_->gameObject_ = this;
    transform_->awoken_ = true;
    transform_->started_ = true;
}

// Children go first, while this object's components and transform still exist.
GameObject::~GameObject() {
    ForgetLookups();
    children_.clear();
    components_.clear();
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return CreateWith<Transform>(std::move(name), parent);
}

GameObject& GameObject::Create(std::string name, Scene& scene) {
    return CreateWith<Transform>(std::move(name), scene);
}

// Takes ownership. The reference is taken before the move and stays valid, since only the pointer
// changes hands. With a parent, `scene` is ignored and the parent's is used.
GameObject& GameObject::Attach(std::unique_ptr<GameObject> object, Transform* parent,
                               Scene* scene) {
    GameObject& self = *object;
    if (parent) {
        self.parent_ = &parent->gameObject();
        self.scene_ = self.parent_->scene_;
        self.parent_->children_.push_back(std::move(object));
        self.activeInHierarchy_ = self.parent_->activeInHierarchy_;
    } else {
        if (!scene) scene = SceneManager::SceneForNewRoot();
        self.scene_ = scene;
        SceneManager::RootList(*scene).push_back(std::move(object));
        self.activeInHierarchy_ = true;
    }
    return self;
}

Component& GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Must precede activation, because hooks may call gameObject().
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    ForgetLookups();
    if (activeInHierarchy_ && !destroyed_) {
        ObjectRegistry::ActivateWhenBuilt(c);
    }
    return c;
}

void GameObject::SetScene(Scene* scene) {
    scene_ = scene;
    // Every object stores its own scene pointer, so the whole subtree has to be updated.
    for (auto& child : children_) child->SetScene(scene);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    UpdateActiveInHierarchy(!parent_ || parent_->activeInHierarchy_);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_ && !destroyed_;
    // Descendants depend only on this result, so an unchanged one ends the walk: a child already
    // switched off itself stays untouched when its parent is deactivated.
    if (now == activeInHierarchy_) return;
    // Stored before any hook runs, so hooks see the new state and a nested SetActive compares
    // against it.
    activeInHierarchy_ = now;
    std::vector<Component*> snapshot;
    for (auto& c : components_) snapshot.push_back(c.get());
    for (auto* c : snapshot) {
        if (now) {
            ObjectRegistry::ActivateWhenBuilt(*c);
        } else {
            ObjectRegistry::Deactivate(*c);
        }
        if (activeInHierarchy_ != now) return;  // a hook flipped us again; it has handled the rest
    }
    std::vector<GameObject*> children;
    for (auto& child : children_) children.push_back(child.get());
    // Passes the current field rather than `now`, as an earlier child's hooks may have flipped
    // this object.
    for (auto* child : children) child->UpdateActiveInHierarchy(activeInHierarchy_);
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (auto* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
    return path;
}

bool GameObject::SendMessage(std::string_view method) {
    bool any = false;
    std::vector<Ref<Component>> snapshot;
    for (auto& c : components_) snapshot.emplace_back(c.get());
    // Refs are checked again at each step because a handler may destroy a later component.
    // ReceiveMessage stands left of `||` so that one success doesn't skip the rest.
    for (auto& ref : snapshot)
        if (auto* c = ref.Get(); c && !c->IsDestroyed()) any = c->ReceiveMessage(method) || any;
    return any;
}

void GameObject::ForEach(const std::function<void(GameObject&)>& visit, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) return;
    visit(*this);
    if (children_.empty()) return;
    // Copied after the visit, so children that the visitor adds are walked too.
    std::vector<GameObject*> children;
    for (auto& child : children_) children.push_back(child.get());
    for (auto* child : children) child->ForEach(visit, includeInactive);
}

GameObject* GameObject::Find(std::string_view pathOrName) {
    if (pathOrName.find('/') != std::string_view::npos) {
        // For "//" find_first_not_of gives npos; min clamps it to the size, so substr yields an
        // empty path instead of throwing.
        std::string_view path =
            pathOrName.substr(std::min(pathOrName.find_first_not_of('/'), pathOrName.size()));
        if (path.empty()) return nullptr;
        std::string_view first = path.substr(0, path.find('/'));
        // "/Canvas/Panel" gives first "Canvas" and rest "/Panel"; "Canvas/" leaves only a slash,
        // which means the root itself.
        std::string_view rest = path.substr(first.size());
        bool rootOnly = rest.find_first_not_of('/') == std::string_view::npos;
        for (auto* root : AllRootObjects()) {
            if (root->name() != first || root->IsDestroyed()) continue;
            if (rootOnly) return root;
            // A miss moves on to the next root, since several may share a name.
            if (auto* t = root->transform().Find(rest)) return &t->gameObject();
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    for (auto* root : AllRootObjects()) {
        root->ForEach(
            [&](GameObject& o) {
                // ForEach can't stop early, so `!found` keeps the first match in
                // parent-before-child order.
                if (!found && !o.IsDestroyed() && o.name() == pathOrName) found = &o;
            },
            false);
        if (found) break;
    }
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> result;
    for (auto* root : AllRootObjects())
        root->ForEach(
            [&](GameObject& o) {
                if (!o.IsDestroyed() && o.CompareTag(tag)) result.push_back(&o);
            },
            false);
    return result;
}

std::vector<GameObject*> AllRootObjects() {
    std::vector<GameObject*> roots;
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        for (auto* r : SceneManager::GetSceneAt(i)->GetRootGameObjects()) roots.push_back(r);
    // Persistent roots come last, so Find prefers a match in a loaded scene.
    for (auto* r : SceneManager::PersistentScene().GetRootGameObjects()) roots.push_back(r);
    return roots;
}

void Destroy(GameObject& object) {
    if (object.destroyed_) return;
    ObjectRegistry::MarkDestroyed(object);
}

void Destroy(GameObject* object) {
    if (object) Destroy(*object);
}

void Destroy(Component& component) {
    if (component.IsDestroyed()) return;
    if (&component == &component.transform()) {
        Log::Warning("A Transform cannot be destroyed on its own; destroy its object");
        return;
    }
    // Deactivation comes before the routines are stopped, so a routine started by a disable hook
    // is stopped as well.
    ObjectRegistry::Deactivate(component);
    RoutineScheduler::StopOwnedBy(&component);
    ObjectRegistry::MarkComponentDestroyed(component);
}

void DestroyAfter(GameObject& object, double delaySeconds) {
    // Stored as an absolute game time: a delay of 2 at time 10 falls due at 12.
    ObjectRegistry::AddDelayedDestroy(object, Time::GameTime() + delaySeconds);
}

void DontDestroyOnLoad(GameObject& object) {
    if (object.parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects: '" + object.name() + "'");
        return;
    }
    Scene& persistent = SceneManager::PersistentScene();
    if (object.scene() == &persistent) return;
    auto& from = SceneManager::RootList(*object.scene());
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == &object; });
    if (it == from.end()) return;
    // Ownership must leave the list before the erase, which would otherwise delete the object.
    auto owned = std::move(*it);
    from.erase(it);
    SceneManager::RootList(persistent).push_back(std::move(owned));
    object.SetScene(&persistent);
}

GameObject& Instantiate(const Prefab& prefab, Transform* parent) {
    // The scope closes after the prefab has returned its object, so waiting Awake and OnEnable
    // calls find the fields already set.
    ConstructionScope scope;
    return prefab(parent);
}

ConstructionScope::ConstructionScope() {
    ObjectRegistry::BeginConstruction();
}
ConstructionScope::~ConstructionScope() {
    ObjectRegistry::EndConstruction();
}

}  // namespace engine
