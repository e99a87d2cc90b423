/*
 * Runs the 2D simulation around one b2World, made on first use, and turns its contacts into
 * trigger and collision callbacks. Step drives it in a fixed order: PreStep feeds transforms in
 * and takes inactive objects out, Box2D advances, PostStep writes poses back, and UpdatePairs
 * compares the pairs touching now with pairs_, the record of the step before. Callbacks can
 * destroy colliders, change the lists or start another step, so the bookkeeping is finished before
 * delivery begins, and the colliders are checked again before each call.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Statics.hpp"
#include "engine/core/Time.hpp"

namespace engine::detail {
namespace {

StaticReset physicsReset{[] { PhysicsWorld::Get().Reset(); }};

bool InLayerRange(int layer) {
    return layer >= 0 && layer < Physics2D::kLayerCount;
}

// The range test has to come first, because shifting by a negative count or by 32 and more is
// undefined. Mask 0x8 matches layer 3 and layer 40, but not layer 2.
bool MaskMatches(uint32_t mask, int layer) {
    return !InLayerRange(layer) || (mask & (1u << layer)) != 0;
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: components may still leave the world during static teardown.
    static PhysicsWorld* world = new PhysicsWorld;
    return *world;
}

PhysicsWorld::PhysicsWorld() = default;

// Hooks Step to the fixed-step event in the same moment as it makes the world, so nothing is
// stepped before something asks for one. Box2D keeps the filter as a raw pointer, which stays
// valid because the singleton is never deleted.
b2World& PhysicsWorld::EnsureWorld() {
    if (!world_) {
        world_ = std::make_unique<b2World>(ToB2(gravity));
        world_->SetContactFilter(this);
        Runtime::fixedStepped.Add(steppedKey_, [this] {
            if (autoSimulation) Step(Time::FixedDeltaTime());
        });
    }
    return *world_;
}

void PhysicsWorld::Add(Rigidbody2D& body) {
    bodies_.push_back(&body);
}
void PhysicsWorld::Remove(Rigidbody2D& body) {
    std::erase(bodies_, &body);
}
void PhysicsWorld::Add(Collider2D& collider) {
    colliders_.push_back(&collider);
}
void PhysicsWorld::Remove(Collider2D& collider) {
    std::erase(colliders_, &collider);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (!InLayerRange(a) || !InLayerRange(b)) return true;
    return (ignore_[a] & (1u << b)) == 0;
}

// Keeps the matrix symmetric, so LayersCollide may look at one side only. Ignoring layers 3 and 5
// sets bit 5 in ignore_[3] (0x20) and bit 3 in ignore_[5] (0x08).
void PhysicsWorld::SetIgnore(int a, int b, bool ignore) {
    if (!InLayerRange(a) || !InLayerRange(b)) {
        Log::Warning("IgnoreLayerCollision: layers must be 0 to 31, got " + std::to_string(a) +
                     " and " + std::to_string(b));
        return;
    }
    if (ignore) {
        ignore_[a] |= 1u << b;
        ignore_[b] |= 1u << a;
    } else {
        ignore_[a] &= ~(1u << b);
        ignore_[b] &= ~(1u << a);
    }
    RefilterAll();
}

// Box2D keeps the filter's answer for a contact it has made, so existing contacts must be flagged
// for a new check when the matrix changes. Kinematic pairs do not depend on this, as
// CollectKinematicPairs reads the matrix in every step.
void PhysicsWorld::RefilterAll() {
    for (auto* c : colliders_)
        if (c->fixture_) c->fixture_->Refilter();
}

bool PhysicsWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    auto* ca = ColliderOf(a);
    auto* cb = ColliderOf(b);
    if (!ca || !cb) return true;
    return LayersCollide(ca->cachedLayer_, cb->cachedLayer_);
}

PhysicsWorld::PairKey PhysicsWorld::KeyOf(const Collider2D& a, const Collider2D& b) {
    return {std::min(a.serial_, b.serial_), std::max(a.serial_, b.serial_)};
}

void PhysicsWorld::Step(float dt) {
    // Written as a negation so that a NaN dt is refused along with zero and negative ones;
    // PushTransform divides by dt.
    if (!world_ || !(dt > 0)) return;
    ++stepId_;
    PreStep(dt);
    // Exit callbacks sent from PreStep may have led to Reset, which frees the world.
    if (!world_) return;
    world_->Step(dt, velocityIterations, positionIterations);
    PostStep();
    UpdatePairs();
}

void PhysicsWorld::PreStep(float dt) {
    // Objects destroyed this frame stay until the end of the frame; they leave
    // the simulation now so no further step moves them or reports them.
    WorldCache still;  // bodies and colliders only read their transforms here
    // Works on a copy made of Refs, because DestroyBody(true) delivers exits, and game code may
    // then add, remove or destroy bodies during the loop. An entry that lost its body meanwhile is
    // skipped.
    std::vector<Ref<Rigidbody2D>> bodies(bodies_.begin(), bodies_.end());
    for (auto& ref : bodies) {
        auto* rb = ref.Get();
        if (!rb || !rb->body_) continue;
        if (!rb->isActiveAndEnabled())
            rb->DestroyBody(true);
        else
            rb->PushTransform(dt);
    }
    std::vector<Ref<Collider2D>> colliders(colliders_.begin(), colliders_.end());
    for (auto& ref : colliders) {
        auto* c = ref.Get();
        if (!c || !c->fixture_) continue;
        if (!c->isActiveAndEnabled())
            c->Detach(true);
        else
            c->BeforeStep();
    }
}

void PhysicsWorld::PostStep() {
    // The list can be walked directly, as AfterStep delivers no callbacks. It uses body_
    // unchecked: CreateBody and DestroyBody keep a rigidbody listed only while it has one.
    for (auto* rb : bodies_) rb->AfterStep();
}

// The normal runs from fixture A to fixture B. This is called after PostStep, so the velocities
// are those left by the step, and a kinematic body swept by MovePosition already has its earlier
// velocity back.
PhysicsWorld::Manifold PhysicsWorld::ReadManifold(b2Contact* contact) {
    Manifold m;
    b2WorldManifold world;
    contact->GetWorldManifold(&world);
    m.pointCount = contact->GetManifold()->pointCount;
    for (int i = 0; i < m.pointCount; ++i) {
        m.points[i] = FromB2(world.points[i]);
        m.separations[i] = world.separations[i];
    }
    m.normal = FromB2(world.normal);
    m.velocityA = FromB2(contact->GetFixtureA()->GetBody()->GetLinearVelocity());
    m.velocityB = FromB2(contact->GetFixtureB()->GetBody()->GetLinearVelocity());
    return m;
}

namespace {

template <class Visit>
class QueryAll final : public b2QueryCallback {
public:
    explicit QueryAll(Visit& visit) : visit_(visit) {}
    bool ReportFixture(b2Fixture* fixture) override {
        visit_(fixture);
        return true;
    }

private:
    Visit& visit_;
};

}  // namespace

void PhysicsWorld::CollectPairs() {
    for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        auto* fa = c->GetFixtureA();
        auto* fb = c->GetFixtureB();
        auto* a = ColliderOf(fa);
        auto* b = ColliderOf(fb);
        if (!a || !b || a->IsDestroyed() || b->IsDestroyed()) continue;
        bool trigger = fa->IsSensor() || fb->IsSensor();
        found_.push_back({KeyOf(*a, *b), a, b, trigger, trigger ? Manifold{} : ReadManifold(c)});
    }
}

// Box2D makes no contacts unless a dynamic body is involved; kinematic
// bodies still need their triggers (and, when asked, solid contacts) with
// static and kinematic colliders. Such a pair counts only with a trigger or
// a body that asks for full contacts in it, so the search starts from those
// fixtures alone; each pair is then named as seen from its kinematic side
// (the lower serial of two kinematic ones) and tested in that order.
void PhysicsWorld::CollectKinematicPairs() {
    auto full = [](const Collider2D& c) {
        return c.rigidbody_ && c.rigidbody_->fullKinematicContacts_;
    };
    auto special = [&](const Collider2D& c) { return c.fixture_->IsSensor() || full(c); };
    for (auto* x : colliders_) {
        if (!x->fixture_ || x->IsDestroyed()) continue;
        b2Body* xBody = x->fixture_->GetBody();
        // Dynamic bodies are covered by CollectPairs. A disabled body has no broad-phase proxies,
        // so GetAABB(0) below would have nothing to read.
        if (xBody->GetType() == b2_dynamicBody || !xBody->IsEnabled() || !special(*x)) continue;
        auto visit = [&](b2Fixture* g) {
            b2Body* yBody = g->GetBody();
            if (yBody == xBody || yBody->GetType() == b2_dynamicBody) return;
            auto* y = ColliderOf(g);
            if (!y || y->IsDestroyed()) return;
            bool xKinematic = xBody->GetType() == b2_kinematicBody;
            bool yKinematic = yBody->GetType() == b2_kinematicBody;
            if (!xKinematic && !yKinematic) return;
            // When both colliders qualify as starting points, each search meets the other one, and
            // only the search from the lower serial records the pair. If y does not qualify, it
            // has no search of its own, so x must record it.
            if (special(*y) && y->serial_ < x->serial_) return;  // found from y's own search
            // A static trigger with serial 2 and a kinematic collider with serial 6 give a = 6 and
            // b = 2; two kinematic ones with those serials give a = 2 and b = 6.
            bool xFirst = xKinematic && (!yKinematic || x->serial_ < y->serial_);
            Collider2D* a = xFirst ? x : y;
            Collider2D* b = xFirst ? y : x;
            bool trigger = a->fixture_->IsSensor() || b->fixture_->IsSensor();
            if (!trigger && !full(*a) && !full(*b)) return;
            if (!LayersCollide(a->cachedLayer_, b->cachedLayer_)) return;
            // The box query yields only candidates; this tests the actual shapes. Child index 0 is
            // enough for circles and polygons, which have a single child.
            if (!b2TestOverlap(a->fixture_->GetShape(), 0, b->fixture_->GetShape(), 0,
                               a->fixture_->GetBody()->GetTransform(),
                               b->fixture_->GetBody()->GetTransform()))
                return;
            found_.push_back({KeyOf(*a, *b), a, b, trigger, {}});
        };
        QueryAll query(visit);
        world_->QueryAABB(&query, x->fixture_->GetAABB(0));
    }
}

bool PhysicsWorld::Live(const PairKey& key) const {
    auto it = pairs_.find(key);
    if (it == pairs_.end()) return false;
    return !it->second.a->IsDestroyed() && !it->second.b->IsDestroyed();
}

void PhysicsWorld::UpdatePairs() {
    found_.clear();
    CollectPairs();
    CollectKinematicPairs();
    // Sorting by serial makes the order of enters and stays independent of Box2D's contact list,
    // and puts equal keys side by side, as std::unique needs.
    std::sort(found_.begin(), found_.end(), [](const Found& x, const Found& y) {
        return x.key.lo != y.key.lo ? x.key.lo < y.key.lo : x.key.hi < y.key.hi;
    });
    found_.erase(std::unique(found_.begin(), found_.end(),
                             [](const Found& x, const Found& y) { return x.key == y.key; }),
                 found_.end());

    // Delivery below may run game code, even a step of its own: this step's
    // pairs are held apart, and the list goes back for reuse afterwards.
    std::vector<Found> found;
    found.swap(found_);
    std::vector<const Found*> enters, stays;
    for (auto& f : found) {
        auto [it, inserted] = pairs_.try_emplace(f.key, Pair{f.a, f.b, f.trigger});
        it->second.seen = stepId_;
        it->second.trigger = f.trigger;
        // A known pair whose bodies are both asleep remains in the map, so it gets neither a stay
        // nor an exit.
        if (inserted)
            enters.push_back(&f);
        else if (f.a->body()->IsAwake() || f.b->body()->IsAwake())
            stays.push_back(&f);
    }
    std::vector<Ended> ended;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.seen == stepId_) {
            ++it;
            continue;
        }
        // A pair that ended before its enter was delivered, for instance because an earlier
        // callback destroyed a collider, gets no exit either.
        if (it->second.delivered)
            ended.push_back(
                {Ref<Collider2D>(it->second.a), Ref<Collider2D>(it->second.b), it->second.trigger});
        it = pairs_.erase(it);
    }

    DeliverExits(ended);
    for (const Found* f : enters) {
        // An earlier callback may have dropped the pair or destroyed a collider, and then f->a and
        // f->b must not be read. The same holds between the two calls below.
        if (!Live(f->key)) continue;
        // Set before the call, so that if a handler detaches one of the colliders, DropPairsOf
        // returns this pair and its exit can be reported.
        pairs_.at(f->key).delivered = true;
        Deliver(*f->a, *f->b, f->trigger, Phase::Enter, &f->manifold, true);
        if (!Live(f->key)) continue;
        Deliver(*f->b, *f->a, f->trigger, Phase::Enter, &f->manifold, false);
    }
    for (const Found* f : stays) {
        if (!Live(f->key) || !pairs_.at(f->key).delivered) continue;
        Deliver(*f->a, *f->b, f->trigger, Phase::Stay, &f->manifold, true);
        if (!Live(f->key)) continue;
        Deliver(*f->b, *f->a, f->trigger, Phase::Stay, &f->manifold, false);
    }
    found.clear();
    if (found_.capacity() < found.capacity()) found_.swap(found);
}

// Walks the whole map, since a key needs both serials and one collider alone cannot be looked up.
// The entries are gone before the caller reports the exits.
std::vector<PhysicsWorld::Ended> PhysicsWorld::DropPairsOf(const Collider2D& collider) {
    std::vector<Ended> ended;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        auto& p = it->second;
        if (p.a != &collider && p.b != &collider) {
            ++it;
            continue;
        }
        if (p.delivered) ended.push_back({Ref<Collider2D>(p.a), Ref<Collider2D>(p.b), p.trigger});
        it = pairs_.erase(it);
    }
    return ended;
}

void PhysicsWorld::DeliverExits(const std::vector<Ended>& ended) {
    for (auto& e : ended) {
        if (auto* a = e.a.Get(); a && e.b.Get()) Deliver(*a, *e.b.Get(), e.trigger, Phase::Exit);
        if (auto* b = e.b.Get(); b && e.a.Get()) Deliver(*b, *e.a.Get(), e.trigger, Phase::Exit);
    }
}

// Answers from the pairs of the last step, less those dropped since, without testing any geometry;
// colliders moved together by code count only after the next step.
bool PhysicsWorld::Touching(const Collider2D& a, const Collider2D& b) const {
    if (!a.fixture_ || !b.fixture_) return false;
    return pairs_.count(KeyOf(a, b)) > 0;
}

bool PhysicsWorld::TouchingLayers(const Collider2D& c, uint32_t mask) const {
    if (!c.fixture_) return false;
    for (auto& [key, p] : pairs_) {
        const Collider2D* other = p.a == &c ? p.b : (p.b == &c ? p.a : nullptr);
        if (other && MaskMatches(mask, other->cachedLayer_)) return true;
    }
    return false;
}

void PhysicsWorld::Deliver(Collider2D& self, Collider2D& other, bool trigger, Phase phase,
                           const Manifold* manifold, bool selfIsA) {
    ++deliveries_;
    // Targets are fixed before any is called; one that dies meanwhile is skipped.
    std::vector<std::pair<Ref<Component>, ITriggerHandler2D*>> triggers;
    std::vector<std::pair<Ref<Component>, ICollisionHandler2D*>> collisions;
    auto collect = [&](GameObject& object) {
        if (trigger)
            object.VisitComponents<ITriggerHandler2D>([&](Component& c, ITriggerHandler2D& h) {
                triggers.emplace_back(&c, &h);
                return false;
            });
        else
            object.VisitComponents<ICollisionHandler2D>([&](Component& c, ICollisionHandler2D& h) {
                collisions.emplace_back(&c, &h);
                return false;
            });
    };
    collect(self.gameObject());
    Rigidbody2D* body = self.rigidbody_;
    if (body && &body->gameObject() != &self.gameObject()) collect(body->gameObject());
    if (triggers.empty() && collisions.empty()) return;

    Ref<Collider2D> selfRef(&self), otherRef(&other);
    Collision2D collision;
    if (!trigger) {
        collision.collider = &other;
        collision.otherCollider = &self;
        collision.rigidbody = other.rigidbody_;
        collision.otherRigidbody = body;
        collision.gameObject = &other.gameObject();
        if (manifold) {
            // The manifold normal runs from a to b, but a receiver wants it pointing at itself.
            // With a left of b and normal (1, 0), a gets (-1, 0) and b gets (1, 0). If a moves at
            // (3, 0) and b rests, a sees relative velocity (-3, 0) and b sees (3, 0).
            Vec2 towardsSelf = selfIsA ? -manifold->normal : manifold->normal;
            for (int i = 0; i < manifold->pointCount; ++i)
                collision.contacts.push_back(
                    {manifold->points[i], towardsSelf, manifold->separations[i]});
            collision.relativeVelocity = selfIsA ? manifold->velocityB - manifold->velocityA
                                                 : manifold->velocityA - manifold->velocityB;
        }
    }
    auto live = [&](const Ref<Component>& ref) {
        auto* c = ref.Get();
        return c && c->isActiveAndEnabled() && selfRef && otherRef;
    };
    for (auto& [ref, h] : triggers) {
        if (!live(ref)) continue;
        if (phase == Phase::Enter) h->OnTriggerEnter2D(other);
        if (phase == Phase::Stay) h->OnTriggerStay2D(other);
        if (phase == Phase::Exit) h->OnTriggerExit2D(other);
    }
    for (auto& [ref, h] : collisions) {
        if (!live(ref)) continue;
        if (phase == Phase::Enter) h->OnCollisionEnter2D(collision);
        if (phase == Phase::Stay) h->OnCollisionStay2D(collision);
        if (phase == Phase::Exit) h->OnCollisionExit2D(collision);
    }
}

// Drops the simulation state without reporting exits. Pointers into Box2D are cleared first,
// because freeing the world frees its bodies and fixtures; a later DestroyBody then finds null and
// returns. The serial, step and delivery counters keep running, so their values are not reused.
void PhysicsWorld::Reset() {
    for (auto* rb : bodies_) rb->body_ = nullptr;
    for (auto* c : colliders_) {
        c->fixture_ = nullptr;
        c->ownBody_ = nullptr;
        c->rigidbody_ = nullptr;
    }
    bodies_.clear();
    colliders_.clear();
    pairs_.clear();
    found_.clear();
    Runtime::fixedStepped.Remove(steppedKey_);
    world_.reset();
    gravity = {0, -9.81f};
    velocityIterations = 8;
    positionIterations = 3;
    queriesHitTriggers = true;
    autoSimulation = true;
    std::fill(std::begin(ignore_), std::end(ignore_), 0u);
}

}  // namespace engine::detail
