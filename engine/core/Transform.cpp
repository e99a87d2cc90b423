/*
 * Computes world placement from local position, rotation and scale by walking up the parent chain,
 * and edits the hierarchy by moving owning pointers between sibling lists. World values are worked
 * out on demand; while a WorldCache scope is open, matrices are remembered and shared between
 * transforms with common ancestors. SetParent ties the two halves together: it reads the world
 * values, moves the object, then solves for new local values.
 */
#include "engine/core/Transform.hpp"

#include <algorithm>
#include <unordered_map>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/ObjectRegistry.hpp"
#include "engine/core/Scene.hpp"

namespace engine {
namespace {

// Empty segments are dropped, so "/A//B/" gives "A" and "B". The parts are views into the path and
// must not outlive its text.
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

// The product applies o first and then this matrix, which is why a world matrix is parent times
// local. A point maps to x' = a*x + c*y + tx and y' = b*x + d*y + ty.
Affine2D Affine2D::operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2D Affine2D::Inverse() const {
    float det = a * d - b * c;
    // A zero scale on an axis can't be undone, so a default matrix is returned instead of dividing
    // by zero.
    if (det == 0) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The offset is the negated translation passed through the inverted linear part: scale 2 with
    // offset (6, 4) inverts to scale 0.5 with offset (-3, -2).
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// Scales, then rotates, then translates. With t (5, 0), 90 degrees and s (2, 1), the point (1, 0)
// becomes about (5, 2).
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
    auto& list = ObjectRegistry::SiblingsOf(gameObject());
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &gameObject()) return static_cast<int>(i);
    return 0;
}

// The index is the final position, counted after removal: moving A to 2 in A, B, C, D gives B, C,
// A, D. Out-of-range values are clamped to the ends.
void Transform::SetSiblingIndex(int index) {
    auto& list = ObjectRegistry::SiblingsOf(gameObject());
    int from = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == index) return;
    auto moving = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(moving));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(ObjectRegistry::SiblingsOf(gameObject()).size()) - 1);
}

// Each part is matched among direct children, and the first live match is taken without going back
// to a later sibling of the same name. An empty path gives null, not this transform.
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

// A transform counts as its own child here, which SetParent relies on to refuse parenting an
// object to itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (auto* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

Affine2D Transform::LocalMatrix() const {
    auto p = localPosition();
    return Affine2D::Compose({p.x, p.y}, localRotation_, {localScale_.x, localScale_.y});
}

namespace {

struct WorldCacheState {
    int depth = 0;
    std::unordered_map<const Transform*, Affine2D> worlds;
    std::unordered_map<const void*, Rect> rects;
    std::unordered_map<const void*, void*> pointers;
};

WorldCacheState& Cache() {
    static WorldCacheState state;
    return state;
}

}  // namespace

// Scopes nest, and the outermost one clears the stored values when it closes. Keep transforms
// still while one is open: a stored matrix is returned as it is, even if a local value has changed
// since.
WorldCache::WorldCache() {
    ++Cache().depth;
}

WorldCache::~WorldCache() {
    auto& cache = Cache();
    if (--cache.depth > 0) return;
    cache.worlds.clear();
    cache.rects.clear();
    cache.pointers.clear();
}

bool WorldCache::Active() {
    return Cache().depth > 0;
}

// Stores the result whether or not a scope is open, so callers should check Active() first;
// otherwise the entry stays until some later scope closes. The key is the owner alone, so one
// owner must always use the same compute function.
Rect WorldCache::RectOf(const void* owner, Rect (*compute)(const void*)) {
    auto& rects = Cache().rects;
    if (auto it = rects.find(owner); it != rects.end()) return it->second;
    Rect rect = compute(owner);
    rects.emplace(owner, rect);
    return rect;
}

void* WorldCache::PointerOf(const void* owner, void* (*compute)(const void*)) {
    auto& pointers = Cache().pointers;
    // A null result is stored as well and counts as a hit, so a failed lookup isn't repeated
    // within the scope.
    if (auto it = pointers.find(owner); it != pointers.end()) return it->second;
    void* pointer = compute(owner);
    pointers.emplace(owner, pointer);
    return pointer;
}

Affine2D Transform::LocalToWorld() const {
    auto& cache = Cache();
    if (cache.depth > 0) {
        if (auto it = cache.worlds.find(this); it != cache.worlds.end()) return it->second;
    }
    auto* p = parent();
    // The recursion stores the ancestors' matrices too, so siblings visited later stop at their
    // shared parent.
    Affine2D world = p ? p->LocalToWorld() * LocalMatrix() : LocalMatrix();
    if (cache.depth > 0) cache.worlds.emplace(this, world);
    return world;
}

Vec3 Transform::position() const {
    auto w = LocalToWorld();
    // Depth is not part of the 2D matrix: z is the local value, unaffected by parents, and
    // SetPosition writes it back unchanged.
    return {w.tx, w.ty, localPosition().z};
}

void Transform::SetPosition(Vec3 world) {
    auto* p = parent();
    Vec2 local = p ? p->InverseTransformPoint(world.xy()) : world.xy();
    SetLocalPosition({local.x, local.y, world.z});
}

// A plain sum of degrees that is not wrapped: 350 under a parent at 20 reads 370. Scale signs are
// ignored.
float Transform::rotation() const {
    float r = localRotation_;
    for (auto* p = parent(); p; p = p->parent()) r += p->localRotation_;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    auto* p = parent();
    localRotation_ = worldDegrees - (p ? p->rotation() : 0.f);
}

// Multiplies the scales axis by axis and ignores rotation, so it is approximate below a rotated
// parent with unequal scales.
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
    // Read before the move, while the old parent chain still applies.
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec2 worldScale = lossyScale();

    auto& from = ObjectRegistry::SiblingsOf(self);
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == &self; });
    // The local pointer keeps the object alive while it is in neither list.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);

    Scene* scene = self.scene();
    if (newParent) {
        self.parent_ = &newParent->gameObject();
        self.parent_->children_.push_back(std::move(owned));
        scene = self.parent_->scene();
    } else {
        self.parent_ = nullptr;
        // An object that becomes a root stays in its own scene; the active scene is used when it
        // has none.
        if (!scene) scene = SceneManager::GetActiveScene();
        SceneManager::RootList(*scene).push_back(std::move(owned));
    }
    self.SetScene(scene);

    if (worldPositionStays) {
        // The new parent is already linked, so these solve for local values against it.
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec2 parentScale = newParent ? newParent->lossyScale() : Vec2{1, 1};
        // A zero parent scale has no matching local scale, so the old one is kept. Otherwise a
        // world scale of 6 under a parent of 2 gives 3.
        if (parentScale.x != 0 && parentScale.y != 0)
            localScale_ = {worldScale.x / parentScale.x, worldScale.y / parentScale.y,
                           localScale_.z};
    }
    // The new parent may differ in active state; a root depends on no parent.
    self.UpdateActiveInHierarchy(!self.parent_ || self.parent_->activeInHierarchy());
}

}  // namespace engine
