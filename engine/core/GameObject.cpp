#include "engine/core/GameObject.hpp"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.hpp"
#include "engine/core/ObjectRegistry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"

namespace engine {
namespace {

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

std::vector<std::unique_ptr<GameObject>>& OwnerList(GameObject& object);

void DeliverAwakeAndEnable(Component& c) {
    if (c.IsDestroyed() || !c.gameObject().activeInHierarchy()) return;
    ObjectRegistry::Activate(c);
}

std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

}  // namespace

// ---------------------------------------------------------------- Component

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
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) return;
    if (enabled) {
        if (ObjectRegistry::Building()) {
            Registry().pendingActivation.emplace_back(this);
        } else {
            ObjectRegistry::Activate(*this);
        }
    } else if (onEnableDelivered_) {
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
    auto& r = Registry();
    r.delayedCalls.push_back({Ref<Component>(this), Time::GameTime() + delaySeconds,
                              std::move(name), std::move(action), r.nextOrder++});
}

void Component::CancelInvoke() {
    std::erase_if(Registry().delayedCalls,
                  [this](const DelayedCall& c) { return c.owner.Get() == this; });
}

void Component::CancelInvoke(std::string_view name) {
    std::erase_if(Registry().delayedCalls,
                  [&](const DelayedCall& c) { return c.owner.Get() == this && c.name == name; });
}

bool Component::IsInvoking(std::string_view name) const {
    auto& calls = Registry().delayedCalls;
    return std::any_of(calls.begin(), calls.end(), [&](const DelayedCall& c) {
        return c.owner.Get() == this && c.name == name;
    });
}

void Component::RegisterMessage(std::string name, std::function<void()> handler) {
    messages_[std::move(name)] = std::move(handler);
}

bool Component::ReceiveMessage(std::string_view name) {
    auto it = messages_.find(name);
    if (it == messages_.end()) return false;
    auto handler = it->second;
    handler();
    return true;
}

// ---------------------------------------------------------------- Transform

Affine2D Affine2D::operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2D Affine2D::Inverse() const {
    float det = a * d - b * c;
    if (det == 0) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine2D Affine2D::Compose(Vec2 t, float degrees, Vec2 s) {
    float rad = degrees * 3.14159265358979f / 180.f;
    float cs = std::cos(rad), sn = std::sin(rad);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Transform* Transform::parent() const {
    auto* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

int Transform::childCount() const {
    return static_cast<int>(gameObject().children().size());
}

Transform* Transform::GetChild(int index) const {
    auto& children = gameObject().children();
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return &children[index]->transform();
}

int Transform::GetSiblingIndex() const {
    auto& list = OwnerList(gameObject());
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &gameObject()) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = OwnerList(gameObject());
    int from = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == index) return;
    auto moving = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(moving));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(OwnerList(gameObject()).size()) - 1);
}

Transform* Transform::Find(std::string_view path) const {
    const GameObject* current = &gameObject();
    for (auto part : Split(path)) {
        const GameObject* next = nullptr;
        for (auto& child : current->children())
            if (child->name() == part && !child->IsDestroyed()) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return current == &gameObject() ? nullptr : &current->transform();
}

bool Transform::IsChildOf(const Transform& other) const {
    for (auto* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

Affine2D Transform::LocalMatrix() const {
    auto p = localPosition();
    return Affine2D::Compose({p.x, p.y}, localRotation_, {localScale_.x, localScale_.y});
}

Affine2D Transform::LocalToWorld() const {
    auto* p = parent();
    return p ? p->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

Vec3 Transform::position() const {
    auto w = LocalToWorld();
    return {w.tx, w.ty, localPosition().z};
}

void Transform::SetPosition(Vec3 world) {
    auto* p = parent();
    Vec2 local = p ? p->InverseTransformPoint(world.xy()) : world.xy();
    SetLocalPosition({local.x, local.y, world.z});
}

float Transform::rotation() const {
    float r = localRotation_;
    for (auto* p = parent(); p; p = p->parent()) r += p->localRotation_;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    auto* p = parent();
    localRotation_ = worldDegrees - (p ? p->rotation() : 0.f);
}

Vec2 Transform::lossyScale() const {
    Vec2 s{localScale_.x, localScale_.y};
    for (auto* p = parent(); p; p = p->parent()) {
        s.x *= p->localScale_.x;
        s.y *= p->localScale_.y;
    }
    return s;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& self = gameObject();
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Warning("SetParent refused: '" + newParent->name() + "' is below '" + name() + "'");
        return;
    }
    if (newParent == parent()) return;
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec2 worldScale = lossyScale();

    auto& from = OwnerList(self);
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == &self; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);

    Scene* scene = self.scene();
    if (newParent) {
        self.parent_ = &newParent->gameObject();
        self.parent_->children_.push_back(std::move(owned));
        scene = self.parent_->scene();
    } else {
        self.parent_ = nullptr;
        if (!scene) scene = SceneManager::GetActiveScene();
        SceneManager::RootList(*scene).push_back(std::move(owned));
    }
    self.SetScene(scene);

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec2 parentScale = newParent ? newParent->lossyScale() : Vec2{1, 1};
        if (parentScale.x != 0 && parentScale.y != 0)
            localScale_ = {worldScale.x / parentScale.x, worldScale.y / parentScale.y,
                           localScale_.z};
    }
    self.UpdateActiveInHierarchy(!self.parent_ || self.parent_->activeInHierarchy());
}

// --------------------------------------------------------------- GameObject

namespace {
std::vector<std::unique_ptr<GameObject>>& OwnerList(GameObject& object) {
    if (object.parent())
        return const_cast<std::vector<std::unique_ptr<GameObject>>&>(object.parent()->children());
    return SceneManager::RootList(*object.scene());
}
}  // namespace

GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform)
    : name_(std::move(name)), transform_(std::move(transform)) {
    transform_->gameObject_ = this;
    transform_->awoken_ = true;
    transform_->started_ = true;
}

GameObject::~GameObject() {
    children_.clear();
    components_.clear();
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return CreateWith<Transform>(std::move(name), parent);
}

GameObject& GameObject::Create(std::string name, Scene& scene) {
    return CreateWith<Transform>(std::move(name), scene);
}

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
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    if (activeInHierarchy_ && !destroyed_) {
        if (ObjectRegistry::Building())
            Registry().pendingActivation.emplace_back(&c);
        else
            ObjectRegistry::Activate(c);
    }
    return c;
}

void GameObject::SetScene(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetScene(scene);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    UpdateActiveInHierarchy(!parent_ || parent_->activeInHierarchy_);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_ && !destroyed_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    std::vector<Component*> snapshot;
    for (auto& c : components_) snapshot.push_back(c.get());
    for (auto* c : snapshot) {
        if (now) {
            if (ObjectRegistry::Building())
                Registry().pendingActivation.emplace_back(c);
            else
                DeliverAwakeAndEnable(*c);
        } else {
            ObjectRegistry::Deactivate(*c);
        }
        if (activeInHierarchy_ != now) return;  // a hook flipped us again; it has handled the rest
    }
    std::vector<GameObject*> children;
    for (auto& child : children_) children.push_back(child.get());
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
    for (auto& ref : snapshot)
        if (auto* c = ref.Get(); c && !c->IsDestroyed()) any = c->ReceiveMessage(method) || any;
    return any;
}

void GameObject::ForEach(const std::function<void(GameObject&)>& visit, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) return;
    visit(*this);
    std::vector<GameObject*> children;
    for (auto& child : children_) children.push_back(child.get());
    for (auto* child : children) child->ForEach(visit, includeInactive);
}

GameObject* GameObject::Find(std::string_view pathOrName) {
    if (pathOrName.find('/') != std::string_view::npos) {
        auto parts = Split(pathOrName);
        if (parts.empty()) return nullptr;
        for (auto* root : AllRootObjects()) {
            if (root->name() != parts[0] || root->IsDestroyed()) continue;
            if (parts.size() == 1) return root;
            std::string rest;
            for (size_t i = 1; i < parts.size(); ++i) {
                if (i > 1) rest += '/';
                rest += parts[i];
            }
            if (auto* t = root->transform().Find(rest)) return &t->gameObject();
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    for (auto* root : AllRootObjects()) {
        root->ForEach(
            [&](GameObject& o) {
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
    for (auto* r : SceneManager::PersistentScene().GetRootGameObjects()) roots.push_back(r);
    return roots;
}

// -------------------------------------------------------------- destruction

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
    ObjectRegistry::Deactivate(component);
    RoutineScheduler::StopOwnedBy(&component);
    ObjectRegistry::MarkComponentDestroyed(component);
}

void DestroyAfter(GameObject& object, double delaySeconds) {
    Registry().delayedDestroys.push_back(
        {Ref<GameObject>(&object), Time::GameTime() + delaySeconds});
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
    auto owned = std::move(*it);
    from.erase(it);
    SceneManager::RootList(persistent).push_back(std::move(owned));
    object.SetScene(&persistent);
}

GameObject& Instantiate(const Prefab& prefab, Transform* parent) {
    ConstructionScope scope;
    return prefab(parent);
}

ConstructionScope::ConstructionScope() {
    ObjectRegistry::BeginConstruction();
}
ConstructionScope::~ConstructionScope() {
    ObjectRegistry::EndConstruction();
}

// ----------------------------------------------------------- ObjectRegistry

void ObjectRegistry::Activate(Component& c) {
    if (c.destroyed_ || !c.gameObject_->activeInHierarchy()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (c.destroyed_ || !c.gameObject_->activeInHierarchy()) return;
    if (c.enabled_ && !c.onEnableDelivered_) {
        c.onEnableDelivered_ = true;
        c.OnEnable();
    }
}

void ObjectRegistry::Deactivate(Component& c) {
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
    if (--r.constructionDepth > 0) return;
    while (!r.pendingActivation.empty()) {
        auto pending = std::move(r.pendingActivation);
        r.pendingActivation.clear();
        for (auto& ref : pending)
            if (auto* c = ref.Get()) DeliverAwakeAndEnable(*c);
    }
}

void ObjectRegistry::MarkDestroyed(GameObject& object) {
    object.ForEach(
        [](GameObject& o) {
            o.destroyed_ = true;
            for (auto& c : o.components_) {
                c->destroyed_ = true;
                RoutineScheduler::StopOwnedBy(c.get());
            }
            o.transform_->destroyed_ = true;
        },
        true);
    Registry().pendingDestroyObjects.push_back(&object);
}

void ObjectRegistry::MarkComponentDestroyed(Component& component) {
    component.destroyed_ = true;
    Registry().pendingDestroyComponents.push_back(&component);
}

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
    while (!r.pendingDestroyObjects.empty() || !r.pendingDestroyComponents.empty()) {
        auto components = std::move(r.pendingDestroyComponents);
        r.pendingDestroyComponents.clear();
        for (auto* c : components) {
            GameObject& owner = c->gameObject();
            if (owner.destroyed_) continue;  // goes with its object
            if (c->awoken_) c->OnDestroy();
            std::erase_if(owner.components_, [c](auto& p) { return p.get() == c; });
        }

        auto objects = std::move(r.pendingDestroyObjects);
        r.pendingDestroyObjects.clear();
        std::unordered_set<GameObject*> pending(objects.begin(), objects.end());
        for (auto* o : objects) {
            bool underPending = false;
            for (auto* p = o->parent(); p; p = p->parent())
                if (pending.count(p)) underPending = true;
            if (underPending) continue;
            TearDown(*o);
        }
        for (auto* o : objects) {
            bool underPending = false;
            for (auto* p = o->parent(); p; p = p->parent())
                if (pending.count(p)) underPending = true;
            if (underPending) continue;
            auto& list = OwnerList(*o);
            std::erase_if(list, [o](auto& p) { return p.get() == o; });
        }
    }
}

void ObjectRegistry::DestroyNow(GameObject& object) {
    Destroy(object);
    FlushDestroyed();
}

void ObjectRegistry::ForEachActiveComponent(const std::function<void(Component&)>& visit) {
    for (auto* c : ActiveComponents()) visit(*c);
}

std::vector<Component*> ObjectRegistry::ActiveComponents() {
    std::vector<Component*> result;
    for (auto* root : AllRootObjects())
        root->ForEach(
            [&](GameObject& o) {
                for (auto& c : o.components())
                    if (c->isActiveAndEnabled()) result.push_back(c.get());
            },
            false);
    return result;
}

void ObjectRegistry::RunDelayedCalls() {
    auto& r = Registry();
    double now = Time::GameTime();
    std::vector<DelayedCall> due;
    std::erase_if(r.delayedCalls, [&](DelayedCall& c) {
        if (!c.owner) return true;
        if (c.due > now) return false;
        due.push_back(std::move(c));
        return true;
    });
    std::sort(due.begin(), due.end(),
              [](auto& a, auto& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (auto& call : due)
        if (auto* owner = call.owner.Get(); owner && !owner->IsDestroyed()) call.action();

    std::vector<DelayedDestroy> destroys;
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
