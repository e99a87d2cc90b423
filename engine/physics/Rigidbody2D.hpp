#pragma once
// Rigidbody2D: puts its object under the 2D physics as one Box2D body.
//
// The body exists while the component is active and enabled; it carries the
// colliders on its object and below it (down to the next rigidbody). A
// dynamic body moves by gravity, forces and contacts and writes its object's
// world position and z rotation after each step; a kinematic body moves only
// by its velocity or MovePosition; a static one never moves by itself. Moving
// the transform from code teleports the body at the next step. Settings made
// before the body exists are applied when it is made. Mass is set directly
// (default 1), not derived from collider sizes. Angles are degrees.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

class b2Body;

namespace engine {

class Collider2D;
namespace detail {
class PhysicsWorld;
}

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }

    Vec2 position() const;
    float rotation() const;
    Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);

    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    float mass() const { return mass_; }
    void SetMass(float mass);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);
    // Kinematic bodies report solid contacts with static and kinematic ones
    // (triggers are always reported).
    bool useFullKinematicContacts() const { return fullKinematicContacts_; }
    void SetUseFullKinematicContacts(bool on) { fullKinematicContacts_ = on; }

    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPosition, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // Reaches the position (rotation) during the next step, sweeping contacts on the way.
    void MovePosition(Vec2 position);
    void MoveRotation(float degrees);

    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    void Sleep();
    void WakeUp();

    std::vector<Collider2D*> GetAttachedColliders() const;
    bool HasBody() const { return body_ != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Collider2D;
    friend class detail::PhysicsWorld;

    void CreateBody();
    void DestroyBody(bool notify);
    void ApplyMass();
    void PushTransform(float dt);
    void AfterStep();

    b2Body* body_ = nullptr;
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    Vec2 velocity_;
    float angularVelocity_ = 0;
    float gravityScale_ = 1;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    bool simulated_ = true;
    bool fullKinematicContacts_ = false;

    // What the transform and the body held when last synchronised.
    Vec2 syncedPosition_;
    float syncedRotation_ = 0;
    float bodyX_ = 0, bodyY_ = 0, bodyAngle_ = 0;

    bool movePending_ = false;
    bool rotatePending_ = false;
    Vec2 moveTarget_;
    float rotateTarget_ = 0;
    Vec2 velocityBeforeMove_;
    float angularVelocityBeforeMove_ = 0;
    bool restoreAfterStep_ = false;
};

}  // namespace engine
