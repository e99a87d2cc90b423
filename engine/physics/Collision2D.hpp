#pragma once
// Contact reports of the 2D physics and the interfaces that receive them.
//
// A component receives contact callbacks by also deriving from
// ITriggerHandler2D (a trigger collider is involved) or ICollisionHandler2D
// (two solid colliders touch). Handlers on the collider's own object and on
// the object of the rigidbody it is attached to are called, after the physics
// step that found the change, on the frame-loop thread; never from inside
// Box2D. Only active and enabled components are called. A Collision2D and
// the colliders it points at are valid during the callback only.
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct ContactPoint2D {
    Vec2 point;
    Vec2 normal;  // points from the other collider towards this one
    float separation = 0;
};

struct Collision2D {
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // the receiver's own collider
    Rigidbody2D* rigidbody = nullptr;     // the other collider's body, if any
    Rigidbody2D* otherRigidbody = nullptr;
    GameObject* gameObject = nullptr;      // the other collider's object
    Vec2 relativeVelocity;                 // the other body's velocity minus this one's
    std::vector<ContactPoint2D> contacts;  // empty in exit reports
    int contactCount() const { return static_cast<int>(contacts.size()); }
};

class ITriggerHandler2D {
public:
    virtual ~ITriggerHandler2D() = default;
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
};

class ICollisionHandler2D {
public:
    virtual ~ICollisionHandler2D() = default;
    virtual void OnCollisionEnter2D(Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(Collision2D& /*collision*/) {}
};

}  // namespace engine
