/*
 * Drives Box2D one step at a time and turns what touches into enter, stay and exit calls on game
 * components. Bodies and colliders register here as raw pointers, so they must be removed before
 * they die. A step syncs transforms, lets Box2D solve, writes the results back, then compares the
 * pairs found now with pairs_, which remembers what touched before. Callbacks may change the world
 * under the running step, so the code around them works on copies, Refs and fresh lookups.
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

// The range test comes first because shifting by 32 or more is undefined. With mask 4, layer 2
// matches (1u << 2 is 4) and layer 3 does not (8), while layer 40 matches even a mask of 0.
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

// Creates the world on first use with the gravity set at that moment. The step handler is added
// together with the world and removed in Reset, so a world made after a Reset subscribes again
// without doubling the steps.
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

// Writes both rows so the matrix stays symmetric; LayersCollide relies on this and reads just the
// row of its first argument. Ignoring layers 2 and 5 sets bit 5 in ignore_[2] and bit 2 in
// ignore_[5].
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
    // Box2D keeps its earlier filter decision for an existing contact, so without a refilter
    // colliders already overlapping would go on under the old matrix.
    RefilterAll();
}

void PhysicsWorld::RefilterAll() {
    for (auto* c : colliders_)
        if (c->fixture_) c->fixture_->Refilter();
}

// Replaces Box2D's default filter, so the category, mask and group bits of fixtures play no part.
// A fixture without a collider collides with everything.
bool PhysicsWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    auto* ca = ColliderOf(a);
    auto* cb = ColliderOf(b);
    if (!ca || !cb) return true;
    return LayersCollide(ca->cachedLayer_, cb->cachedLayer_);
}

// Gives the same key whichever collider comes first: serials 7 and 3 yield {3, 7} in both orders.
PhysicsWorld::PairKey PhysicsWorld::KeyOf(const Collider2D& a, const Collider2D& b) {
    return {std::min(a.serial_, b.serial_), std::max(a.serial_, b.serial_)};
}

// The negated comparison also turns away a NaN dt. stepId_ must advance before UpdatePairs, which
// uses it to tell pairs seen in this step from older ones.
void PhysicsWorld::Step(float dt) {
    if (!world_ || !(dt > 0)) return;
    ++stepId_;
    PreStep(dt);
    // PreStep can deliver exit callbacks, and game code run from them may reset physics, so the
    // world is checked again.
    if (!world_) return;
    world_->Step(dt, velocityIterations, positionIterations);
    PostStep();
    UpdatePairs();
}

void PhysicsWorld::PreStep(float dt) {
    // Objects destroyed this frame stay until the end of the frame; they leave
    // the simulation now so no further step moves them or reports them.
    WorldCache still;  // bodies and colliders only read their transforms here
    // DestroyBody removes entries from bodies_, and its callbacks can remove more, so the loop
    // runs over a copy. The body_ test below skips bodies that lost their Box2D body earlier in
    // this same loop.
    std::vector<Ref<Rigidbody2D>> bodies(bodies_.begin(), bodies_.end());
    for (auto& ref : bodies) {
        auto* rb = ref.Get();
        if (!rb || !rb->body_) continue;
        if (!rb->isActiveAndEnabled())
            rb->DestroyBody(true);
        else
            rb->PushTransform(dt);
    }
    // Copied after the body pass on purpose: destroying a body takes its colliders off the list
    // and lets the active ones attach again.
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

// Needs no null check, because a body is in bodies_ only while its body_ is set: CreateBody adds
// it after creation and DestroyBody removes it.
void PhysicsWorld::PostStep() {
    for (auto* rb : bodies_) rb->AfterStep();
}

// Runs after the solver and PostStep, so the velocities are those left after the collision
// response, not the impact speeds. They are the linear velocities of the bodies; spin at the
// contact point is not included.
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

// Adapts a callable to Box2D's query interface. Returning true from ReportFixture keeps the query
// going; false would end it at the first fixture.
class QueryAll final : public b2QueryCallback {
public:
    explicit QueryAll(std::function<void(b2Fixture*)> visit) : visit_(std::move(visit)) {}
    bool ReportFixture(b2Fixture* fixture) override {
        visit_(fixture);
        return true;
    }

private:
    std::function<void(b2Fixture*)> visit_;
};

}  // namespace

void PhysicsWorld::CollectPairs() {
    for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
        // Box2D lists a contact as soon as the bounding boxes overlap, so IsTouching is what
        // separates real contact from mere nearness.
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
// static and kinematic colliders.
void PhysicsWorld::CollectKinematicPairs() {
    for (auto* rb : bodies_) {
        // A disabled Box2D body has no broad-phase proxies, so GetAABB(0) further down would have
        // nothing to read.
        if (rb->bodyType_ != RigidbodyType2D::Kinematic || !rb->body_->IsEnabled()) continue;
        for (b2Fixture* f = rb->body_->GetFixtureList(); f; f = f->GetNext()) {
            auto* a = ColliderOf(f);
            if (!a || a->IsDestroyed()) continue;
            QueryAll query([&](b2Fixture* g) {
                b2Body* other = g->GetBody();
                if (other == rb->body_ || other->GetType() == b2_dynamicBody) return;
                auto* b = ColliderOf(g);
                if (!b || b->IsDestroyed()) return;
                // Two kinematic bodies find each other, once from either side; the collider with
                // the lower serial records the pair. With serials 4 and 9, the query from 9 skips
                // 4 and the query from 4 records 9.
                if (other->GetType() == b2_kinematicBody && b->serial_ < a->serial_) return;
                bool trigger = f->IsSensor() || g->IsSensor();
                bool full = rb->fullKinematicContacts_ ||
                            (b->rigidbody_ && b->rigidbody_->fullKinematicContacts_);
                if (!trigger && !full) return;
                if (!LayersCollide(a->cachedLayer_, b->cachedLayer_)) return;
                // The query compares bounding boxes only, which Box2D also enlarges by a margin,
                // so the exact shapes are tested before the pair counts.
                if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, f->GetBody()->GetTransform(),
                                   other->GetTransform()))
                    return;
                found_.push_back({KeyOf(*a, *b), a, b, trigger, {}});
            });
            world_->QueryAABB(&query, f->GetAABB(0));
        }
    }
}

// Looks up the key before touching any pointer: DropPairsOf erases the pairs of a leaving
// collider, so the pointers in a Found may be stale once its key is gone.
bool PhysicsWorld::Live(const PairKey& key) const {
    auto it = pairs_.find(key);
    if (it == pairs_.end()) return false;
    return !it->second.a->IsDestroyed() && !it->second.b->IsDestroyed();
}

void PhysicsWorld::UpdatePairs() {
    found_.clear();
    CollectPairs();
    CollectKinematicPairs();
    // Sorting by serial makes duplicates adjacent for std::unique and gives callbacks an order
    // that does not depend on Box2D's contact list.
    std::sort(found_.begin(), found_.end(), [](const Found& x, const Found& y) {
        return x.key.lo != y.key.lo ? x.key.lo < y.key.lo : x.key.hi < y.key.hi;
    });
    found_.erase(std::unique(found_.begin(), found_.end(),
                             [](const Found& x, const Found& y) { return x.key == y.key; }),
                 found_.end());

    std::vector<Found> enters, stays;
    for (auto& f : found_) {
        // For a known pair try_emplace changes nothing, so its delivered flag survives; seen and
        // trigger are refreshed by hand. A pair whose bodies both sleep remains in pairs_ but gets
        // no stay call.
        auto [it, inserted] = pairs_.try_emplace(f.key, Pair{f.a, f.b, f.trigger});
        it->second.seen = stepId_;
        it->second.trigger = f.trigger;
        if (inserted)
            enters.push_back(f);
        else if (f.a->body()->IsAwake() || f.b->body()->IsAwake())
            stays.push_back(f);
    }
    std::vector<Ended> ended;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.seen == stepId_) {
            ++it;
            continue;
        }
        // A pair whose enter was never delivered disappears silently, so handlers do not get an
        // exit without an enter.
        if (it->second.delivered)
            ended.push_back(
                {Ref<Collider2D>(it->second.a), Ref<Collider2D>(it->second.b), it->second.trigger});
        it = pairs_.erase(it);
    }
    found_.clear();

    // Exits go first, then enters, then stays. All three lists are local, so callbacks that alter
    // pairs_ or found_ do not disturb these loops.
    DeliverExits(ended);
    for (auto& f : enters) {
        if (!Live(f.key)) continue;
        // Set before the first call: if that callback removes one of the colliders, DropPairsOf
        // then reports the pair's exit. Live is asked again between the two sides for the same
        // reason.
        pairs_.at(f.key).delivered = true;
        Deliver(*f.a, *f.b, f.trigger, Phase::Enter, &f.manifold, true);
        if (!Live(f.key)) continue;
        Deliver(*f.b, *f.a, f.trigger, Phase::Enter, &f.manifold, false);
    }
    for (auto& f : stays) {
        if (!Live(f.key) || !pairs_.at(f.key).delivered) continue;
        Deliver(*f.a, *f.b, f.trigger, Phase::Stay, &f.manifold, true);
        if (!Live(f.key)) continue;
        Deliver(*f.b, *f.a, f.trigger, Phase::Stay, &f.manifold, false);
    }
}

// Returns the ended pairs instead of calling handlers, so the caller can finish its own teardown
// before game code runs.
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

// Answers from the pairs of the last step, not from current positions, so a collider moved since
// then still reports its old contacts.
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

// Calls handlers on the collider's own object and, if its rigidbody sits on another object, on
// that one too; a collider on a child thus notifies the parent with the body. Targets are gathered
// as Refs before the first call because a handler may add or destroy components.
void PhysicsWorld::Deliver(Collider2D& self, Collider2D& other, bool trigger, Phase phase,
                           const Manifold* manifold, bool selfIsA) {
    std::vector<Ref<Component>> targets;
    auto collect = [&](GameObject& object) {
        for (auto& c : object.components())
            if (trigger ? dynamic_cast<ITriggerHandler2D*>(c.get()) != nullptr
                        : dynamic_cast<ICollisionHandler2D*>(c.get()) != nullptr)
                targets.emplace_back(c.get());
    };
    collect(self.gameObject());
    Rigidbody2D* body = self.rigidbody_;
    if (body && &body->gameObject() != &self.gameObject()) collect(body->gameObject());
    if (targets.empty()) return;

    Ref<Collider2D> selfRef(&self), otherRef(&other);
    Collision2D collision;
    if (!trigger) {
        collision.collider = &other;
        collision.otherCollider = &self;
        collision.rigidbody = other.rigidbody_;
        collision.otherRigidbody = body;
        collision.gameObject = &other.gameObject();
        if (manifold) {
            // The manifold normal points from a to b, so side a gets it negated. With a below b
            // and a normal of (0, 1), a receives (0, -1) and b receives (0, 1). relativeVelocity
            // is likewise the other body's velocity minus the own one.
            Vec2 towardsSelf = selfIsA ? -manifold->normal : manifold->normal;
            for (int i = 0; i < manifold->pointCount; ++i)
                collision.contacts.push_back(
                    {manifold->points[i], towardsSelf, manifold->separations[i]});
            collision.relativeVelocity = selfIsA ? manifold->velocityB - manifold->velocityA
                                                 : manifold->velocityA - manifold->velocityB;
        }
    }
    for (auto& ref : targets) {
        auto* c = ref.Get();
        // Checked again for each target, since the handler before it may have disabled this one or
        // destroyed either collider.
        if (!c || !c->isActiveAndEnabled() || !selfRef || !otherRef) continue;
        if (trigger) {
            auto* h = dynamic_cast<ITriggerHandler2D*>(c);
            if (phase == Phase::Enter) h->OnTriggerEnter2D(other);
            if (phase == Phase::Stay) h->OnTriggerStay2D(other);
            if (phase == Phase::Exit) h->OnTriggerExit2D(other);
        } else {
            auto* h = dynamic_cast<ICollisionHandler2D*>(c);
            if (phase == Phase::Enter) h->OnCollisionEnter2D(collision);
            if (phase == Phase::Stay) h->OnCollisionStay2D(collision);
            if (phase == Phase::Exit) h->OnCollisionExit2D(collision);
        }
    }
}

// Destroying the world frees its bodies and fixtures, so the components' pointers are cleared
// first; a later DestroyBody then sees null and returns. No exits are delivered. The values set
// here must match the member defaults in the header. serial_ keeps counting, so colliders that
// outlive the reset keep distinct serials.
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
