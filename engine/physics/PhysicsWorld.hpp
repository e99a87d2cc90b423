#pragma once
// PhysicsWorld: engine-internal owner of the Box2D world behind Physics2D,
// Rigidbody2D and Collider2D. It keeps the live bodies and colliders, the
// layer matrix and the set of touching collider pairs, and runs the step:
// push transforms, Box2D step, write transforms, diff the touching pairs
// against the last step and deliver enter/stay/exit callbacks. Box2D itself
// never calls game code: there is no contact listener, only a layer filter.
// Game code never includes this header.
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace engine::detail {

struct ShapeBuild {
    b2CircleShape circle;
    b2PolygonShape polygon;
    const b2Shape* shape = nullptr;
};

inline b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}
constexpr float kDegToRad = 3.14159265358979f / 180.f;
constexpr float kRadToDeg = 180.f / 3.14159265358979f;

inline Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// Wakes whatever touches the fixture, so a change to it is seen by sleeping partners.
inline void WakePartners(b2Fixture* fixture) {
    for (b2ContactEdge* e = fixture->GetBody()->GetContactList(); e; e = e->next) {
        if (e->contact->GetFixtureA() != fixture && e->contact->GetFixtureB() != fixture) continue;
        if (e->other->GetType() != b2_staticBody) e->other->SetAwake(true);
    }
}

class PhysicsWorld final : public b2ContactFilter {
public:
    static PhysicsWorld& Get();

    b2World* world() const { return world_.get(); }
    b2World& EnsureWorld();

    void Add(Rigidbody2D& body);
    void Remove(Rigidbody2D& body);
    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);
    const std::vector<Collider2D*>& colliders() const { return colliders_; }

    uint64_t NextSerial() { return ++serial_; }
    // Counts the deliveries, the only way game code runs within a step.
    uint64_t Deliveries() const { return deliveries_; }
    uint64_t StepId() const { return stepId_; }

    void Step(float dt);
    // A collider leaves the world: forget its pairs, and return the ones whose
    // enter was delivered so the caller can report their exits.
    struct Ended {
        Ref<Collider2D> a, b;
        bool trigger;
    };
    std::vector<Ended> DropPairsOf(const Collider2D& collider);
    void DeliverExits(const std::vector<Ended>& ended);
    bool Touching(const Collider2D& a, const Collider2D& b) const;
    bool TouchingLayers(const Collider2D& c, uint32_t mask) const;

    bool LayersCollide(int a, int b) const;
    void SetIgnore(int a, int b, bool ignore);
    void RefilterAll();

    Vec2 gravity{0, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;
    bool queriesHitTriggers = true;
    bool autoSimulation = true;

    void Reset();

private:
    PhysicsWorld();
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    struct PairKey {
        uint64_t lo, hi;
        bool operator==(const PairKey&) const = default;
    };
    struct PairKeyHash {
        size_t operator()(const PairKey& k) const {
            return std::hash<uint64_t>()(k.lo * 0x9E3779B97F4A7C15ull ^ k.hi);
        }
    };
    struct Pair {
        Collider2D* a;
        Collider2D* b;
        bool trigger;
        bool delivered = false;
        uint64_t seen = 0;
    };
    // A copy of the contact manifold: callbacks may destroy fixtures (and with
    // them the b2Contacts) before every pair of the step is delivered.
    struct Manifold {
        int pointCount = 0;
        Vec2 points[b2_maxManifoldPoints];
        float separations[b2_maxManifoldPoints] = {};
        Vec2 normal;  // from collider a towards collider b
        Vec2 velocityA, velocityB;
    };
    struct Found {
        PairKey key;
        Collider2D* a;
        Collider2D* b;
        bool trigger;
        Manifold manifold;  // empty for pairs found by the kinematic overlap pass
    };
    enum class Phase { Enter, Stay, Exit };

    static PairKey KeyOf(const Collider2D& a, const Collider2D& b);
    void PreStep(float dt);
    void PostStep();
    void CollectPairs();
    void CollectKinematicPairs();
    void UpdatePairs();
    static Manifold ReadManifold(b2Contact* contact);
    bool Live(const PairKey& key) const;
    void Deliver(Collider2D& self, Collider2D& other, bool trigger, Phase phase,
                 const Manifold* manifold = nullptr, bool selfIsA = true);

    std::unique_ptr<b2World> world_;
    HandlerKey steppedKey_{this, "physics-step"};
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    uint32_t ignore_[Physics2D::kLayerCount] = {};
    uint64_t serial_ = 0;
    uint64_t stepId_ = 0;
    uint64_t deliveries_ = 0;
    std::unordered_map<PairKey, Pair, PairKeyHash> pairs_;
    std::vector<Found> found_;
};

}  // namespace engine::detail
