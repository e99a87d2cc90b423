/*
 * Runs the 2D physics through whole frames or single fixed steps and checks positions, velocities
 * and contact callbacks against values worked out by hand. The fixture builds balls and boxes, and
 * ContactLog components write what their objects hear into one shared journal of text lines, so a
 * test can check the order of callbacks as well as their number. Layer rules, gravity and query
 * settings are static state, which the loop resets between tests. Distances follow from two
 * habits: boxes are centred on their position, and balls have a radius of 0.25.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/testing/Loop.hpp"

using namespace engine;

namespace {

// Writes every contact callback of its object into a shared journal.
class ContactLog : public Component, public ITriggerHandler2D, public ICollisionHandler2D {
public:
    explicit ContactLog(std::vector<std::string>* journal) : journal_(journal) {}
    void OnTriggerEnter2D(Collider2D& other) override { Write("trigger enter ", other); }
    void OnTriggerExit2D(Collider2D& other) override { Write("trigger exit ", other); }
    void OnCollisionEnter2D(Collision2D& c) override {
        Write("collision enter ", *c.collider);
        // Keeps the normal of the latest enter that had contact points; an enter without them
        // leaves the former value.
        if (!c.contacts.empty()) lastNormal = c.contacts[0].normal;
    }
    void OnCollisionExit2D(Collision2D& c) override { Write("collision exit ", *c.collider); }
    Vec2 lastNormal;

private:
    void Write(const char* what, Collider2D& other) {
        // Gives lines such as "Sensor: trigger enter Ball", with the hearing object first. The
        // tests compare whole lines, so a change to this wording has to be made in them too.
        journal_->push_back(name() + ": " + what + other.name());
    }
    // Not owned. Exits can still be written while objects are being destroyed, so the journal has
    // to outlive them.
    std::vector<std::string>* journal_;
};

class DestroyOnEnter : public Component, public ITriggerHandler2D {
public:
    // Destroys the object that came in, not its own, while the contact is still being reported.
    void OnTriggerEnter2D(Collider2D& other) override { Destroy(other.gameObject()); }
};

class PushEachStep : public Component {
public:
    Vec2 force;
    // Needs a Rigidbody2D on the same object, as the result is used without a check. The force is
    // added anew on each fixed step and so acts as a steady push.
    void FixedUpdate() override { GetComponent<Rigidbody2D>()->AddForce(force); }
};

class PhysicsTest : public ::testing::Test {
protected:
    GameObject& Ball(const std::string& name, Vec2 at, int layer = 0) {
        auto& o = GameObject::Create(name);
        o.SetLayer(layer);
        o.transform().SetPosition(at);
        o.AddComponent<Rigidbody2D>();
        // With this radius a ball comes to rest 0.25 above a surface: at y = 0.75 on a floor of
        // height 1 centred on the origin.
        o.AddComponent<CircleCollider2D>().SetRadius(0.25f);
        return o;
    }
    // A loose collider: a static body of its own.
    GameObject& Box(const std::string& name, Vec2 at, Vec2 size, bool trigger, int layer = 0) {
        auto& o = GameObject::Create(name);
        o.SetLayer(layer);
        o.transform().SetPosition(at);
        auto& box = o.AddComponent<BoxCollider2D>();
        // The size is the full width and height around the position, so {10, 1} at the origin
        // spans y from -0.5 to 0.5.
        box.SetSize(size);
        box.SetTrigger(trigger);
        return o;
    }
    // Exactly one physics step, whatever the frames before left over.
    void FixedStep() { loop.Step(Time::FixedDeltaTime()); }
    ContactLog& Log(GameObject& o) { return o.AddComponent<ContactLog>(&journal); }
    int Count(const std::string& line) const {
        // Matches the entire line, so the count belongs to one hearer, one kind of event and one
        // other object.
        return static_cast<int>(std::count(journal.begin(), journal.end(), line));
    }

    // Outlives the objects (the loop resets the runtime first).
    std::vector<std::string> journal;
    // Has to stay declared after the journal: members are destroyed in reverse order, so the loop
    // tears the objects down while the journal still exists.
    engine::testing::Loop loop;
};

struct LayerCase {
    int ignoreA, ignoreB;  // -1: nothing ignored
    // Holds for the sensor and for the ball alike, since both sides of a contact are told.
    int expectedEnters;
};

class SensorByLayer : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(SensorByLayer, BallFallingOntoSensorEntersOnce) {
    const auto param = GetParam();
    if (param.ignoreA >= 0) Physics2D::IgnoreLayerCollision(param.ignoreA, param.ignoreB);
    // Stays on layer 0, which none of the cases ignores, so the ball lands whatever becomes of the
    // sensor.
    Box("Floor", {0, 0}, {10, 1}, false);
    // Spans y from 0.5 to 1.5, so the ball at rest at 0.75 is still inside it and no exit is due.
    auto& sensor = Box("Sensor", {0, 1}, {4, 1}, true, 9);
    Log(sensor);
    auto& ball = Ball("Ball", {0, 4}, 8);
    Log(ball);

    loop.RunFor(3);

    EXPECT_EQ(Count("Sensor: trigger enter Ball"), param.expectedEnters);
    EXPECT_EQ(Count("Ball: trigger enter Sensor"), param.expectedEnters);
    EXPECT_EQ(Count("Sensor: trigger exit Ball"), 0);
    // The ball rests on the floor whatever the sensor does.
    EXPECT_NEAR(ball.transform().position().y, 0.75f, 0.05f);
}

// The pair 8 and 9 is given in both orders to show that ignoring is symmetric. Ignoring 8 and 10
// must leave the sensor on layer 9 working, hence one enter.
INSTANTIATE_TEST_SUITE_P(Layers, SensorByLayer,
                         ::testing::Values(LayerCase{-1, -1, 1}, LayerCase{8, 9, 0},
                                           LayerCase{9, 8, 0}, LayerCase{8, 10, 1}));

TEST_F(PhysicsTest, BallFallingThroughSensorEntersThenExits) {
    auto& sensor = Box("Sensor", {0, 0}, {4, 1}, true);
    Log(sensor);
    // There is no floor, so the ball falls right through the sensor. It carries no log of its own,
    // and the journal holds the sensor's lines alone.
    Ball("Ball", {0, 3});

    loop.RunFor(3);

    EXPECT_EQ(journal, (std::vector<std::string>{"Sensor: trigger enter Ball",
                                                 "Sensor: trigger exit Ball"}));
}

TEST_F(PhysicsTest, BodyDrivesTransformAndMovedTransformTeleportsBody) {
    auto& ball = Ball("Ball", {2, 10});
    auto& body = *ball.GetComponent<Rigidbody2D>();
    // In degrees per second: one second at 90 turns the ball to 90 degrees. The drag is set to
    // zero so that the spin does not fade on the way.
    body.SetAngularVelocity(90);
    body.SetAngularDrag(0);

    loop.RunFor(1);

    float fallen = 10 - ball.transform().position().y;
    // Free fall from rest covers g * t * t / 2, about 4.9 in one second; the tolerance takes up
    // the error of moving in fixed steps.
    EXPECT_NEAR(fallen, 0.5f * 9.81f, 0.3f);
    EXPECT_FLOAT_EQ(ball.transform().position().x, 2);
    EXPECT_NEAR(ball.transform().rotation(), 90, 3);
    EXPECT_NEAR(body.velocity().y, -9.81f, 0.2f);

    // Moving the transform from outside has to carry the body along, instead of being overwritten
    // by the body's old place in the next step.
    ball.transform().SetPosition({-5, 20});
    FixedStep();
    EXPECT_NEAR(body.position().x, -5, 1e-4);
    // Looser than the check on x, because the body goes on falling during the step.
    EXPECT_NEAR(body.position().y, 20, 0.5);
    EXPECT_NEAR(ball.transform().position().y, body.position().y, 1e-4);
}

TEST_F(PhysicsTest, CollisionReportsNormalsAndBodySleepsUntilWoken) {
    auto& floor = Box("Floor", {0, 0}, {10, 1}, false);
    auto& floorLog = Log(floor);
    auto& ball = Ball("Ball", {0, 2});
    auto& ballLog = Log(ball);
    auto& body = *ball.GetComponent<Rigidbody2D>();

    loop.RunFor(3);

    EXPECT_EQ(Count("Ball: collision enter Floor"), 1);
    EXPECT_EQ(Count("Floor: collision enter Ball"), 1);
    EXPECT_GT(ballLog.lastNormal.y, 0.9f);    // away from the floor, towards the ball
    EXPECT_LT(floorLog.lastNormal.y, -0.9f);  // away from the ball, towards the floor
    // Three seconds are enough for the ball to land and come to rest; the impulse below relies on
    // finding it asleep.
    EXPECT_TRUE(body.IsSleeping());

    body.AddForce({0, 5}, ForceMode2D::Impulse);
    // Checked before any step: the impulse itself wakes the body.
    EXPECT_FALSE(body.IsSleeping());
    loop.RunFor(0.2);
    EXPECT_GT(ball.transform().position().y, 1.0f);
    EXPECT_EQ(Count("Ball: collision exit Floor"), 1);

    // The ball is in motion here, so this shows that an explicit Sleep does not wait for the body
    // to come to rest.
    body.Sleep();
    EXPECT_TRUE(body.IsSleeping());
    body.WakeUp();
    EXPECT_FALSE(body.IsSleeping());
}

TEST_F(PhysicsTest, ObjectDestroyedInsideCallbackIsNeverCalledAgain) {
    auto& first = Box("First", {0, 0}, {4, 1}, true);
    // Added before the log, so the ball is destroyed first; the log on the same object must still
    // hear the enter and then the exit.
    first.AddComponent<DestroyOnEnter>();
    Log(first);
    auto& second = Box("Second", {0, 0}, {4, 1}, true);
    Log(second);
    Ball("Ball", {0, 0});  // starts inside both sensors

    loop.RunFor(0.5);

    // The first sensor saw the ball come and (with its destruction) go; the
    // second never met it, so it hears neither.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"First: trigger enter Ball", "First: trigger exit Ball"}));
    // The ball was the one destroyed; both sensors are still there.
    EXPECT_EQ(GameObject::Find("Ball"), nullptr);
}

TEST_F(PhysicsTest, DeactivatedBallLeavesAtOnceAndEntersAgainWhenActive) {
    Box("Floor", {0, 0}, {10, 1}, false);
    auto& sensor = Box("Sensor", {0, 1}, {4, 1}, true);
    Log(sensor);
    // Placed at its resting height, 0.5 for the floor's top plus the radius of 0.25, which is also
    // inside the sensor, so the enter comes without a fall.
    auto& ball = Ball("Ball", {0, 0.75f});
    loop.RunFor(0.5);
    ASSERT_EQ(Count("Sensor: trigger enter Ball"), 1);
    int bodies = Physics2D::BodyCount();

    ball.SetActive(false);
    // No step has run since SetActive, so the exit must be reported from within that call.
    EXPECT_EQ(Count("Sensor: trigger exit Ball"), 1);
    EXPECT_EQ(Physics2D::BodyCount(), bodies - 1);
    loop.RunFor(0.2);

    ball.SetActive(true);
    loop.RunFor(0.2);
    EXPECT_EQ(Count("Sensor: trigger enter Ball"), 2);
    // Still the one exit from the deactivation; coming back adds an enter and nothing else.
    EXPECT_EQ(Count("Sensor: trigger exit Ball"), 1);
}

struct RefilterCase {
    const char* name;
    bool changeObjectLayer;  // else change the matrix
};

class RefilterWhileResting : public PhysicsTest,
                             public ::testing::WithParamInterface<RefilterCase> {};

TEST_P(RefilterWhileResting, BallFallsThroughFloorOnceLayersStopColliding) {
    Box("Floor", {0, 0}, {10, 1}, false, 3);
    auto& ball = Ball("Ball", {0, 2}, 8);
    // Prepared for the case that moves the ball to layer 9. While the ball is on layer 8 this rule
    // does not touch it, so it can land first.
    Physics2D::IgnoreLayerCollision(9, 3);
    loop.RunFor(3);
    ASSERT_NEAR(ball.transform().position().y, 0.75f, 0.05f);
    // The point of the test: a sleeping body has to notice the change of filter, or it would stay
    // hanging on a floor it no longer meets.
    ASSERT_TRUE(ball.GetComponent<Rigidbody2D>()->IsSleeping());

    if (GetParam().changeObjectLayer)
        ball.SetLayer(9);
    else
        Physics2D::IgnoreLayerCollision(8, 3);
    loop.RunFor(1);

    // One second of free fall from 0.75 ends near -4.2, well below the floor.
    EXPECT_LT(ball.transform().position().y, -1);
}

INSTANTIATE_TEST_SUITE_P(Layers, RefilterWhileResting,
                         ::testing::Values(RefilterCase{"ObjectLayer", true},
                                           RefilterCase{"Matrix", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, KinematicBodyMovesByItsVelocityAndMeetsStaticTriggers) {
    auto& gate = Box("Gate", {3, 0}, {1, 4}, true);
    Log(gate);
    auto& mover = Ball("Mover", {0, 0});
    auto& body = *mover.GetComponent<Rigidbody2D>();
    body.SetBodyType(RigidbodyType2D::Kinematic);
    body.SetVelocity({4, 0});

    loop.RunFor(0.5);
    // 4 units per second for half a second. The ball's edge is then at 2.25, just short of the
    // gate, which spans x from 2.5 to 3.5; one more second takes it out on the far side.
    EXPECT_NEAR(mover.transform().position().x, 2, 0.15f);
    EXPECT_FLOAT_EQ(mover.transform().position().y, 0);
    loop.RunFor(1);

    EXPECT_EQ(journal,
              (std::vector<std::string>{"Gate: trigger enter Mover", "Gate: trigger exit Mover"}));

    // Clears the steady speed so that the move alone accounts for the change checked below.
    body.SetVelocity({});
    Vec2 start = body.position();
    body.MovePosition(start + Vec2{1, 1});
    FixedStep();
    EXPECT_NEAR(body.position().x, start.x + 1, 1e-3);
    EXPECT_NEAR(body.position().y, start.y + 1, 1e-3);
    loop.RunFor(0.1);
    EXPECT_NEAR(body.position().x, start.x + 1, 1e-3);  // the move's velocity does not linger
    body.MovePosition({40, 0});                         // too far to sweep in one step: it jumps
    FixedStep();
    EXPECT_NEAR(body.position().x, 40, 1e-3);
}

TEST_F(PhysicsTest, ColliderBelowABodyJoinsItAndReportsToItsObject) {
    Box("Floor", {0, 0}, {10, 1}, false);
    auto& cart = GameObject::Create("Cart");
    cart.transform().SetPosition({0, 3});
    Log(cart);
    auto& wheel = GameObject::Create("Wheel", &cart.transform());
    wheel.transform().SetLocalPosition({1, 0});
    auto& collider = wheel.AddComponent<CircleCollider2D>();
    collider.SetRadius(0.5f);
    ASSERT_EQ(collider.attachedRigidbody(), nullptr);  // loose until the body comes
    ASSERT_EQ(Physics2D::BodyCount(), 2);

    auto& body = cart.AddComponent<Rigidbody2D>();
    // The wheel sits one unit to the side of the body's origin, so without this the landing would
    // tip the cart over.
    body.SetFreezeRotation(true);

    EXPECT_EQ(collider.attachedRigidbody(), &body);
    // The count was also 2 before, made up of the floor and the loose wheel; the wheel's own body
    // has gone and the cart's has taken its place.
    EXPECT_EQ(Physics2D::BodyCount(), 2);  // the floor and the cart
    EXPECT_NEAR(collider.bounds().center().x, 1, 1e-4);
    loop.RunFor(3);

    // The collider is on the wheel, yet the callback reaches the object that holds the body.
    EXPECT_EQ(Count("Cart: collision enter Floor"), 1);
    // The floor's top at 0.5 plus the wheel's radius of 0.5.
    EXPECT_NEAR(cart.transform().position().y, 1.0f, 0.05f);  // the wheel holds it up
    EXPECT_FLOAT_EQ(wheel.transform().localPosition().x, 1);
}

TEST_F(PhysicsTest, ForcesImpulsesAndGravityScaleUseTheSetMass) {
    auto& ball = Ball("Ball", {0, 0});
    auto& body = *ball.GetComponent<Rigidbody2D>();
    body.SetGravityScale(0);
    body.SetMass(2);
    // Gravity and drag are both off, so the velocity comes from the applied forces alone.
    body.SetDrag(0);
    ball.AddComponent<PushEachStep>().force = {4, 0};

    loop.RunFor(1);
    // A force of 4 on a mass of 2 for one second gives 2.
    EXPECT_NEAR(body.velocity().x, 2, 0.1f);  // F / m * t
    EXPECT_FLOAT_EQ(body.velocity().y, 0);

    ball.GetComponent<PushEachStep>()->SetEnabled(false);
    body.SetVelocity({});
    body.AddForce({0, 2}, ForceMode2D::Impulse);
    // An impulse changes the velocity at once, with no step in between: 2 / 2 = 1.
    EXPECT_NEAR(body.velocity().y, 1, 1e-5);
}

TEST_F(PhysicsTest, QueriesRespectLayerMaskAndTriggers) {
    auto& wall = Box("Wall", {5, 0}, {1, 4}, false, 2);
    auto& mist = Box("Mist", {2, 0}, {1, 4}, true, 1);
    loop.Step();

    EXPECT_EQ(Physics2D::OverlapPoint({5, 1}), wall.GetComponent<Collider2D>());
    // The mask has the bit of layer 1 set, while the wall is on layer 2.
    EXPECT_EQ(Physics2D::OverlapPoint({5, 1}, 1u << 1), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);

    auto hit = Physics2D::Raycast({0, 0}, {1, 0});
    EXPECT_EQ(hit.collider, mist.GetComponent<Collider2D>());
    // The mist is the nearer of the two: its left side is at 2 - 0.5 = 1.5. Triggers count in
    // queries until the setting below is changed.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3);
    Physics2D::SetQueriesHitTriggers(false);
    hit = Physics2D::Raycast({0, 0}, {1, 0});
    // With triggers left out, the ray passes through the mist and stops at the wall's left side at
    // x = 4.5, whose normal points back along the ray.
    EXPECT_EQ(hit.collider, wall.GetComponent<Collider2D>());
    EXPECT_NEAR(hit.normal.x, -1, 1e-4);
    // A reach of 3 ends before the wall at 4.5.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 3));
    // A ray without a direction hits nothing.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}));
}

TEST_F(PhysicsTest, ResetDestroysTheWorldAndRestoresSettings) {
    Physics2D::IgnoreLayerCollision(1, 2);
    Physics2D::SetGravity({0, 0});
    Ball("Ball", {0, 0});
    loop.Step();
    ASSERT_EQ(Physics2D::BodyCount(), 1);

    Runtime::Reset();
    // The loop goes on driving time after the reset, so its clock has to be handed over again.
    Time::SetClock(&loop.Clock());

    EXPECT_EQ(Physics2D::BodyCount(), 0);
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(1, 2));
    EXPECT_FLOAT_EQ(Physics2D::gravity().y, -9.81f);
    auto& ball = Ball("Again", {0, 0});
    loop.RunFor(0.5);
    // Shows that the restored gravity really acts: half a second of fall covers about 1.2.
    EXPECT_LT(ball.transform().position().y, -0.5f);
}

TEST_F(PhysicsTest, BadSizesAndPositionsDoNotBreakTheWorld) {
    // No width and a negative height: the collider must still end up in the world.
    auto& flat = Box("Flat", {0, 0}, {0, -3}, false);
    auto& ball = Ball("Ball", {0, 2});
    // A NaN that got into the body would spread to its position, so the checks below ask for a
    // finite height and for a ball that still falls.
    ball.GetComponent<CircleCollider2D>()->SetRadius(std::nanf(""));
    ball.GetComponent<Rigidbody2D>()->SetVelocity({std::nanf(""), 0});
    loop.RunFor(0.5);

    EXPECT_TRUE(flat.GetComponent<Collider2D>()->IsInWorld());
    EXPECT_TRUE(std::isfinite(ball.transform().position().y));
    EXPECT_LT(ball.transform().position().y, 2);
}

// A shape that follows its object's scale is changed in place: growing into
// a trigger still enters, shrinking out of it exits, and a shape that shrinks
// every step (as the bonus game's meals do) keeps its pair without a new enter.
TEST_F(PhysicsTest, ResizedCollidersKeepTheirPairsAndMeetNewOnes) {
    auto& gate = Box("Gate", {3, 0}, {1, 4}, true);
    Log(gate);
    auto& meal = Box("Meal", {0, 0}, {1, 1}, false);
    // Kinematic, so gravity does not move the box and its size alone decides what it touches.
    meal.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
    auto& box = *meal.GetComponent<BoxCollider2D>();
    FixedStep();
    EXPECT_TRUE(journal.empty());

    meal.transform().SetLocalScale({6, 1, 1});  // reaches x = 3, inside the gate
    FixedStep();
    EXPECT_EQ(journal, (std::vector<std::string>{"Gate: trigger enter Meal"}));
    EXPECT_NEAR(box.bounds().width, 6, 0.05f);
    EXPECT_TRUE(box.OverlapPoint({2.9f, 0}));

    for (int k = 0; k < 4; ++k) {  // 6 x 0.97^4 = 5.3: still past x = 2.5
        Vec3 scale = meal.transform().localScale();
        meal.transform().SetLocalScale({scale.x * 0.97f, scale.y, 1});
        FixedStep();
    }
    // Still the one enter: changing the shape in place must not end the pair and begin it again.
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_TRUE(box.IsTouching(*gate.GetComponent<Collider2D>()));
    // After the four cuts the box reaches to about x = 2.65, inside the gate but short of 2.9. The
    // shape did shrink, although no callback came.
    EXPECT_FALSE(box.OverlapPoint({2.9f, 0}));

    meal.transform().SetLocalScale({1, 1, 1});
    FixedStep();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Gate: trigger enter Meal", "Gate: trigger exit Meal"}));
    EXPECT_NEAR(box.bounds().width, 1, 0.05f);

    box.SetSize({6, 1});  // a new size reaches the gate as a new scale does
    FixedStep();
    EXPECT_EQ(Count("Gate: trigger enter Meal"), 2);

    // A body the step itself moves is seen in the step right after it grew.
    auto& ball = Ball("Ball", {0, -5});
    // Keeps the ball at y = -5, so that its growth, not a fall, brings it to the trigger whose top
    // is at -7.5.
    ball.GetComponent<Rigidbody2D>()->SetGravityScale(0);
    auto& floor = Box("Floor", {0, -8}, {10, 1}, true);
    Log(floor);
    FixedStep();
    ball.transform().SetLocalScale({10, 10, 1});  // radius 2.5: down to y = -7.5
    FixedStep();
    EXPECT_EQ(Count("Floor: trigger enter Ball"), 1);
}

// Kinematic pairs need a trigger or a body that asks for full contacts, and
// are found whichever of the two was made first.
TEST_F(PhysicsTest, KinematicPairsNeedATriggerOrFullContactsInEitherOrder) {
    struct Case {
        bool triggerFirst;  // the trigger is made before the other
        bool trigger;       // else neither is a trigger
        bool full;          // the second asks for full contacts
        // The order counts: whichever object was made first is told first, so the second case
        // expects the lines of B before those of A.
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {true, true, false, {"A: trigger enter B", "B: trigger enter A"}},
        {false, true, false, {"B: trigger enter A", "A: trigger enter B"}},
        {true, false, false, {}},
        {true, false, true, {"A: collision enter B", "B: collision enter A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.triggerFirst << c.trigger << c.full);
        // Drops the exits that destroying the former pair may have written.
        journal.clear();
        auto make = [&](const char* name, bool trigger) -> GameObject& {
            auto& o = Box(name, {0, 0}, {1, 1}, trigger);
            o.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
            Log(o);
            return o;
        };
        // A is the trigger where the case has one, and the case decides whether A or B is made
        // first.
        GameObject& first = make(c.triggerFirst ? "A" : "B", c.trigger && c.triggerFirst);
        GameObject& second = make(c.triggerFirst ? "B" : "A", c.trigger && !c.triggerFirst);
        second.GetComponent<Rigidbody2D>()->SetUseFullKinematicContacts(c.full);
        FixedStep();
        EXPECT_EQ(journal, c.expected);
        Destroy(first);
        Destroy(second);
        // Lets a step pass without the pair, so the next case starts with an empty place at the
        // origin.
        FixedStep();
    }
}

}  // namespace
