/*
 * Mirrors a collider into the Box2D world as one fixture, on the body of a rigidbody at or above
 * its object or else on a static body it makes itself. Attach and Detach bound that life, and a
 * non-null fixture_ marks it. Geometry edits go through Rebuild, which overwrites the shape inside
 * the live fixture when its kind matches and recreates the fixture otherwise. Around a step,
 * ShapeBeforeMove can put a new shape in ahead of the body's move; BeforeStep then settles layer,
 * placement and the static body's pose. The subclasses supply their sizes and BuildShape.
 */
#include "engine/physics/Collider2D.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {
namespace {

using detail::FromB2;
using detail::kDegToRad;
using detail::PhysicsWorld;
using detail::ToB2;
using detail::WakePartners;

// Box2D needs shapes with some area; degenerate or broken sizes get the smallest one.
constexpr float kMinExtent = 0.001f;

// The sign is dropped, so a mirrored object keeps its size: -2 gives 2, while 0, NaN and infinity
// give 0.001.
float Extent(float v) {
    v = std::fabs(v);
    return std::isfinite(v) && v > kMinExtent ? v : kMinExtent;
}

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

Collider2D::~Collider2D() {
    // The derived part is already gone here, so pairs are dropped without exit callbacks. After an
    // OnDisable there is no fixture left and this does nothing.
    Detach(false);
}

void Collider2D::OnEnable() {
    Attach();
}

void Collider2D::OnDisable() {
    Detach(true);
}

int Collider2D::layer() const {
    return gameObject().layer();
}

b2Body* Collider2D::body() const {
    if (ownBody_) return ownBody_;
    return rigidbody_ ? rigidbody_->body_ : nullptr;
}

// The nearest one wins, starting at the collider's own object. A rigidbody without a Box2D body,
// or one being destroyed, is passed over and the walk goes on upward.
Rigidbody2D* Collider2D::FindRigidbody() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (auto& c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get());
                rb && rb->body_ && !rb->IsDestroyed())
                return rb;
    return nullptr;
}

Collider2D::Placement Collider2D::ComputePlacement() const {
    Placement p;
    p.scale = transform().lossyScale();
    // The body already carries this object's position and rotation, so just the scale is left to
    // apply: offset (1, 0) at scale (2, 3) gives center (2, 0).
    if (!rigidbody_ || &rigidbody_->gameObject() == &gameObject()) {
        p.center = {offset_.x * p.scale.x, offset_.y * p.scale.y};
        return p;
    }
    // Below the body's object: place by the local chain, which does not move
    // with the body, so a moving body never looks like a changed shape.
    Affine2D chain;
    float degrees = 0;
    for (const GameObject* o = &gameObject(); o && o != &rigidbody_->gameObject();
         o = o->parent()) {
        // Each parent multiplies from the left, so the offset passes through the collider's own
        // matrix first. The walk stops short of the rigidbody's object, whose pose the body holds.
        chain = o->transform().LocalMatrix() * chain;
        degrees += o->transform().localRotation();
    }
    Vec2 local = chain.Apply(offset_);
    // A Box2D body has no scale, so the scale the walk left out goes in here. An unrotated,
    // unscaled child at (1, 0) with offset (0.5, 0) under a body scaled by 2 gets center (3, 0).
    Vec2 bodyScale = rigidbody_->transform().lossyScale();
    p.center = {local.x * bodyScale.x, local.y * bodyScale.y};
    p.radians = degrees * kDegToRad;
    return p;
}

void Collider2D::Attach() {
    if (fixture_ || !isActiveAndEnabled()) return;
    auto& physics = PhysicsWorld::Get();
    b2World& world = physics.EnsureWorld();
    rigidbody_ = FindRigidbody();
    if (!rigidbody_) {
        Vec2 pos = transform().position().xy();
        float rot = transform().rotation();
        if (!Finite(pos)) pos = {};
        if (!std::isfinite(rot)) rot = 0;
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(pos);
        def.angle = rot * kDegToRad;
        ownBody_ = world.CreateBody(&def);
        // Recorded so that BeforeStep moves the static body just when the transform differs from
        // what Box2D was last given.
        syncedPosition_ = pos;
        syncedRotation_ = rot;
    }
    serial_ = physics.NextSerial();
    cachedLayer_ = layer();
    CreateFixture();
    physics.Add(*this);
    // Adding a fixture with density makes Box2D recompute the body's mass, so this has to follow
    // CreateFixture.
    if (rigidbody_) rigidbody_->ApplyMass();
}

void Collider2D::CreateFixture() {
    shapedAhead_ = false;
    placement_ = ComputePlacement();
    detail::ShapeBuild shape;
    BuildShape(shape, placement_.center, placement_.radians, placement_.scale);
    b2FixtureDef def;
    def.shape = shape.shape;
    def.density = 1;
    def.friction = material_.friction;
    def.restitution = material_.bounciness;
    def.isSensor = isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // Box2D clones the shape, so the local ShapeBuild may go out of scope.
    fixture_ = body()->CreateFixture(&def);
}

void Collider2D::Detach(bool notify) {
    shapedAhead_ = false;
    if (!fixture_) return;
    auto& physics = PhysicsWorld::Get();
    // The pairs and the partners to wake are gathered while the fixture still exists; destroying
    // it also destroys its contacts.
    auto ended = physics.DropPairsOf(*this);
    WakePartners(fixture_);
    if (ownBody_)
        physics.world()->DestroyBody(ownBody_);
    else if (b2Body* b = body())
        b->DestroyFixture(fixture_);
    // Kept in a local because the member is cleared before the mass is applied again.
    Rigidbody2D* rb = rigidbody_;
    fixture_ = nullptr;
    ownBody_ = nullptr;
    rigidbody_ = nullptr;
    physics.Remove(*this);
    if (rb) rb->ApplyMass();
    // Exits go out last, when this collider is fully out of the world, so a handler that enables
    // it again starts from a clean state.
    if (notify) physics.DeliverExits(ended);
}

void Collider2D::Rebuild() {
    if (fixture_) Rebuild(ComputePlacement());
}

void Collider2D::Rebuild(const Placement& placement, bool moved) {
    if (!fixture_) return;
    // The attachment (and so its contact pairs) stays; only the Box2D shape is new.
    WakePartners(fixture_);
    b2Body* b = body();
    if (!ReshapeFixture(placement, moved)) {
        b->DestroyFixture(fixture_);
        CreateFixture();
    }
    if (b->GetType() != b2_staticBody) b->SetAwake(true);
    if (rigidbody_) rigidbody_->ApplyMass();
}

bool Collider2D::ReshapeFixture(const Placement& placement, bool moved) {
    // The copy is skipped when ShapeBeforeMove already put in the shape for this placement. The
    // flag serves once and is cleared either way.
    bool shaped = shapedAhead_ && placement == shapedFor_;
    shapedAhead_ = false;
    if (!shaped && !CopyShape(placement)) return false;
    placement_ = placement;
    if (moved) return true;  // the move put this very shape into the broad phase
    // A shape that grew out of its broad-phase box may meet new partners: setting
    // the body where it is moves the box and has the next step look for them, as
    // a new fixture would. Inside the old box, every pair is found already (each
    // one is then tested against the shape itself).
    b2Body* b = body();
    // A disabled body has no broad-phase proxies, so there is no box to compare with.
    if (!b->IsEnabled()) return true;
    b2AABB now;
    fixture_->GetShape()->ComputeAABB(&now, b->GetTransform(), 0);
    if (!fixture_->GetAABB(0).Contains(now)) b->SetTransform(b->GetPosition(), b->GetAngle());
    return true;
}

bool Collider2D::CopyShape(const Placement& placement) {
    detail::ShapeBuild shape;
    BuildShape(shape, placement.center, placement.radians, placement.scale);
    b2Shape* kept = fixture_->GetShape();
    // Assigning in place keeps the fixture and its contacts. Both kinds must match, since the kept
    // object has the size of its own type; on a mismatch nothing is changed.
    if (shape.shape == &shape.polygon && kept->GetType() == b2Shape::e_polygon)
        *static_cast<b2PolygonShape*>(kept) = shape.polygon;
    else if (shape.shape == &shape.circle && kept->GetType() == b2Shape::e_circle)
        *static_cast<b2CircleShape*>(kept) = shape.circle;
    else
        return false;
    return true;
}

void Collider2D::ShapeBeforeMove() {
    shapedAhead_ = false;
    if (!fixture_ || !isActiveAndEnabled()) return;
    Placement placement = ComputePlacement();
    if (placement == placement_ || !CopyShape(placement)) return;
    // placement_ stays at the old value on purpose: the difference is what makes BeforeStep call
    // Rebuild.
    shapedFor_ = placement;
    shapedAhead_ = true;
    shapedStep_ = PhysicsWorld::Get().StepId();
    shapedAfter_ = PhysicsWorld::Get().Deliveries();
}

void Collider2D::ShapeChanged() {
    // A new radius or size can leave the placement equal, and a flag still set would then make
    // ReshapeFixture skip the copy and keep the old shape.
    shapedAhead_ = false;
    Rebuild();
}

void Collider2D::BeforeStep() {
    int now = layer();
    if (now != cachedLayer_) {
        cachedLayer_ = now;
        // Box2D keeps filter decisions for existing contacts, so a layer change needs an explicit
        // refilter.
        fixture_->Refilter();
        WakePartners(fixture_);
        if (body()->GetType() != b2_staticBody) body()->SetAwake(true);
    }
    // Unless game code ran since the shape was made before the move, the placement is that one.
    auto& physics = PhysicsWorld::Get();
    bool same =
        shapedAhead_ && shapedStep_ == physics.StepId() && shapedAfter_ == physics.Deliveries();
    if (Placement placement = same ? shapedFor_ : ComputePlacement(); !(placement == placement_))
        Rebuild(placement, same);
    shapedAhead_ = false;
    if (ownBody_) {
        Vec2 pos = transform().position().xy();
        float rot = transform().rotation();
        // A non-finite pose is ignored and the body stays at the last good one.
        if ((pos != syncedPosition_ || rot != syncedRotation_) && Finite(pos) &&
            std::isfinite(rot)) {
            WakePartners(fixture_);
            ownBody_->SetTransform(ToB2(pos), rot * kDegToRad);
            syncedPosition_ = pos;
            syncedRotation_ = rot;
        }
    }
}

void Collider2D::SetTrigger(bool trigger) {
    isTrigger_ = trigger;
    // Outside the world the value is just stored; CreateFixture reads it on the next attach.
    if (!fixture_) return;
    fixture_->SetSensor(trigger);
    WakePartners(fixture_);
}

void Collider2D::SetOffset(Vec2 offset) {
    if (!Finite(offset)) return;
    offset_ = offset;
    Rebuild();
}

void Collider2D::SetMaterial(PhysicsMaterial2D material) {
    material_ = material;
    if (!fixture_) return;
    fixture_->SetFriction(material.friction);
    fixture_->SetRestitution(material.bounciness);
    // A contact holds the friction and restitution mixed when it began, so live ones must be reset
    // to pick up the new material. The list covers the whole body, including contacts of its other
    // fixtures.
    for (b2ContactEdge* e = fixture_->GetBody()->GetContactList(); e; e = e->next) {
        e->contact->ResetFriction();
        e->contact->ResetRestitution();
    }
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    return fixture_ && fixture_->TestPoint(ToB2(worldPoint));
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    return PhysicsWorld::Get().Touching(*this, other);
}

bool Collider2D::IsTouchingLayers(uint32_t layerMask) const {
    return PhysicsWorld::Get().TouchingLayers(*this, layerMask);
}

Rect Collider2D::bounds() const {
    if (!fixture_) return {};
    b2AABB box;
    // Computed from the shape itself, not the enlarged broad-phase box. Corners (1, 2) and (4, 6)
    // become the rectangle {1, 2, 3, 4}.
    fixture_->GetShape()->ComputeAABB(&box, fixture_->GetBody()->GetTransform(), 0);
    return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
            box.upperBound.y - box.lowerBound.y};
}

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CircleCollider2D::BuildShape(detail::ShapeBuild& out, Vec2 center, float /*radians*/,
                                  Vec2 scale) const {
    out.circle.m_p = ToB2(center);
    // A circle cannot become an ellipse, so the larger axis decides: radius 0.5 at scale (2, -3)
    // gives 1.5.
    out.circle.m_radius = Extent(radius_ * std::max(std::fabs(scale.x), std::fabs(scale.y)));
    out.shape = &out.circle;
}

void BoxCollider2D::SetSize(Vec2 size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider2D::BuildShape(detail::ShapeBuild& out, Vec2 center, float radians,
                               Vec2 scale) const {
    // SetAsBox takes half sizes: size (1, 1) at scale (4, 2) passes 2 and 1. The minimum applies
    // to the full size, before halving.
    out.polygon.SetAsBox(Extent(size_.x * scale.x) / 2, Extent(size_.y * scale.y) / 2, ToB2(center),
                         radians);
    out.shape = &out.polygon;
}

}  // namespace engine
