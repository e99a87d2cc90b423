/*
 * Places objects in the hierarchy and converts between local and world space. World matrices are
 * built by recursion up the parents and kept, by owner, in a cache shared by nested scopes and
 * emptied when the outermost one ends. Setters turn world values into local ones against the
 * current parent, which is why reparenting reads the world values first, moves ownership of the
 * object, and only then writes them back.
 */
#include "engine/core/Transform.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/ObjectRegistry.hpp"
#include "engine/core/Scene.hpp"

namespace engine {
namespace {

// Skips empty parts: "/a//b/" gives "a" and "b". The parts are views into path, so it must outlive
// them.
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

// Inverts the 2x2 part, then carries the negated translation through it. Scale (2, 4) with
// translation (6, 8) has det 8 and gives scale (0.5, 0.25) with translation (-3, -2). A zero
// determinant has no inverse and yields a default Affine2D.
Affine2D Affine2D::Inverse() const {
    float det = a * d - b * c;
    if (det == 0) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// Scales first, then turns, then moves. At 90 degrees with scale (2, 3), the x axis maps to about
// (0, 2) and the y axis to (-3, 0).
Affine2D Affine2D::Compose(Vec2 t, float degrees, Vec2 s) {
    float rad = degrees * 3.14159265358979f / 180.f;
    // Most transforms are not turned; sin keeps the sign of a zero angle.
    float cs = rad == 0 ? 1.f : std::cos(rad), sn = rad == 0 ? rad : std::sin(rad);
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

// index is the final position, clamped to the list. Moving A to 2 in A B C D leaves B C D after
// the erase, and the insert gives B C A D.
void Transform::SetSiblingIndex(int index) {
    auto& list = ObjectRegistry::SiblingsOf(gameObject());
    int from = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == index) return;
    // Ownership leaves the list first, so the erase removes an empty pointer and not the object.
    auto moving = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(moving));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(ObjectRegistry::SiblingsOf(gameObject()).size()) - 1);
}

// Follows the first live child of each name and doesn't go back to try a later one of the same
// name. A path with no parts gives null, not this transform.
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

// Counts a transform as its own child, which also lets SetParent refuse an object as its own
// parent.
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

// What one cache scope keeps, by owner: a plain list while small (a single
// query up one chain), then with an open-addressing index (a raycast over
// every graphic). Clearing keeps the storage for the next scope.
template <class Value>
class ScopeMap {
public:
    // The result points into items_, so it holds only until the next Add. With an index, the probe
    // ends because at least half the slots stay empty.
    const Value* Find(const void* key) const {
        if (slots_.empty()) {
            for (auto& [k, v] : items_)
                if (k == key) return &v;
            return nullptr;
        }
        for (size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
            uint32_t slot = slots_[i];
            if (slot == kEmpty) return nullptr;
            if (items_[slot].first == key) return &items_[slot].second;
        }
    }
    // Doesn't look for duplicates, so call it only after Find failed. The 17th item builds an
    // index of 128 slots; the 65th would pass half full, so the index is rebuilt with 512.
    void Add(const void* key, const Value& value) {
        items_.emplace_back(key, value);
        if (!slots_.empty() && items_.size() * 2 <= slots_.size())
            Place(static_cast<uint32_t>(items_.size() - 1));
        else if (items_.size() > kLinearLimit)
            Reindex();
    }
    void Clear() {
        items_.clear();
        // An empty index also puts the map back to plain scans.
        slots_.clear();
    }

private:
    static constexpr size_t kLinearLimit = 16;
    static constexpr uint32_t kEmpty = UINT32_MAX;

    // The mask needs a power-of-two slot count, which Reindex keeps by doubling from 64. The
    // product's upper half is used because aligned pointers differ little in their low bits.
    size_t Home(const void* key) const {
        auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key));
        return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
    }
    void Place(uint32_t item) {
        size_t i = Home(items_[item].first);
        while (slots_[i] != kEmpty) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = item;
    }
    void Reindex() {
        size_t size = 64;
        while (size < items_.size() * 4) size *= 2;
        slots_.assign(size, kEmpty);
        for (uint32_t k = 0; k < items_.size(); ++k) Place(k);
    }

    std::vector<std::pair<const void*, Value>> items_;
    std::vector<uint32_t> slots_;
};

struct WorldCacheState {
    ScopeMap<Affine2D> worlds;
    ScopeMap<Rect> rects;
    ScopeMap<void*> pointers;
};

WorldCacheState& Cache() {
    static WorldCacheState state;
    return state;
}

}  // namespace

WorldCache::WorldCache() {
    ++depth_;
}

WorldCache::~WorldCache() {
    // Only the outermost scope clears. Nothing drops an entry sooner, so the hierarchy must stay
    // still while a scope is open.
    if (--depth_ > 0) return;
    auto& cache = Cache();
    cache.worlds.Clear();
    cache.rects.Clear();
    cache.pointers.Clear();
}

// Call it inside a WorldCache scope, whose end clears the entry. The key is the owner alone, so
// one owner must use the same compute throughout a scope.
Rect WorldCache::RectOf(const void* owner, Rect (*compute)(const void*)) {
    auto& rects = Cache().rects;
    if (auto* kept = rects.Find(owner)) return *kept;
    Rect rect = compute(owner);
    // Added only after compute returns, since compute may add entries of its own and move the
    // storage.
    rects.Add(owner, rect);
    return rect;
}

void* WorldCache::PointerOf(const void* owner, void* (*compute)(const void*)) {
    auto& pointers = Cache().pointers;
    // A null result is kept too: Find returns the address of the stored value, so null there means
    // no entry.
    if (auto* kept = pointers.Find(owner)) return *kept;
    void* pointer = compute(owner);
    pointers.Add(owner, pointer);
    return pointer;
}

Affine2D Transform::LocalToWorld() const {
    if (!WorldCache::Active()) {
        // A pure query: each matrix and rectangle up the chain is worked out once.
        WorldCache still;
        return LocalToWorld();
    }
    auto& cache = Cache();
    if (auto* kept = cache.worlds.Find(this)) return *kept;
    auto* p = gameObject().parent();
    // The recursion stores each ancestor's matrix as well, so siblings asked in the same scope
    // reuse their parent's.
    Affine2D world = p ? p->transform().LocalToWorld() * LocalMatrix() : LocalMatrix();
    cache.worlds.Add(this, world);
    return world;
}

Vec3 Transform::position() const {
    WorldCache still;
    auto w = LocalToWorld();
    // Depth isn't accumulated: z is the local one, and SetPosition writes it back unchanged.
    return {w.tx, w.ty, localPosition().z};
}

void Transform::SetPosition(Vec3 world) {
    auto* p = parent();
    Vec2 local = p ? p->InverseTransformPoint(world.xy()) : world.xy();
    SetLocalPosition({local.x, local.y, world.z});
}

// Adds up the degrees without wrapping: 350 under a parent at 20 reads 370.
float Transform::rotation() const {
    float r = localRotation_;
    for (auto* o = gameObject().parent(); o; o = o->parent()) r += o->transform().localRotation_;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    auto* p = parent();
    localRotation_ = worldDegrees - (p ? p->rotation() : 0.f);
}

// Multiplies the scales per axis and ignores rotation: (3, 1) under (2, 1) gives (6, 1).
Vec2 Transform::lossyScale() const {
    Vec2 s{localScale_.x, localScale_.y};
    for (auto* o = gameObject().parent(); o; o = o->parent()) {
        const Transform& p = o->transform();
        s.x *= p.localScale_.x;
        s.y *= p.localScale_.y;
    }
    return s;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& self = gameObject();
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Warning("SetParent refused: '" + newParent->name() + "' is below '" + name() + "'");
        return;
    }
    // Leaves the sibling order alone when the parent doesn't change.
    if (newParent == parent()) return;
    // Read before the move, because all three depend on the old parent chain.
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec2 worldScale = lossyScale();

    auto& from = ObjectRegistry::SiblingsOf(self);
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == &self; });
    // Holds the object between the two lists; erasing the entry while it still owned the object
    // would destroy it.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);

    Scene* scene = self.scene();
    if (newParent) {
        self.parent_ = &newParent->gameObject();
        self.parent_->children_.push_back(std::move(owned));
        scene = self.parent_->scene();
    } else {
        self.parent_ = nullptr;
        // A new root stays in its scene; one without a scene joins the active scene.
        if (!scene) scene = SceneManager::GetActiveScene();
        SceneManager::RootList(*scene).push_back(std::move(owned));
    }
    self.SetScene(scene);

    // Needs parent_ already switched, since the setters convert through the new parent. Otherwise
    // the local values stay and the object may shift in the world.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec2 parentScale = newParent ? newParent->lossyScale() : Vec2{1, 1};
        // A zero parent scale can't be divided out, so the local scale is left as it was. World
        // scale 6 under a parent of 2 becomes 3.
        if (parentScale.x != 0 && parentScale.y != 0)
            localScale_ = {worldScale.x / parentScale.x, worldScale.y / parentScale.y,
                           localScale_.z};
    }
    // Comes last, once parent, scene and placement are settled. A root counts as having an active
    // parent.
    self.UpdateActiveInHierarchy(!self.parent_ || self.parent_->activeInHierarchy());
}

}  // namespace engine
