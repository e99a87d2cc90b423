/*
 * Keeps a rigidbody's settings, its b2Body and its Transform in agreement. Settings live in the
 * component's fields, so they can be set with no body, and CreateBody hands them over on enable.
 * In each step PhysicsWorld calls PushTransform before Box2D runs, to send in moves made by code,
 * and AfterStep afterwards, to write simulated motion back. The synced fields hold the last
 * transform pose and bodyX_, bodyY_ and bodyAngle_ the last body pose, which lets each direction
 * react only to a real change.
 */
#include "engine/physics/Rigidbody2D.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {
namespace {

using detail::FromB2;
using detail::kDegToRad;
using detail::kRadToDeg;
using detail::PhysicsWorld;
using detail::ToB2;

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

Rigidbody2D::~Rigidbody2D() {
    DestroyBody(false);
}

void Rigidbody2D::OnEnable() {
    CreateBody();
}

void Rigidbody2D::OnDisable() {
    DestroyBody(true);
}

void Rigidbody2D::CreateBody() {
    if (body_) return;
    auto& physics = PhysicsWorld::Get();
    b2World& world = physics.EnsureWorld();
    Vec2 pos = transform().position().xy();
    float rot = transform().rotation();
    // A NaN or infinite position or rotation is replaced by zero, so that it does not reach Box2D.
    if (!Finite(pos)) pos = {};
    if (!std::isfinite(rot)) rot = 0;

    b2BodyDef def;
    def.type = ToB2(bodyType_);
    def.position = detail::ToB2(pos);
    def.angle = rot * kDegToRad;
    def.linearVelocity = detail::ToB2(velocity_);
    def.angularVelocity = angularVelocity_ * kDegToRad;
    def.linearDamping = drag_;
    def.angularDamping = angularDrag_;
    def.fixedRotation = freezeRotation_;
    def.gravityScale = gravityScale_;
    def.enabled = simulated_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world.CreateBody(&def);
    syncedPosition_ = pos;
    syncedRotation_ = rot;
    bodyX_ = def.position.x;
    bodyY_ = def.position.y;
    bodyAngle_ = def.angle;
    physics.Add(*this);
    ApplyMass();

    // Colliders below that were loose (or on a rigidbody further up) now belong to this body.
    for (auto* c : gameObject().GetComponentsInChildren<Collider2D>()) {
        if (!c->isActiveAndEnabled() || c->rigidbody_ == this || c->FindRigidbody() != this)
            continue;
        c->Detach(true);
        c->Attach();
    }
}

// Pairs are dropped and partners woken while the fixtures still exist, since destroying the body
// frees them together with their contacts. Exits come last because their handlers may run any game
// code; by then the colliders that are still active have been attached again. The destructor
// passes false and reports none.
void Rigidbody2D::DestroyBody(bool notify) {
    if (!body_) return;
    auto& physics = PhysicsWorld::Get();
    // Saved so that velocity() keeps answering without a body and the next CreateBody resumes the
    // motion.
    velocity_ = FromB2(body_->GetLinearVelocity());
    angularVelocity_ = body_->GetAngularVelocity() * kRadToDeg;

    std::vector<Collider2D*> attached = GetAttachedColliders();
    std::vector<PhysicsWorld::Ended> ended;
    for (auto* c : attached) {
        auto dropped = physics.DropPairsOf(*c);
        ended.insert(ended.end(), dropped.begin(), dropped.end());
        detail::WakePartners(c->fixture_);
        c->fixture_ = nullptr;
        c->rigidbody_ = nullptr;
        physics.Remove(*c);
    }
    physics.world()->DestroyBody(body_);
    body_ = nullptr;
    physics.Remove(*this);
    movePending_ = rotatePending_ = restoreAfterStep_ = false;

    // A collider still active (only this component was disabled) finds its next home.
    for (auto* c : attached)
        if (c->isActiveAndEnabled()) c->Attach();
    if (notify) physics.DeliverExits(ended);
}

void Rigidbody2D::ApplyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // Box2D derives mass from fixture areas; the engine sets it directly and
    // keeps only the shape's centre and the shape of its inertia.
    body_->ResetMassData();
    b2MassData shape;
    body_->GetMassData(&shape);
    b2MassData data;
    data.mass = mass_ > 0 ? mass_ : 1e-4f;
    if (shape.mass > 0) {
        // Box2D gives and takes inertia about the body's origin, so the offset of the centre is
        // removed, the rest scaled by mass, and a new offset added. Shape mass 4, centre (1, 0)
        // and I = 6 leave a central inertia of 2; with mass 2 the result is 2 * (2 / 4) + 2 * 1 =
        // 3.
        float r2 = b2Dot(shape.center, shape.center);
        float centralI = shape.I - shape.mass * r2;
        data.center = shape.center;
        data.I = centralI * (data.mass / shape.mass) + data.mass * r2;
    } else {
        // Without fixture mass the inertia is zero, so torques do not turn the body.
        data.center.SetZero();
        data.I = 0;
    }
    body_->SetMassData(&data);
}

std::vector<Collider2D*> Rigidbody2D::GetAttachedColliders() const {
    std::vector<Collider2D*> result;
    for (auto* c : PhysicsWorld::Get().colliders())
        if (c->rigidbody_ == this) result.push_back(c);
    return result;
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (bodyType_ == type) return;
    bodyType_ = type;
    if (!body_) return;
    body_->SetType(ToB2(type));
    // SetType recomputes the mass from the fixtures, which would otherwise replace mass_.
    ApplyMass();
}

// Reads the body first, so a Transform moved by code shows up here only after the next
// PushTransform.
Vec2 Rigidbody2D::position() const {
    return body_ ? FromB2(body_->GetPosition()) : transform().position().xy();
}

float Rigidbody2D::rotation() const {
    return body_ ? body_->GetAngle() * kRadToDeg : transform().rotation();
}

Vec2 Rigidbody2D::velocity() const {
    return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    if (!Finite(velocity)) return;
    velocity_ = velocity;
    if (body_) body_->SetLinearVelocity(detail::ToB2(velocity));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) return;
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) {
        body_->SetGravityScale(scale);
        body_->SetAwake(true);
    }
}

void Rigidbody2D::SetMass(float mass) {
    mass_ = mass > 0 ? mass : 1e-4f;
    ApplyMass();
}

void Rigidbody2D::SetDrag(float drag) {
    drag_ = drag < 0 ? 0 : drag;
    if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = drag < 0 ? 0 : drag;
    if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (!body_) return;
    body_->SetFixedRotation(freeze);
    // SetFixedRotation resets the mass data as well, so the chosen mass must be put back.
    ApplyMass();
}

// Box2D destroys a disabled body's contacts but keeps its fixtures, so the next step finds the
// touching pairs gone and reports their exits.
void Rigidbody2D::SetSimulated(bool simulated) {
    simulated_ = simulated;
    if (body_) body_->SetEnabled(simulated);
}

// An impulse changes the velocity at once, a force only during the next step. On a dynamic body of
// mass 2, an impulse of 4 adds 2 units per second, while a force of 4 over a 0.02 s step adds
// 0.04. A call without a body is dropped, not remembered.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!body_ || !Finite(force)) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(detail::ToB2(force), true);
    else
        body_->ApplyForceToCenter(detail::ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPosition, ForceMode2D mode) {
    if (!body_ || !Finite(force) || !Finite(worldPosition)) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulse(detail::ToB2(force), detail::ToB2(worldPosition), true);
    else
        body_->ApplyForce(detail::ToB2(force), detail::ToB2(worldPosition), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_ || !std::isfinite(torque)) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyAngularImpulse(torque, true);
    else
        body_->ApplyTorque(torque, true);
}

// Only notes the target; PushTransform carries it out in the next step. A second call before then
// replaces the first, and DestroyBody discards it.
void Rigidbody2D::MovePosition(Vec2 position) {
    if (!Finite(position)) return;
    moveTarget_ = position;
    movePending_ = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!std::isfinite(degrees)) return;
    rotateTarget_ = degrees;
    rotatePending_ = true;
}

bool Rigidbody2D::IsSleeping() const {
    return !body_ || !body_->IsAwake();
}

void Rigidbody2D::Sleep() {
    // Putting a body to sleep also zeroes its velocities and accumulated forces in Box2D.
    if (body_) body_->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (body_ && body_->GetType() != b2_staticBody) body_->SetAwake(true);
}

void Rigidbody2D::PushTransform(float dt) {
    Vec2 pos = transform().position().xy();
    float rot = transform().rotation();
    if ((pos != syncedPosition_ || rot != syncedRotation_) && Finite(pos) && std::isfinite(rot)) {
        for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext())
            if (auto* c = detail::ColliderOf(f)) c->ShapeBeforeMove();
        body_->SetTransform(detail::ToB2(pos), rot * kDegToRad);
        if (bodyType_ != RigidbodyType2D::Static) body_->SetAwake(true);
        syncedPosition_ = pos;
        syncedRotation_ = rot;
        // Without these, AfterStep would take the pose just pushed in for simulated motion and
        // write it back to the Transform.
        bodyX_ = pos.x;
        bodyY_ = pos.y;
        bodyAngle_ = body_->GetAngle();
    }
    if (!movePending_ && !rotatePending_) return;
    Vec2 shift = movePending_ ? moveTarget_ - FromB2(body_->GetPosition()) : Vec2{};
    float turn = rotatePending_ ? rotateTarget_ * kDegToRad - body_->GetAngle() : 0.f;
    // Box2D caps the distance a body covers in one step; longer moves jump.
    bool sweepable = shift.Length() < 0.9f * b2_maxTranslation && std::fabs(turn) < b2_maxRotation;
    if (bodyType_ == RigidbodyType2D::Kinematic && sweepable) {
        // Kinematic moves sweep through the step, so contacts on the way are seen.
        velocityBeforeMove_ = FromB2(body_->GetLinearVelocity());
        // The sweep borrows the velocities for one step, and AfterStep restores them. A shift of
        // 0.1 in a step of 0.02 s needs a velocity of 5. If only one of move and turn is pending,
        // the other velocity keeps acting.
        angularVelocityBeforeMove_ = body_->GetAngularVelocity();
        if (movePending_) body_->SetLinearVelocity(detail::ToB2(shift / dt));
        if (rotatePending_) body_->SetAngularVelocity(turn / dt);
        body_->SetAwake(true);
        restoreAfterStep_ = true;
    } else {
        Vec2 target = movePending_ ? moveTarget_ : FromB2(body_->GetPosition());
        float angle = rotatePending_ ? rotateTarget_ * kDegToRad : body_->GetAngle();
        // bodyX_, bodyY_ and bodyAngle_ still hold the old pose here, so AfterStep sees the
        // difference and copies the jump to the Transform.
        body_->SetTransform(detail::ToB2(target), angle);
        if (bodyType_ != RigidbodyType2D::Static) body_->SetAwake(true);
    }
    movePending_ = rotatePending_ = false;
}

void Rigidbody2D::AfterStep() {
    if (restoreAfterStep_) {
        body_->SetLinearVelocity(detail::ToB2(velocityBeforeMove_));
        body_->SetAngularVelocity(angularVelocityBeforeMove_);
        restoreAfterStep_ = false;
    }
    b2Vec2 p = body_->GetPosition();
    float angle = body_->GetAngle();
    // Exact comparison works because the stored values are copies of what the body held. A body
    // that has not moved leaves its Transform untouched.
    if (p.x == bodyX_ && p.y == bodyY_ && angle == bodyAngle_) return;
    bodyX_ = p.x;
    bodyY_ = p.y;
    bodyAngle_ = angle;
    Transform& t = transform();
    t.SetPosition({p.x, p.y, t.localPosition().z});
    t.SetRotation(angle * kRadToDeg);
    // Read back what the transform holds, so rounding is not taken for a move from code.
    syncedPosition_ = t.position().xy();
    syncedRotation_ = t.rotation();
}

}  // namespace engine
