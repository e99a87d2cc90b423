#pragma once
// Collider2D and its shapes: the solid or trigger area of an object in the
// 2D physics.
//
// A collider joins the world while it is active and enabled: as a fixture of
// the nearest Rigidbody2D on its object or above it, or, with none, as a
// static body of its own that follows its transform. Its size follows the
// object's scale; offset is in the object's local space. The collision layer
// is the object's layer (read before each step). When a collider leaves the
// world (disabled, deactivated, destroyed) every partner it was touching gets
// the exit callback at once; the leaving side's own handlers get it only
// while they are still active. Contacts are between collider pairs: each pair
// enters once and exits once.
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/physics/Physics2D.hpp"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;
namespace detail {
class PhysicsWorld;
struct ShapeBuild;
}  // namespace detail

struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0;
};

class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    const PhysicsMaterial2D& material() const { return material_; }
    void SetMaterial(PhysicsMaterial2D material);

    // The body this collider is part of; nullptr for a loose (static) collider.
    Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
    bool IsInWorld() const { return fixture_ != nullptr; }
    int layer() const;

    bool OverlapPoint(Vec2 worldPoint) const;
    bool IsTouching(const Collider2D& other) const;
    bool IsTouchingLayers(uint32_t layerMask = Physics2D::kAllLayers) const;
    Rect bounds() const;  // world-space box around the shape; empty when not in the world

protected:
    void OnEnable() override;
    void OnDisable() override;

    // Geometry changed (radius, size): rebuild the fixture.
    void ShapeChanged();
    // Fills `out` with the shape placed at `center` (body space), turned by
    // `radians`, with the object's world `scale` applied.
    virtual void BuildShape(detail::ShapeBuild& out, Vec2 center, float radians,
                            Vec2 scale) const = 0;

private:
    friend class Rigidbody2D;
    friend class detail::PhysicsWorld;

    struct Placement {
        Vec2 center;
        float radians = 0;
        Vec2 scale{1, 1};
        bool operator==(const Placement&) const = default;
    };

    void Attach();
    void Detach(bool notify);
    void CreateFixture();
    void Rebuild();
    // moved: the shape went in before the body's move this step, and nothing ran since.
    void Rebuild(const Placement& placement, bool moved = false);
    // The fixture's shape changed in place; false when it cannot be (another kind of shape).
    bool ReshapeFixture(const Placement& placement, bool moved);
    bool CopyShape(const Placement& placement);
    // Just before its body is moved: a changed shape goes into the broad phase
    // with the move. BeforeStep still sees the change and does the rest.
    void ShapeBeforeMove();
    Placement ComputePlacement() const;
    Rigidbody2D* FindRigidbody() const;
    b2Body* body() const;
    void BeforeStep();

    bool isTrigger_ = false;
    Vec2 offset_;
    PhysicsMaterial2D material_;

    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;  // the static body of a loose collider
    Rigidbody2D* rigidbody_ = nullptr;
    uint64_t serial_ = 0;  // names this attachment in contact pairs
    int cachedLayer_ = 0;
    Placement placement_;
    Placement shapedFor_;       // the fixture already has this placement's shape ...
    bool shapedAhead_ = false;  // ... when set (ShapeBeforeMove, up to BeforeStep)
    uint64_t shapedStep_ = 0;   // the step and the deliveries counted then
    uint64_t shapedAfter_ = 0;
    Vec2 syncedPosition_;
    float syncedRotation_ = 0;
};

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void BuildShape(detail::ShapeBuild& out, Vec2 center, float radians, Vec2 scale) const override;

private:
    float radius_ = 0.5f;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

protected:
    void BuildShape(detail::ShapeBuild& out, Vec2 center, float radians, Vec2 scale) const override;

private:
    Vec2 size_{1, 1};
};

}  // namespace engine
