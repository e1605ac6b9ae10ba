/*
 * Builds small scenes in an Engine, steps them by the fixed step and checks where bodies, wheels,
 * triggers, rays and joints end up. Most tests share a fixture that loads an empty world, offers
 * helpers for boxes and ground, and turns a number of steps into frames. Small components take
 * part in the scenes: some record the events their object hears, others drive a body or change the
 * world from inside a handler. World 1 exists to be loaded over world 0, which discards the
 * objects made so far, so pointers to them must not be used after that.
 */
#include "platform/core/Engine.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace tv;

namespace {

// Counts the physics events its object hears, by the other object's name.
class EventLog : public ComponentOf<EventLog> {
public:
    // Counted by name, so two objects that share a name share a count. Looking up a name with []
    // adds it with 0, which a later comparison of the whole map would see.
    std::map<std::string, int> contacts;
    std::map<std::string, int> entries;
    std::map<std::string, int> exits;
    // Holds all contact beginnings in order of arrival, the first at index 0. Trigger events are
    // not added.
    std::vector<Collision> last;

    void onContactBegin(const Collision& c) override {
        ++contacts[c.other->name()];
        last.push_back(c);
    }
    void onTriggerEnter(const Collision& c) override { ++entries[c.other->name()]; }
    void onTriggerExit(const Collision& c) override { ++exits[c.other->name()]; }
};

// Sets the body's velocity every physics step, as the game's movers do.
class Pusher : public ComponentOf<Pusher> {
public:
    glm::vec3 velocity{0.0f};
    // The body is looked up at each step and used unchecked, so the object needs a RigidBody by
    // the first step but may get it after this component.
    void physicsStep(float) override { object().getComponent<RigidBody>()->setVelocity(velocity); }
};

struct PhysicsFixture : ::testing::Test {
    Engine engine;

    // Both builders are empty: tests fill the world themselves, and world 1 serves as the clean
    // one to change to.
    void SetUp() override {
        engine.registerWorld(0, [](World&) {});
        engine.registerWorld(1, [](World&) {});
        engine.loadWorldNow(0);
    }
    World& world() { return *engine.world(); }
    // Returns a physics world even just after a load, when findSystem() still gives null.
    PhysicsWorld& physics() { return world().system<PhysicsWorld>(); }

    // Each frame lasts exactly one fixed step, so steps measure time: at 0.02 seconds a step,
    // run(50) is one second.
    void run(int steps) {
        for (int i = 0; i < steps; ++i)
            engine.runFrame(Engine::kFixedStep);
    }

    // A mass of zero or less adds no RigidBody and leaves a fixed collider. The position is in
    // world space even when a parent is given.
    Object* box(const std::string& name, const glm::vec3& at, const glm::vec3& size, float mass,
                Node* parent = nullptr) {
        Object* o = world().createObject(name, parent);
        o->node().setPosition(at);
        o->addComponent<BoxCollider>()->setSize(size);
        if (mass > 0.0f)
            o->addComponent<RigidBody>()->setMass(mass);
        return o;
    }
    // One unit thick and centred at -0.5, so its top is at y = 0 and a unit box rests with its
    // centre at 0.5.
    Object* ground() { return box("Ground", {0, -0.5f, 0}, {100, 1, 100}, 0.0f); }
};

TEST_F(PhysicsFixture, StackedBoxesSettleAndEachPairBeginsOnce) {
    ground();
    std::vector<Object*> boxes;
    for (int i = 0; i < 3; ++i) {
        // The centres start at 0.5, 1.52 and 2.54, leaving gaps of 0.02, so the upper boxes have
        // to fall into contact before they settle at 1.5 and 2.5.
        boxes.push_back(box("Box" + std::to_string(i), {0, 0.5f + 1.02f * i, 0}, {1, 1, 1}, 1.0f));
        boxes.back()->addComponent<EventLog>();
    }
    run(150);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(boxes[i]->node().position().y, 0.5f + i, 0.03f) << i;
        EXPECT_NEAR(boxes[i]->node().position().x, 0.0f, 0.01f) << i;
    }
    using Counts = std::map<std::string, int>;
    // Comparing whole maps also rules out contacts with anything else, such as Box2 touching the
    // ground. A count of 1 after 150 steps means that resting contact is not reported again.
    EXPECT_EQ(boxes[0]->getComponent<EventLog>()->contacts, (Counts{{"Ground", 1}, {"Box1", 1}}));
    EXPECT_EQ(boxes[1]->getComponent<EventLog>()->contacts, (Counts{{"Box0", 1}, {"Box2", 1}}));
    EXPECT_EQ(boxes[2]->getComponent<EventLog>()->contacts, (Counts{{"Box1", 1}}));
}

// Loose things set down on the lot (a row of cones, close enough to share
// one island) sleep well within a second of settling, and a knock wakes the
// one it hits.
TEST_F(PhysicsFixture, LooseBodiesSetDownSleepSoonAfterSettling) {
    ground();
    std::vector<Object*> row;
    for (int i = 0; i < 4; ++i)
        row.push_back(box("Cone" + std::to_string(i), {0.6f * i, 0.51f, 0}, {0.4f, 1, 0.4f}, 2.5f));
    run(50);
    for (Object* o : row)
        EXPECT_TRUE(o->getComponent<RigidBody>()->isSleeping()) << o->name();
    const glm::vec3 before = row[0]->node().position();
    run(100);
    // Compared exactly: a sleeping body must not creep at all in two seconds.
    EXPECT_EQ(row[0]->node().position(), before);
    row[0]->getComponent<RigidBody>()->addForce({0, 0, 20}, ForceMode::VelocityChange);
    run(1);
    EXPECT_FALSE(row[0]->getComponent<RigidBody>()->isSleeping());
}

TEST_F(PhysicsFixture, ContactBeginsAgainOnlyAfterSeparating) {
    ground();
    Object* ball = world().createObject("Ball");
    // With a radius of 0.5 the ball falls 1.5 units, so it lands at about √(2 · 9.81 · 1.5) ≈ 5.4
    // downwards, well past the -1 asked for below.
    ball->node().setPosition({0, 2, 0});
    ball->addComponent<SphereCollider>()->setRadius(0.5f);
    auto* log = ball->addComponent<EventLog>();
    ball->addComponent<RigidBody>();
    run(100);
    EXPECT_EQ(log->contacts["Ground"], 1);
    ASSERT_FALSE(log->last.empty());
    EXPECT_EQ(log->last[0].otherTag, "Untagged");
    EXPECT_GT(log->last[0].normal.y, 0.9f); // points from the ground to the ball
    EXPECT_LT(log->last[0].relativeVelocity.y, -1.0f);
    EXPECT_GT(log->last[0].impulse, 0.0f);
    // Thrown up, it leaves the ground and lands again.
    ball->getComponent<RigidBody>()->setVelocity({0, 5, 0});
    // At 5 units a second upwards the flight lasts about 2 · 5 / 9.81 ≈ 1 second, so two seconds
    // leave time to land and for a false third contact to show.
    run(100);
    EXPECT_EQ(log->contacts["Ground"], 2);
}

// A car: a body with a cabin on a child object and four wheels below it.
Object* makeCar(World& world, const glm::vec3& at) {
    Object* car = world.createObject("Car");
    car->setTag("PlayerCar");
    car->node().setPosition(at);
    car->addComponent<BoxCollider>()->setSize({1.8f, 0.5f, 4.0f});
    Object* cabin = world.createObject("Cabin", &car->node());
    cabin->node().setLocalPosition({0, 0.5f, -0.3f});
    cabin->addComponent<BoxCollider>()->setSize({1.6f, 0.5f, 2.0f});
    for (int i = 0; i < 4; ++i) {
        Object* w = world.createObject("Wheel" + std::to_string(i), &car->node());
        // Odd wheels are on the right and even ones on the left; the first two are in front. The
        // steering test relies on this order when it turns wheels 0 and 1.
        w->node().setLocalPosition({i % 2 ? 0.8f : -0.8f, -0.1f, i < 2 ? 1.3f : -1.3f});
        auto* wheel = w->addComponent<WheelCollider>();
        wheel->setRadius(0.35f);
        wheel->setSuspensionDistance(0.3f);
    }
    // The body comes last here, so it has to take in the colliders and wheels already present on
    // the car and its children.
    auto* body = car->addComponent<RigidBody>();
    body->setMass(1200.0f);
    return car;
}

// Stops driving at the first hit, as the game's cars do.
class CrashStop : public ComponentOf<CrashStop> {
public:
    // Goes by tag, so touching the ground changes nothing. Without the cut the motors would keep
    // driving the car at the wall for the rest of the run.
    void onContactBegin(const Collision& c) override {
        if (c.otherTag != "Wall")
            return;
        for (WheelCollider* w : object().getComponentsInChildren<WheelCollider>()) {
            w->motorTorque = 0.0f;
            w->brakeTorque = 3000.0f;
        }
    }
};

TEST_F(PhysicsFixture, CarDrivesIntoWallWithOneContact) {
    ground();
    // One unit thick, so the face towards the car is at z = 14.5.
    Object* wall = box("Wall", {0, 1, 15}, {10, 2, 1}, 0.0f);
    wall->setTag("Wall");
    auto* wallLog = wall->addComponent<EventLog>();
    Object* car = makeCar(world(), {0, 0.8f, 0});
    auto* log = car->addComponent<EventLog>();
    car->addComponent<CrashStop>();
    std::vector<WheelCollider*> wheels = car->getComponentsInChildren<WheelCollider>();
    ASSERT_EQ(wheels.size(), 4u);

    run(50);                            // settle on the suspension
    EXPECT_TRUE(log->contacts.empty()); // the wheels hold it off the ground
    for (WheelCollider* w : wheels) {
        EXPECT_TRUE(w->isGrounded());
        WheelHit hit;
        ASSERT_TRUE(w->getGroundHit(hit));
        EXPECT_EQ(hit.object, world().find("Ground"));
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
        // Each wheel carries about a quarter of the weight, 1200 · 9.81 / 4 = 2943, give or take a
        // fifth.
        EXPECT_NEAR(hit.force, 1200.0f * 9.81f / 4, 1200.0f * 9.81f / 4 * 0.2f);
        glm::vec3 p;
        glm::quat q;
        w->getWorldPose(p, q);
        // On flat ground the wheel's centre stands one radius above it.
        EXPECT_NEAR(p.y, 0.35f, 0.02f);
    }

    for (WheelCollider* w : wheels)
        w->motorTorque = 800.0f;
    const float startZ = car->node().position().z;
    run(50);
    EXPECT_GT(car->node().position().z, startZ + 1.0f);
    // Equal torque on all four wheels must not pull the car to one side.
    EXPECT_NEAR(car->node().position().x, 0.0f, 0.05f);
    EXPECT_GT(wheels[0]->rpm(), 10.0f);
    run(300);
    // Six more seconds cover the hit and the time after it. The whole-map comparison also shows
    // that the car's body did not touch the ground on the way.
    EXPECT_EQ(log->contacts, (std::map<std::string, int>{{"Wall", 1}}));
    EXPECT_EQ(wallLog->contacts, (std::map<std::string, int>{{"Car", 1}}));
    EXPECT_LT(car->node().position().z, 15.0f - 0.5f);
}

TEST_F(PhysicsFixture, WheelsReportSidewaysSlipAndSteerRight) {
    ground();
    Object* car = makeCar(world(), {0, 0.8f, 0});
    auto* body = car->getComponent<RigidBody>();
    std::vector<WheelCollider*> wheels = car->getComponentsInChildren<WheelCollider>();
    run(30);
    // The push is across the rolling direction, so the tyres can stop it only by grip. One step
    // later they must still report sliding, and a second later hardly any.
    body->setVelocity({6, 0, 0}); // shoved to the right
    run(1);
    WheelHit hit;
    ASSERT_TRUE(wheels[0]->getGroundHit(hit));
    EXPECT_GT(hit.sidewaysSlip, 0.14f);
    run(50);
    ASSERT_TRUE(wheels[0]->getGroundHit(hit));
    EXPECT_LT(std::fabs(hit.sidewaysSlip), 0.14f); // grip took it back

    for (int i = 0; i < 2; ++i)
        wheels[i]->steerAngle = 20.0f;
    for (WheelCollider* w : wheels)
        w->motorTorque = 600.0f;
    const glm::vec3 start = car->node().position();
    run(60);
    EXPECT_GT(car->node().position().x, start.x + 0.5f);
    EXPECT_GT(car->node().eulerAngles().y, 5.0f);
    // The upper bound shuts out a turn to the left that is read as, say, 350 degrees.
    EXPECT_LT(car->node().eulerAngles().y, 180.0f);
}

TEST_F(PhysicsFixture, KinematicArmMadeDynamicByHandlerFallsFree) {
    // The arm hangs kinematic under a post; the car's handler does what the
    // game does to a traffic barrier.
    ground();
    Object* post = world().createObject("Post");
    // The extra level matters: the handler moves the arm from its parent to its grandparent, here
    // from Holder to Post.
    Object* holder = world().createObject("Holder", &post->node());
    Object* arm = box("Arm", {0, 1.5f, 3}, {4, 0.2f, 0.2f}, 1.0f, &holder->node());
    arm->setTag("TraficBarier");
    arm->getComponent<RigidBody>()->setKinematic(true);

    // Changes the tag, the parent and the kind of body while contacts are being reported, so the
    // physics has to bear such changes in the middle of its own event calls.
    struct Breaker : ComponentOf<Breaker> {
        int hits = 0;
        void onContactBegin(const Collision& c) override {
            if (c.otherTag != "TraficBarier")
                return;
            ++hits;
            // Clearing the tag first makes any later contact with the fallen arm fail the test
            // above, which keeps the count at 1.
            c.other->setTag("Untagged");
            c.otherNode->setParent(c.otherNode->parent()->parent());
            c.other->getComponent<RigidBody>()->setKinematic(false);
        }
    };
    Object* mover = box("Mover", {0, 1.5f, 0}, {1, 1, 1}, 50.0f);
    mover->getComponent<RigidBody>()->setUseGravity(false);
    auto* breaker = mover->addComponent<Breaker>();
    // The mover's front is at z = 0.5 and the arm's near face at 2.9. At 3 units a second the gap
    // closes in 0.8 seconds, or 40 steps: after the first run of 25 and within the next 50.
    mover->addComponent<Pusher>()->velocity = {0, 0, 3};

    run(25);
    EXPECT_NEAR(arm->node().position().y, 1.5f, 1e-5f); // kinematic: stays
    run(50);
    EXPECT_EQ(breaker->hits, 1);
    EXPECT_EQ(arm->tag(), "Untagged");
    EXPECT_EQ(arm->parentObject(), post);
    EXPECT_LT(arm->node().position().y, 0.5f); // fell to the ground
}

TEST_F(PhysicsFixture, KinematicBodyStaysUntilMadeDynamic) {
    ground();
    Object* b = box("B", {0, 5, 0}, {1, 1, 1}, 2.0f);
    auto* body = b->getComponent<RigidBody>();
    body->setKinematic(true);
    run(50);
    // Compared exactly, since gravity must not touch a kinematic body at all.
    EXPECT_EQ(b->node().position().y, 5.0f);
    body->setKinematic(false);
    // The fall is about 1.23, which puts the box near 3.77. Adding gravity step by step overshoots
    // the formula by about 0.05, which the tolerance of 0.1 takes in.
    run(25);
    // Half a second of free fall: about g t² / 2.
    EXPECT_NEAR(b->node().position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f);
}

TEST_F(PhysicsFixture, PhysicsMovesReachTheirTargetWithinTheStep) {
    Object* kin = box("Kin", {0, 0, 0}, {1, 1, 1}, 1.0f);
    kin->getComponent<RigidBody>()->setKinematic(true);
    Object* dyn = box("Dyn", {10, 0, 0}, {1, 1, 1}, 1.0f);
    dyn->getComponent<RigidBody>()->setUseGravity(false);
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    kin->getComponent<RigidBody>()->movePosition({0, 0, 2});
    kin->getComponent<RigidBody>()->moveRotation(turned);
    dyn->getComponent<RigidBody>()->movePosition({10, 0, 3});
    run(1);
    EXPECT_NEAR(glm::distance(kin->node().position(), glm::vec3(0, 0, 2)), 0.0f, 1e-5f);
    // A quaternion and its negative are the same rotation, so the size of the dot product is
    // compared and not its sign.
    EXPECT_NEAR(std::fabs(glm::dot(kin->node().rotation(), turned)), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(dyn->node().position(), glm::vec3(10, 0, 3)), 0.0f, 1e-5f);
    // The kinematic sweep gave it the matching velocity.
    EXPECT_NEAR(kin->getComponent<RigidBody>()->velocity().z, 2.0f / Engine::kFixedStep, 1e-2f);
}

TEST_F(PhysicsFixture, VelocitySetEachStepMovesByVelocityTimesStep) {
    Object* b = box("B", {1, 2, 3}, {1, 1, 1}, 1.0f);
    b->getComponent<RigidBody>()->setUseGravity(false);
    const glm::vec3 v(3.0f, -1.0f, 7.5f);
    b->addComponent<Pusher>()->velocity = v;
    // The start is taken after one step, once the pusher is running, so the frame in which things
    // start up is not measured.
    run(1);
    const glm::vec3 start = b->node().position();
    for (int i = 1; i <= 20; ++i) {
        run(1);
        // Worked out from the start each time rather than added up, so a small error per step
        // would grow over the 20 steps and show.
        const glm::vec3 expected = start + v * (Engine::kFixedStep * i);
        EXPECT_NEAR(glm::distance(b->node().position(), expected), 0.0f, 1e-4f) << i;
    }
}

TEST_F(PhysicsFixture, TriggerZoneReportsOneEntryPerPassAndDoesNotPush) {
    Object* zone = world().createObject("Zone");
    zone->node().setPosition({0, 0, 5});
    auto* zoneBox = zone->addComponent<BoxCollider>();
    // The zone spans z = 4 to 6 and the runner reaches 0.5 each way, so they overlap while its
    // centre is between 3.5 and 6.5. At 5 units a second that is many steps, which must still
    // count as one entry.
    zoneBox->setSize({4, 4, 2});
    zoneBox->setTrigger(true);
    auto* zoneLog = zone->addComponent<EventLog>();

    Object* b = box("Runner", {0, 0, 0}, {1, 1, 1}, 1.0f);
    b->getComponent<RigidBody>()->setUseGravity(false);
    auto* log = b->addComponent<EventLog>();
    auto* push = b->addComponent<Pusher>();
    push->velocity = {0, 0, 5};
    run(100); // through the zone to z = 10
    EXPECT_EQ(log->entries["Zone"], 1);
    EXPECT_EQ(log->exits["Zone"], 1);
    EXPECT_EQ(zoneLog->entries["Runner"], 1);
    EXPECT_TRUE(log->contacts.empty());
    // Arriving at z = 10 after two seconds at speed 5 shows that the zone did not slow the runner.
    EXPECT_NEAR(b->node().position().z, 10.0f, 0.2f);
    push->velocity = {0, 0, -5};
    run(100); // and back
    EXPECT_EQ(log->entries["Zone"], 2);
    // Back at z = 0 the runner has left the zone a second time, and the zone hears of it as well
    // as the runner.
    EXPECT_EQ(zoneLog->exits["Runner"], 2);
}

TEST_F(PhysicsFixture, ChildTriggerReportsToItsBodyAndIgnoresIt) {
    Object* wall = box("Wall", {0, 0, 6}, {4, 2, 1}, 0.0f);
    Object* car = box("Car", {0, 0, 0}, {1, 1, 2}, 1.0f);
    car->getComponent<RigidBody>()->setUseGravity(false);
    Object* zone = world().createObject("NearMiss", &car->node());
    auto* trigger = zone->addComponent<BoxCollider>();
    // Centred on the car, the zone reaches 3 units ahead. After two seconds the car's centre is at
    // z = 4 and its nose at 5, short of the wall's face at 5.5, while the zone reaches 7: a near
    // miss without contact.
    trigger->setSize({3, 3, 6});
    trigger->setTrigger(true);
    auto* log = car->addComponent<EventLog>();
    auto* wallLog = wall->addComponent<EventLog>();
    car->addComponent<Pusher>()->velocity = {0, 0, 2};
    run(100);
    // The zone also overlaps the car's own box, yet Wall is the sole entry. Each side hears of the
    // object with the body, so the wall records "Car" and not "NearMiss".
    EXPECT_EQ(log->entries, (std::map<std::string, int>{{"Wall", 1}}));
    EXPECT_EQ(wallLog->entries, (std::map<std::string, int>{{"Car", 1}}));
    // The nearest point of the wall to the car, as the near-miss popup needs.
    const glm::vec3 p = wall->getComponent<BoxCollider>()->closestPoint(car->node().position());
    EXPECT_NEAR(p.z, 5.5f, 1e-4f);
}

TEST_F(PhysicsFixture, HandlersMayDestroyAndDeactivateObjects) {
    ground();
    // Destroys the other object of the contact while that contact is still being reported. The
    // ground is spared so that A keeps something to stand on.
    struct Destroyer : ComponentOf<Destroyer> {
        void onContactBegin(const Collision& c) override {
            if (c.other->name() != "Ground")
                world()->destroy(c.other);
        }
    };
    Object* a = box("A", {0, 0.5f, 0}, {1, 1, 1}, 1.0f);
    a->addComponent<Destroyer>();
    box("B", {0, 2, 0}, {1, 1, 1}, 1.0f);
    // One step first, so that A, B and the ground are in the physics world when they are counted.
    run(1);
    const int before = physics().objectCount();
    run(60);
    EXPECT_EQ(world().find("B"), nullptr);
    // One fewer than before: the destroyed box has left the physics world as well as the scene.
    EXPECT_EQ(physics().objectCount(), before - 1);
    EXPECT_NE(world().find("A"), nullptr);

    // Deactivated objects leave the world and come back.
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({0, 5, 0}, {0, -1, 0}, 10.0f, &hit));
    EXPECT_EQ(hit.object, a);
    // No step is run between these calls, so switching an object off or on must take effect for
    // the very next ray.
    a->setActive(false);
    ASSERT_TRUE(physics().raycast({0, 5, 0}, {0, -1, 0}, 10.0f, &hit));
    EXPECT_EQ(hit.object->name(), "Ground");
    a->setActive(true);
    ASSERT_TRUE(physics().raycast({0, 5, 0}, {0, -1, 0}, 10.0f, &hit));
    EXPECT_EQ(hit.object, a);
}

TEST_F(PhysicsFixture, RaycastsReportNearestColliderAndHonourLayersAndTriggers) {
    Object* near = box("Near", {0, 0, 5}, {2, 2, 2}, 0.0f);
    near->setLayer(3);
    Object* far = box("Far", {0, 0, 10}, {2, 2, 2}, 0.0f);
    Object* zone = box("Zone", {0, 0, 2}, {2, 2, 2}, 0.0f);
    zone->getComponent<BoxCollider>()->setTrigger(true);
    Object* car = makeCar(world(), {0, 0, 20});

    RaycastHit hit;
    // The direction has length 2, yet the distance comes out as 4, from the origin to the near
    // face of a box centred at 5. Directions are thus normalised and distances are in world units.
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 2}, 100.0f, &hit));
    EXPECT_EQ(hit.object, near);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // A collider without a RigidBody is reported with no body.
    EXPECT_EQ(hit.body, nullptr);

    // The mask has every bit but that of layer 3, so the ray passes through Near and reaches the
    // box behind it.
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, 100.0f, &hit, ~(1u << 3)));
    EXPECT_EQ(hit.object, far);
    // The last argument lets triggers count as hits. Without it the zone in front is passed over,
    // as in the casts above.
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, 100.0f, &hit, PhysicsWorld::kAllLayers, true));
    EXPECT_EQ(hit.object, zone);
    // Near begins at 4, out of reach of a ray of 3.5. The zone is within reach but is a trigger,
    // so nothing is hit.
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 1}, 3.5f, &hit));

    // A child collider of a body reports itself, and the body above it.
    ASSERT_TRUE(physics().raycast({0, 5, 19.7f}, {0, -1, 0}, 10.0f, &hit));
    EXPECT_EQ(hit.object->name(), "Cabin");
    EXPECT_EQ(hit.body, car->getComponent<RigidBody>());

    // Bad rays hit nothing.
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 0}, 100.0f, &hit));
    // A zero direction cannot be normalised, and a NaN would spread through the arithmetic; both
    // must give a plain miss, as must a negative length.
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, NAN}, 100.0f, &hit));
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 1}, -1.0f, &hit));
}

TEST_F(PhysicsFixture, LayerMatrixLetsBodiesPassThrough) {
    ground();
    // Set for the pair (0, 8) and asked for as (8, 0), since the order of the two layers must not
    // matter.
    physics().setLayerCollision(0, 8, false);
    EXPECT_FALSE(physics().layersCollide(8, 0));
    EXPECT_TRUE(physics().layersCollide(8, 8));
    Object* ghost = box("Ghost", {0, 2, 0}, {1, 1, 1}, 1.0f);
    ghost->setLayer(8);
    Object* solid = box("Solid", {3, 2, 0}, {1, 1, 1}, 1.0f);
    run(50);
    // A second of free fall from y = 2 passes well below the ground's top at 0, while the box on
    // layer 0 stops there.
    EXPECT_LT(ghost->node().position().y, -1.0f);
    EXPECT_NEAR(solid->node().position().y, 0.5f, 0.03f);
    // Back on a colliding layer it is stopped again.
    ghost->node().setPosition({0, 2, 0});
    // The ghost has been falling all this time; its speed is cleared so that it starts again from
    // rest.
    ghost->getComponent<RigidBody>()->setVelocity({0, 0, 0});
    // The change is made to a body already in the simulation, so its collision filter must follow
    // the new layer.
    ghost->setLayer(0);
    run(50);
    EXPECT_NEAR(ghost->node().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsFixture, ScaledNodesScaleTheirShapes) {
    Object* parent = world().createObject("Parent");
    parent->node().setLocalScale({2, 2, 2});
    // The world position 10 becomes a local 5 under a parent of scale 2, which matters when that
    // scale changes below.
    Object* b = box("B", {0, 0, 10}, {1, 1, 1}, 0.0f, &parent->node());
    b->node().setLocalScale({1, 1, 3});
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, 100.0f, &hit));
    // The scales multiply to 2 · 3 = 6 along z, so half the box is 3 and its face is at 7.
    EXPECT_NEAR(hit.point.z, 10.0f - 3.0f, 1e-3f);
    // With the parent back at scale 1 the centre moves to the local 5 and half the box is 1.5, so
    // the face is at 3.5. No step is run, so the ray itself must see the new scale.
    parent->node().setLocalScale({1, 1, 1});
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, 100.0f, &hit));
    EXPECT_NEAR(hit.point.z, 5.0f - 1.5f, 1e-3f);
}

TEST(ColliderGeometry, ClosestPointsOfEachShape) {
    Engine engine;
    engine.registerWorld(0, [](World&) {});
    engine.loadWorldNow(0);
    World& world = *engine.world();
    Object* o = world.createObject("Shape");
    o->node().setPosition({1, 2, 3});
    o->node().setEulerAngles({0, 90, 0}); // local +z faces world +x
    o->node().setLocalScale({2, 1, 1});

    // The turn puts the box's local z along world x, at half length 2, so it spans x from -1 to 3.
    // Its local x is doubled to a half width of 1 and lies along world z, from 2 to 4.
    auto* box = o->addComponent<BoxCollider>();
    box->setSize({1, 1, 4});
    // The offset lifts the centre to y = 3, and the largest scale, 2, makes the radius 1, so the
    // top is at y = 4.
    auto* sphere = o->addComponent<SphereCollider>();
    sphere->setRadius(0.5f);
    sphere->setCenter({0, 1, 0});
    // The radius takes the sideways scale and becomes 1, which puts the side at z = 2. The height
    // keeps the vertical scale of 1, so the top is 1.5 above the centre, at 3.5.
    auto* capsule = o->addComponent<CapsuleCollider>();
    capsule->setRadius(0.5f);
    capsule->setHeight(3.0f);
    auto* mesh = o->addComponent<MeshCollider>();
    // A pyramid on a square base, with its tip one unit above the node's origin.
    mesh->setPoints({{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {0, 1, 0}});

    struct Case {
        const char* name;
        const Collider* collider;
        glm::vec3 query;
        glm::vec3 expected;
    };
    // The query points are in world space. A point inside a shape is its own closest point, and
    // the two "inside" rows expect it back unchanged.
    const Case cases[] = {
        {"box along its long axis", box, {10, 2, 3}, {3, 2, 3}},
        {"box across its scaled axis", box, {1, 2, -5}, {1, 2, 2}},
        {"box, point inside", box, {1.5f, 2.2f, 3.5f}, {1.5f, 2.2f, 3.5f}},
        {"sphere scaled by the largest axis, offset centre", sphere, {1, 10, 3}, {1, 4, 3}},
        {"capsule side", capsule, {1, 2, 0}, {1, 2, 2}},
        {"capsule cap", capsule, {1, 10, 3}, {1, 3.5f, 3}},
        {"hull apex", mesh, {1, 10, 3}, {1, 3, 3}},
        {"hull, point inside", mesh, {1, 2.1f, 3}, {1, 2.1f, 3}},
    };
    for (const Case& c : cases) {
        const glm::vec3 p = c.collider->closestPoint(c.query);
        EXPECT_NEAR(glm::distance(p, c.expected), 0.0f, 1e-3f)
            << c.name << ": " << p.x << "," << p.y << "," << p.z;
    }
}

TEST_F(PhysicsFixture, BadInputFallsBackWithoutCrashing) {
    ground();
    Object* b = world().createObject("B");
    b->node().setPosition({0, 3, 0});
    b->addComponent<BoxCollider>()->setSize({NAN, -2, 0});
    b->addComponent<MeshCollider>(); // no points: inert
    auto* body = b->addComponent<RigidBody>();
    body->setMass(-5.0f);
    body->setVelocity({NAN, 0, 0});
    body->addForce({INFINITY, 0, 0});
    body->movePosition({NAN, 0, 0});
    Object* lonelyWheel = world().createObject("LonelyWheel");
    lonelyWheel->addComponent<WheelCollider>()->setRadius(-1.0f);
    Object* emptyHull = world().createObject("EmptyHull");
    emptyHull->addComponent<MeshCollider>()->setPoints({{NAN, 0, 0}});
    run(100);
    // The negative mass leaves a mass of 1.
    EXPECT_EQ(body->mass(), 1.0f);
    // One NaN let into the velocity or position would stay there through all later steps, so
    // finite coordinates after 100 steps show that the bad calls above had no such effect.
    const glm::vec3 p = b->node().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_NEAR(p.y, 0.5f, 0.05f); // a non-finite size falls back to the unit box
    // This wheel has no body above it to carry, so it stays idle and off the ground.
    EXPECT_FALSE(lonelyWheel->getComponent<WheelCollider>()->isGrounded());
}

// Boxes, a car and a wall, stepped for two seconds.
std::vector<glm::vec3> scenario() {
    Engine engine;
    engine.registerWorld(0, [](World& world) {
        Object* g = world.createObject("Ground");
        g->node().setPosition({0, -0.5f, 0});
        g->addComponent<BoxCollider>()->setSize({100, 1, 100});
        for (int i = 0; i < 12; ++i) {
            Object* b = world.createObject("Box");
            // Four layers of three. Neighbours are 0.6 apart but one unit wide, so they start out
            // overlapping and the solver has to push them apart: many contacts at once, where a
            // dependence on order would show.
            b->node().setPosition({(i % 3) * 0.6f - 0.6f, 0.5f + (i / 3) * 1.05f, 8.0f + (i % 2) * 0.1f});
            b->node().setEulerAngles({0, i * 7.0f, 0});
            b->addComponent<BoxCollider>();
            b->addComponent<RigidBody>();
        }
        Object* car = makeCar(world, {0, 0.8f, 0});
        for (WheelCollider* w : car->getComponentsInChildren<WheelCollider>())
            w->motorTorque = 900.0f;
    });
    engine.loadWorldNow(0);
    for (int i = 0; i < 100; ++i)
        engine.runFrame(Engine::kFixedStep);
    // Positions are copied out because the objects go when the local engine is destroyed at the
    // end of the function.
    std::vector<glm::vec3> out;
    for (Object* o : engine.world()->activeObjects())
        out.push_back(o->node().position());
    return out;
}

// Compared without tolerance: anything that differs between two runs in one process, such as an
// order that follows memory addresses, would soon drive the piled boxes apart.
TEST(PhysicsDeterminism, IdenticalRunsGiveIdenticalPositions) {
    const std::vector<glm::vec3> a = scenario();
    const std::vector<glm::vec3> b = scenario();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i], b[i]) << i;
}

TEST_F(PhysicsFixture, WorldLoadDiscardsThePhysicsWorld) {
    ground();
    makeCar(world(), {0, 0.8f, 0});
    run(10);
    engine.loadWorldNow(1);
    // Asked before physics() is called again, because that call hands out a physics world for the
    // new level.
    EXPECT_EQ(world().findSystem<PhysicsWorld>(), nullptr);
    EXPECT_FALSE(physics().raycast({0, 5, 0}, {0, -1, 0}, 10.0f));
    run(5);
}

// A level built and thrown away within one frame never stepped its bodies.
TEST_F(PhysicsFixture, BodiesThatNeverSteppedLeaveCleanly) {
    ground();
    Object* deactivated = box("Deactivated", {0, 2, 0}, {1, 1, 1}, 1.0f);
    box("Discarded", {3, 2, 0}, {1, 1, 1}, 1.0f);
    makeCar(world(), {-4, 0.8f, 0});
    // Covers three ways to leave without a step: a body switched off first, one still active, and
    // a car with child colliders and wheels.
    deactivated->setActive(false);
    engine.loadWorldNow(1);
    run(2);
    EXPECT_FALSE(physics().raycast({0, 5, 0}, {0, -1, 0}, 10.0f));
}

// A ragdoll's limb: a box hung by a joint from a fixed point swings and
// falls no further than the joint lets it, and the joint holds only while one
// of its bodies is dynamic.
TEST_F(PhysicsFixture, JointHoldsALimbToItsBodyOnceEitherIsDynamic) {
    ground();
    Object* shoulder = box("Shoulder", {0, 3, 0}, {0.4f, 0.4f, 0.4f}, 1.0f);
    shoulder->getComponent<RigidBody>()->setKinematic(true);
    // The arm is 0.8 long and centred at 2.4, so its anchor at local 0.4 is at (0.2, 2.8, 0), the
    // lower edge of the shoulder's box.
    Object* arm = box("Arm", {0.2f, 2.4f, 0}, {0.2f, 0.8f, 0.2f}, 1.0f);
    RigidBody* armBody = arm->getComponent<RigidBody>();
    armBody->setKinematic(true);
    Joint* joint = arm->addComponent<Joint>();
    joint->connectedBody = shoulder->getComponent<RigidBody>();
    joint->anchor = {0, 0.4f, 0};
    joint->swingLimit = 60.0f;
    run(5);
    EXPECT_FALSE(joint->isConnected()); // both kinematic: nothing to hold
    armBody->setKinematic(false);
    // The sideways kick sets the arm swinging, so the joint is tested in motion and not just under
    // weight.
    armBody->setVelocity({3, 0, 0});
    run(150);
    EXPECT_TRUE(joint->isConnected());
    // The anchor stays where the shoulder holds it; unheld, the arm would lie on the ground.
    const glm::vec3 anchor = arm->node().transformPoint(joint->anchor);
    EXPECT_NEAR(glm::distance(anchor, glm::vec3(0.2f, 2.8f, 0)), 0.0f, 0.05f);
    // An arm that had come loose would rest with its centre at 0.4 or lower.
    EXPECT_GT(arm->node().position().y, 2.0f);
    // The limb swings within its cone: never above the shoulder.
    EXPECT_LT(arm->node().position().y, 2.8f);

    // Without the joint it falls to the ground.
    joint->setEnabled(false);
    // Checked with no step in between: switching the joint off lets go at once.
    EXPECT_FALSE(joint->isConnected());
    run(100);
    EXPECT_LT(arm->node().position().y, 0.6f);
}

TEST_F(PhysicsFixture, JointsBetweenRebuiltAndDestroyedBodiesLetGoCleanly) {
    ground();
    Object* torso = box("Torso", {0, 1, 0}, {0.5f, 0.8f, 0.3f}, 5.0f);
    std::vector<Joint*> joints;
    for (int i = 0; i < 3; ++i) {
        Object* part =
            box("Part" + std::to_string(i), {0.5f * (i - 1), 0.3f, 0.4f}, {0.2f, 0.5f, 0.2f}, 1.0f);
        Joint* j = part->addComponent<Joint>();
        j->connectedBody = torso->getComponent<RigidBody>();
        j->anchor = {0, 0.25f, 0};
        // A swing limit of 0 means no limit here, not a locked joint.
        j->swingLimit = i == 2 ? 0.0f : 30.0f; // the last a free ball joint
        joints.push_back(j);
    }
    run(3);
    for (Joint* j : joints)
        EXPECT_TRUE(j->isConnected());
    // A new collider rebuilds the torso: its joints are made again.
    Object* head = box("Head", {0, 1.6f, 0}, {0.3f, 0.3f, 0.3f}, 0.0f, &torso->node());
    run(2);
    EXPECT_TRUE(joints[0]->isConnected());
    world().destroy(head);
    // Takes away a part together with the joint on it, so joints[1] must not be used from here on.
    world().destroy(&joints[1]->object());
    run(2);
    EXPECT_TRUE(joints[0]->isConnected());
    // The two remaining joints outlive the body they point to, and have to let go of it instead of
    // holding on to a body that is gone.
    world().destroy(torso);
    run(2);
    EXPECT_FALSE(joints[0]->isConnected());
    EXPECT_FALSE(joints[2]->isConnected());
    engine.loadWorldNow(1);
    run(1);
}

} // namespace

namespace {

// One way to wake the sleeping car, paired with the effect it should have, so that a car that
// wakes but ignores the cause still fails.
struct WakeCase {
    const char* name;
    // Does what should wake the sleeping car; the car stands at the origin.
    std::function<void(PhysicsFixture&, Object& car)> wake;
    // What the car has done a second after it.
    std::function<void(Object& car, const glm::vec3& restedAt)> check;
};

} // namespace

TEST_F(PhysicsFixture, StillCarSleepsWheelsAndAllUntilSomethingWakesIt) {
    const std::vector<WakeCase> cases = {
        {"a push",
         [](PhysicsFixture&, Object& car) {
             car.getComponent<RigidBody>()->setVelocity({0, 0, 4});
         },
         [](Object& car, const glm::vec3& at) { EXPECT_GT(car.node().position().z, at.z + 2.0f); }},
        {"motor torque",
         [](PhysicsFixture&, Object& car) {
             // The torque is a plain field, so writing it calls nothing; the sleeping car has to
             // notice the new value by itself.
             for (WheelCollider* w : car.getComponentsInChildren<WheelCollider>())
                 w->motorTorque = 800.0f;
         },
         [](Object& car, const glm::vec3& at) {
             EXPECT_GT(car.node().position().z, at.z + 0.5f);
             EXPECT_GT(car.getComponentsInChildren<WheelCollider>()[0]->rpm(), 10.0f);
         }},
        {"a box dropped on the roof",
         [](PhysicsFixture& f, Object&) {
             f.box("Crate", {0, 3.0f, 0.5f}, {1, 1, 1}, 300.0f);
         },
         [](Object& car, const glm::vec3& at) {
             // The weight presses the springs down.
             EXPECT_LT(car.node().position().y, at.y - 0.01f);
         }},
        {"a kinematic wall sweeping into it",
         [](PhysicsFixture& f, Object& car) {
             // The sweeper's face starts 2 units left of the car's centre and the car's side is at
             // 0.9. At 3 units a second the gap of 1.1 closes in about 18 steps, which leaves over
             // half a second for pushing.
             Object* wall =
                 f.box("Sweeper", car.node().position() + glm::vec3(-2.5f, 0.3f, 0), {1, 1.5f, 6}, 1.0f);
             wall->getComponent<RigidBody>()->setKinematic(true);
             struct Sweep : ComponentOf<Sweep> {
                 void physicsStep(float dt) override {
                     RigidBody* b = object().getComponent<RigidBody>();
                     // The next target is set from the current position at every step, so the
                     // kinematic wall moves steadily instead of jumping.
                     b->movePosition(node().position() + glm::vec3(3.0f * dt, 0, 0));
                 }
             };
             wall->addComponent<Sweep>();
         },
         [](Object& car, const glm::vec3& at) { EXPECT_GT(car.node().position().x, at.x + 0.5f); }},
        {"its node moved",
         [](PhysicsFixture&, Object& car) {
             // Placed above its resting height, so that the car also has to fall, which it could
             // not do asleep.
             car.node().setPosition({5, 1.0f, 0});
         },
         [](Object& car, const glm::vec3&) {
             // It fell onto its wheels at the new place.
             EXPECT_NEAR(car.node().position().x, 5.0f, 0.05f);
             EXPECT_LT(car.node().position().y, 0.9f);
         }},
    };
    for (const WakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading world 1 anew drops the car, ground and helpers of the case before, so every case
        // starts from the same empty scene.
        engine.loadWorldNow(1);
        ground();
        Object* car = makeCar(world(), {0, 0.8f, 0});
        auto* body = car->getComponent<RigidBody>();
        // Sleeping has to be asked for: a car whose threshold is left alone stays awake.
        body->setSleepThreshold(0.01f);
        run(60); // settles on its springs, then stands still for half a second
        ASSERT_TRUE(body->isSleeping());
        const glm::vec3 restedAt = car->node().position();
        run(100);
        // Asleep, it stands exactly where it fell asleep, on grounded wheels
        // that do not turn.
        EXPECT_EQ(car->node().position(), restedAt);
        for (WheelCollider* w : car->getComponentsInChildren<WheelCollider>()) {
            EXPECT_TRUE(w->isGrounded());
            EXPECT_EQ(w->rpm(), 0.0f);
        }
        c.wake(*this, *car);
        // Awake steps are counted along the way, because the car may already be asleep again by
        // the end of the second.
        int awake = 0;
        for (int step = 0; step < 50; ++step) {
            run(1);
            awake += body->isSleeping() ? 0 : 1;
        }
        EXPECT_GT(awake, 0);
        c.check(*car, restedAt);
    }
}

TEST_F(PhysicsFixture, CarsOnlySleepWhenAllowedAndAfterStandingStill) {
    ground();
    Object* plain = makeCar(world(), {-5, 0.8f, 0});
    Object* rolling = makeCar(world(), {5, 0.8f, 0});
    rolling->getComponent<RigidBody>()->setSleepThreshold(0.01f);
    // Drag slows the free-rolling car until it stands, which it must do before it can fall asleep.
    rolling->getComponent<RigidBody>()->setDrag(0.5f);
    run(30);
    rolling->getComponent<RigidBody>()->setVelocity({0, 0, 3});
    run(20);
    // Still rolling out: awake. A car without a threshold never sleeps.
    EXPECT_FALSE(rolling->getComponent<RigidBody>()->isSleeping());
    // Twenty seconds are enough for the rolling car to stop and sleep, while the plain one,
    // standing still all along, must not.
    run(1000);
    EXPECT_FALSE(plain->getComponent<RigidBody>()->isSleeping());
    EXPECT_TRUE(rolling->getComponent<RigidBody>()->isSleeping());

    // Told to sleep, a moving car stops dead; woken, it drives on and falls
    // asleep again only once it stands.
    Object* driven = makeCar(world(), {0, 0.8f, 10});
    run(30);
    driven->getComponent<RigidBody>()->setVelocity({0, 0, 5});
    run(5);
    // Put to sleep at speed, the car must stay where it is; the place is noted one step later and
    // compared exactly after another second.
    driven->getComponent<RigidBody>()->sleep();
    run(1);
    const glm::vec3 stopped = driven->node().position();
    run(50);
    EXPECT_TRUE(driven->getComponent<RigidBody>()->isSleeping());
    EXPECT_EQ(driven->node().position(), stopped);
    driven->getComponent<RigidBody>()->wakeUp();
    // The speed is set again after waking, since the car had come to a dead stop.
    driven->getComponent<RigidBody>()->setVelocity({0, 0, 5});
    run(500);
    EXPECT_FALSE(driven->getComponent<RigidBody>()->isSleeping());
    EXPECT_GT(driven->node().position().z, stopped.z + 5.0f);
}

// Parked side by side, two cars share one island; each falls asleep in its
// own time and neither keeps waking the other.
TEST_F(PhysicsFixture, NeighbouringCarsFallAsleepInTurnAndStayAsleep) {
    ground();
    Object* first = makeCar(world(), {0, 0.8f, 0});
    // The cars are 1.8 wide, so a distance of 1.81 leaves a gap of 0.01 between them.
    Object* second = makeCar(world(), {1.81f, 0.8f, 0});
    first->getComponent<RigidBody>()->setSleepThreshold(0.01f);
    run(40);
    // The second car gets its threshold 40 steps after the first, so the two fall asleep at
    // different times.
    second->getComponent<RigidBody>()->setSleepThreshold(0.01f);
    run(100);
    // Adds up both cars, so a single waking of either one within the 100 steps fails the test.
    int awakeSteps = 0;
    for (int step = 0; step < 100; ++step) {
        run(1);
        for (Object* car : {first, second})
            awakeSteps += car->getComponent<RigidBody>()->isSleeping() ? 0 : 1;
    }
    EXPECT_EQ(awakeSteps, 0);
    EXPECT_NEAR(second->node().position().x - first->node().position().x, 1.81f, 0.01f);
}

namespace {

struct GroundCase {
    const char* name;
    // Makes the ground; a box's top face is its local +y, at half its size.
    std::function<Object*(PhysicsFixture&)> make;
    // True where the wheel's own slab test should answer, so that the exact top face is expected.
    // False compares with the world's ray instead, which includes the box that the rays start in.
    bool box = true;
};

} // namespace

// The wheels meet boxes with an exact slab test of their own, and every other
// shape (or a box the ray starts in) through Bullet's ray test: on a box a
// wheel stands on its top face right below it, and within Bullet's own
// tolerance of what the world's ray test (an iterative cast) finds.
TEST_F(PhysicsFixture, WheelsFindTheGroundBelowThem) {
    const std::vector<GroundCase> cases = {
        {"flat box", [](PhysicsFixture& f) { return f.ground(); }},
        {"box tilted forward",
         [](PhysicsFixture& f) {
             Object* g = f.ground();
             g->node().setEulerAngles({10.0f, 0.0f, 0.0f});
             return g;
         }},
        {"box turned and tilted sideways",
         [](PhysicsFixture& f) {
             Object* g = f.ground();
             g->node().setEulerAngles({0.0f, 35.0f, 8.0f});
             return g;
         }},
        {"unit box on a scaled node",
         [](PhysicsFixture& f) {
             // Half of 1 · 0.5 is 0.25, so with its centre at -0.25 the top is again at y = 0.
             Object* g = f.box("Ground", {0, -0.25f, 0}, {1, 1, 1}, 0.0f);
             g->node().setLocalScale({30.0f, 0.5f, 30.0f});
             return g;
         }},
        {"box whose top the wheels start in",
         [](PhysicsFixture& f) {
             // The top is at 0.6 while the wheels hang at 0.5 - 0.1 = 0.4, so their rays begin
             // inside the block.
             return f.box("Block", {0, 0.1f, 0}, {10, 1, 10}, 0.0f);
         },
         false},
        {"sphere",
         [](PhysicsFixture& f) {
             Object* s = f.world().createObject("Hill");
             s->node().setPosition({0, -20.0f, 0});
             // The top of the sphere is at y = 0. Under the wheels, which stand off to the sides,
             // the surface is a little lower and slanted, but still within reach.
             s->addComponent<SphereCollider>()->setRadius(20.0f);
             return s;
         },
         false},
        {"nothing below", [](PhysicsFixture&) { return static_cast<Object*>(nullptr); }, false},
    };
    constexpr int kCarLayer = 5;
    for (const GroundCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine.loadWorldNow(1);
        Object* ground = c.make(*this);
        Object* car = makeCar(world(), {0.3f, 0.5f, -0.2f});
        // The wheels are 0.8 out from the middle and the car's box reaches 0.9, so the comparison
        // ray starts inside the car itself. A layer of its own lets the mask leave the car out.
        car->setLayer(kCarLayer);
        // Held kinematic, the car hangs at the height given instead of settling, so the wheels'
        // starting points are known.
        car->getComponent<RigidBody>()->setKinematic(true);
        run(2);
        for (WheelCollider* w : car->getComponentsInChildren<WheelCollider>()) {
            SCOPED_TRACE(w->object().name());
            const glm::vec3 hardPoint = w->node().transformPoint(w->center());
            RaycastHit ray;
            // The ray covers the same reach as the wheel, 0.3 of suspension plus 0.35 of radius.
            // From y = 0.4 it gets down to -0.25.
            const bool rayHits = physics().raycast(
                hardPoint, {0, -1, 0}, w->suspensionDistance() + w->radius(), &ray, ~(1u << kCarLayer));
            WheelHit hit;
            // Wheel and ray must agree on a miss as well as on a hit; with nothing below, the
            // remaining checks have no hit to look at and are skipped.
            ASSERT_EQ(w->getGroundHit(hit), rayHits);
            ASSERT_EQ(w->isGrounded(), rayHits);
            if (!rayHits)
                continue;
            EXPECT_EQ(hit.object, ground);
            EXPECT_EQ(ray.object, ground);
            if (!c.box) {
                EXPECT_LT(glm::distance(hit.point, ray.point), 1e-4f);
                EXPECT_LT(glm::distance(hit.normal, ray.normal), 1e-4f);
                continue;
            }
            // The car stands level, so the contact has to be straight below the wheel even when
            // the ground is tilted.
            EXPECT_NEAR(hit.point.x, hardPoint.x, 1e-5f);
            EXPECT_NEAR(hit.point.z, hardPoint.z, 1e-5f);
            // In the ground's own space any tilt and scale drop out, and the top face is at half
            // the collider's size: 0.5 for the scaled unit box as well.
            const glm::vec3 local = ground->node().inverseTransformPoint(hit.point);
            EXPECT_NEAR(local.y, 0.5f * ground->getComponent<BoxCollider>()->size().y, 1e-5f);
            EXPECT_LT(glm::distance(hit.normal, ground->node().rotation() * glm::vec3(0, 1, 0)), 1e-5f);
            EXPECT_LT(glm::distance(hit.point, ray.point), 2e-3f);
        }
    }
}
