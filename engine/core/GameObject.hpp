#pragma once
// GameObject: a named node of a scene. It owns its Transform, its components
// and its child objects (in sibling order); a scene owns its root objects.
//
// Objects are made with Create (under a parent, or at a scene's root) and
// removed with Destroy, which takes effect at the end of the frame: until
// then the object, its components and Refs to them stay valid (IsDestroyed
// tells the pending removal), and Refs read as empty once it is gone. Activation
// follows the hierarchy: an object is active in the hierarchy when it and all
// its parents are active. Prefabs are functions that build a tree under a
// parent; Instantiate runs one and returns the new root.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    // parent == nullptr: a root object of the active scene.
    static GameObject& Create(std::string name, Transform* parent = nullptr);
    static GameObject& Create(std::string name, Scene& scene);
    template <class TTransform>
    static GameObject& CreateWith(std::string name, Transform* parent = nullptr);
    template <class TTransform>
    static GameObject& CreateWith(std::string name, Scene& scene);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    Transform& transform() const { return *transform_; }
    // The Transform as a derived transform type (RectTransform), or nullptr.
    template <class T>
    T* TransformAs() const;
    Scene* scene() const { return scene_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    std::string Path() const;  // names from the scene root, joined by '/'

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyed_; }

    template <class T, class... A>
    T& AddComponent(A&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    // Calls visit(Component&, T&) for each live component of type T (the
    // Transform first), in order, until it returns true; true if one did.
    // visit must not add or remove components.
    template <class T, class Visit>
    bool VisitComponents(Visit&& visit) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named message on every component that registered it; false if none did.
    bool SendMessage(std::string_view method);

    // Depth-first over this object and its descendants, in sibling order.
    void ForEach(const std::function<void(GameObject&)>& visit, bool includeInactive = true);

    // Finds by path ("Root/Child/Leaf", first segment a root of a loaded scene,
    // the persistent scene included) or, without '/', the first active object of that name.
    static GameObject* Find(std::string_view pathOrName);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class ObjectRegistry;
    friend class Component;
    friend void Destroy(GameObject&);
    friend void DontDestroyOnLoad(GameObject&);

    GameObject(std::string name, std::unique_ptr<Transform> transform);
    static GameObject& Attach(std::unique_ptr<GameObject> object, Transform* parent, Scene* scene);
    Component& AttachComponent(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy(bool parentActive);
    void SetScene(Scene* scene);

    // What a scan for one type found: the first match (`first` holds it as
    // T*, as void*) and whether further components match.
    struct TypeLookup {
        const void* type;
        Component* component;
        void* first;
        bool more;
    };
    template <class T>
    TypeLookup LookupOf() const;
    void ForgetLookups() const { lookups_.clear(); }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    mutable std::vector<TypeLookup> lookups_;
    mutable TypeLookup transformAs_{};  // the last TransformAs; the Transform never changes
};

// Deferred to the end of the frame.
void Destroy(GameObject& object);
void Destroy(GameObject* object);
void Destroy(Component& component);
void DestroyAfter(GameObject& object, double delaySeconds);
// Moves a root object into the persistent scene, which survives scene changes.
void DontDestroyOnLoad(GameObject& object);

using Prefab = std::function<GameObject&(Transform* parent)>;
GameObject& Instantiate(const Prefab& prefab, Transform* parent);

// While a scope is open, Awake/OnEnable of new components wait until the
// outermost scope closes (scene builders and prefabs set fields first).
class ConstructionScope {
public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

std::vector<GameObject*> AllRootObjects();  // loaded scenes in order, then the persistent scene

template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

// ---- templates ----

template <class TTransform>
GameObject& GameObject::CreateWith(std::string name, Transform* parent) {
    return Attach(std::unique_ptr<GameObject>(
                      new GameObject(std::move(name), std::make_unique<TTransform>())),
                  parent, nullptr);
}

template <class TTransform>
GameObject& GameObject::CreateWith(std::string name, Scene& scene) {
    return Attach(std::unique_ptr<GameObject>(
                      new GameObject(std::move(name), std::make_unique<TTransform>())),
                  nullptr, &scene);
}

template <class T, class... A>
T& GameObject::AddComponent(A&&... args) {
    return static_cast<T&>(AttachComponent(std::make_unique<T>(std::forward<A>(args)...)));
}

namespace detail {
// One address per component type: the key of the per-object lookups.
template <class T>
inline char kComponentTypeKey = 0;
template <class T>
inline char kTransformTypeKey = 0;
}  // namespace detail

template <class T>
GameObject::TypeLookup GameObject::LookupOf() const {
    using U = std::remove_cv_t<T>;
    const void* key = &detail::kComponentTypeKey<U>;
    for (const TypeLookup& lookup : lookups_)
        if (lookup.type == key) return lookup;
    TypeLookup lookup{key, nullptr, nullptr, false};
    auto consider = [&](Component* c) {
        if (auto* t = dynamic_cast<U*>(c)) {
            if (lookup.first) {
                lookup.more = true;
            } else {
                lookup.component = c;
                lookup.first = static_cast<void*>(t);
            }
        }
    };
    consider(transform_.get());
    for (auto& c : components_)
        if (!c->IsDestroyed()) consider(c.get());
    lookups_.push_back(lookup);
    return lookup;
}

template <class T>
T* GameObject::TransformAs() const {
    using U = std::remove_cv_t<T>;
    const void* key = &detail::kTransformTypeKey<U>;
    if (transformAs_.type != key) {
        U* t = dynamic_cast<U*>(transform_.get());
        transformAs_ = {key, transform_.get(), static_cast<void*>(t), false};
    }
    return static_cast<U*>(transformAs_.first);
}

template <class T>
T* GameObject::GetComponent() const {
    return static_cast<std::remove_cv_t<T>*>(LookupOf<T>().first);
}

template <class T, class Visit>
bool GameObject::VisitComponents(Visit&& visit) const {
    using U = std::remove_cv_t<T>;
    TypeLookup lookup = LookupOf<T>();
    if (!lookup.first) return false;
    if (!lookup.more) return visit(*lookup.component, *static_cast<U*>(lookup.first));
    auto each = [&](Component* c) {
        auto* t = dynamic_cast<U*>(c);
        return t && visit(*c, *t);
    };
    if (each(transform_.get())) return true;
    for (auto& c : components_)
        if (!c->IsDestroyed() && each(c.get())) return true;
    return false;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> result;
    VisitComponents<T>([&](Component&, std::remove_cv_t<T>& t) {
        result.push_back(&t);
        return false;
    });
    return result;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> result;
    const_cast<GameObject*>(this)->ForEach(
        [&](GameObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return;
            for (auto* t : o.GetComponents<T>()) result.push_back(t);
        },
        includeInactive);
    return result;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    for (auto* root : AllRootObjects())
        if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> result;
    for (auto* root : AllRootObjects())
        for (auto* t : root->GetComponentsInChildren<T>(includeInactive)) result.push_back(t);
    return result;
}

}  // namespace engine
