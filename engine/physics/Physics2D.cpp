/*
 * Forwards the static physics calls to the single PhysicsWorld, which holds the settings, and runs
 * point and ray queries on its Box2D world through callbacks. That Box2D world can be null:
 * queries then find nothing, BodyCount is 0 and gravity is merely stored. Both queries share one
 * filter, Accepts, so triggers and layers are treated alike.
 */
#include "engine/physics/Physics2D.hpp"

#include <cmath>

#include "engine/physics/PhysicsWorld.hpp"

namespace engine {
namespace {

using detail::FromB2;
using detail::PhysicsWorld;
using detail::ToB2;

// Layer 3 passes mask 8 (1 << 3) but not mask 4. A layer outside the valid range ignores the mask,
// which also keeps the shift in range.
bool Accepts(b2Fixture* fixture, uint32_t mask) {
    auto* c = detail::ColliderOf(fixture);
    if (!c || c->IsDestroyed()) return false;
    if (fixture->IsSensor() && !PhysicsWorld::Get().queriesHitTriggers) return false;
    int layer = c->layer();
    return layer < 0 || layer >= Physics2D::kLayerCount || (mask & (1u << layer)) != 0;
}

// Box2D offers candidates by bounding box, so TestPoint makes the exact check. Returning true
// continues and false stops at the first match; where colliders overlap, which one is found
// follows Box2D's own order.
class PointQuery final : public b2QueryCallback {
public:
    PointQuery(b2Vec2 point, uint32_t mask) : point_(point), mask_(mask) {}
    bool ReportFixture(b2Fixture* fixture) override {
        if (!Accepts(fixture, mask_) || !fixture->TestPoint(point_)) return true;
        hit = detail::ColliderOf(fixture);
        return false;
    }
    Collider2D* hit = nullptr;

private:
    b2Vec2 point_;
    uint32_t mask_;
};

// Returning -1 skips a fixture; returning the fraction cuts the ray there, so later reports can't
// lie farther away. After a hit at 0.8, one at 0.3 overwrites it while one at 0.9 is no longer
// reported, leaving the closest in `hit`.
class ClosestRay final : public b2RayCastCallback {
public:
    explicit ClosestRay(uint32_t mask) : mask_(mask) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        if (!Accepts(fixture, mask_)) return -1;
        hit.collider = detail::ColliderOf(fixture);
        hit.point = FromB2(point);
        hit.normal = FromB2(normal);
        hit.fraction = fraction;
        return fraction;
    }
    RaycastHit2D hit;

private:
    uint32_t mask_;
};

}  // namespace

Vec2 Physics2D::gravity() {
    return PhysicsWorld::Get().gravity;
}

// Sleeping bodies would not notice the new value, so dynamic ones, the only type gravity moves,
// are woken.
void Physics2D::SetGravity(Vec2 gravity) {
    auto& physics = PhysicsWorld::Get();
    physics.gravity = gravity;
    if (auto* world = physics.world()) {
        world->SetGravity(ToB2(gravity));
        for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
            if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
    }
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    PhysicsWorld::Get().SetIgnore(layerA, layerB, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    return !PhysicsWorld::Get().LayersCollide(layerA, layerB);
}

bool Physics2D::LayersCollide(int layerA, int layerB) {
    return PhysicsWorld::Get().LayersCollide(layerA, layerB);
}

int Physics2D::velocityIterations() {
    return PhysicsWorld::Get().velocityIterations;
}

int Physics2D::positionIterations() {
    return PhysicsWorld::Get().positionIterations;
}

// Values below 1 are raised to 1.
void Physics2D::SetIterations(int velocityIterations, int positionIterations) {
    auto& physics = PhysicsWorld::Get();
    physics.velocityIterations = velocityIterations > 0 ? velocityIterations : 1;
    physics.positionIterations = positionIterations > 0 ? positionIterations : 1;
}

bool Physics2D::queriesHitTriggers() {
    return PhysicsWorld::Get().queriesHitTriggers;
}

void Physics2D::SetQueriesHitTriggers(bool hit) {
    PhysicsWorld::Get().queriesHitTriggers = hit;
}

bool Physics2D::autoSimulation() {
    return PhysicsWorld::Get().autoSimulation;
}

void Physics2D::SetAutoSimulation(bool on) {
    PhysicsWorld::Get().autoSimulation = on;
}

// Steps at once, without looking at autoSimulation here.
void Physics2D::Simulate(float seconds) {
    PhysicsWorld::Get().Step(seconds);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t layerMask) {
    auto* world = PhysicsWorld::Get().world();
    if (!world || !std::isfinite(point.x) || !std::isfinite(point.y)) return nullptr;
    PointQuery query(ToB2(point), layerMask);
    b2AABB box;
    // The small margin gives the search box some area without widening the result, since
    // PointQuery still tests the exact point.
    box.lowerBound = ToB2(point) - b2Vec2(0.001f, 0.001f);
    box.upperBound = ToB2(point) + b2Vec2(0.001f, 0.001f);
    world->QueryAABB(&query, box);
    return query.hit;
}

// The negated comparisons reject NaN as well as zero and negative values; Box2D asserts on a ray
// of no length. Direction only sets the heading: (0, 2) with distance 5 ends 5 units above the
// origin.
RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    auto* world = PhysicsWorld::Get().world();
    float length = direction.Length();
    if (!world || !(length > 0) || !(distance > 0) || !std::isfinite(distance) ||
        !std::isfinite(origin.x) || !std::isfinite(origin.y))
        return {};
    Vec2 end = origin + direction / length * distance;
    ClosestRay ray(layerMask);
    world->RayCast(&ray, ToB2(origin), ToB2(end));
    // The fraction is a share of the full ray, so 0.3 of distance 5 is 1.5.
    if (ray.hit) ray.hit.distance = ray.hit.fraction * distance;
    return ray.hit;
}

// Includes the static bodies that colliders without a rigidbody create for themselves.
int Physics2D::BodyCount() {
    auto* world = PhysicsWorld::Get().world();
    return world ? world->GetBodyCount() : 0;
}

}  // namespace engine
