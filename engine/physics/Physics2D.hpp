#pragma once
// Physics2D: the settings and queries of the 2D physics world (Box2D).
//
// The world is made when the first body or collider is enabled and is
// stepped once per fixed step of the frame loop (Runtime::fixedStepped, at
// Time::FixedDeltaTime) while autoSimulation is on. Each step: moved
// transforms are pushed to their bodies, Box2D steps, moving bodies write
// their transforms, then contact callbacks are delivered. One world unit is
// one Box2D metre. Layers 0..31 collide with each other unless the layer
// matrix says otherwise; other layer numbers collide with everything.
// Runtime::Reset destroys the world and restores every setting.
#include <cstdint>

#include "engine/core/Math.hpp"

namespace engine {

class Collider2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static constexpr int kLayerCount = 32;
    static constexpr uint32_t kAllLayers = 0xffffffffu;

    static Vec2 gravity();
    static void SetGravity(Vec2 gravity);

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static bool LayersCollide(int layerA, int layerB);

    static int velocityIterations();
    static int positionIterations();
    static void SetIterations(int velocityIterations, int positionIterations);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // With autoSimulation off the loop does not step; call Simulate yourself.
    static bool autoSimulation();
    static void SetAutoSimulation(bool on);
    static void Simulate(float seconds);

    // layerMask: bit n selects layer n (layers outside 0..31 always match).
    static Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = kAllLayers);
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = 1e6f,
                                uint32_t layerMask = kAllLayers);

    static int BodyCount();  // bodies in the world, static ones of loose colliders included
};

}  // namespace engine
