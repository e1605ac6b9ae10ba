// Per-step cost of the physics layer against a bare Bullet world holding the
// same bodies: 280 boxes in stacks and 20 four-wheel cars driving into them.

#include "platform/core/Engine.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wdeprecated-copy"
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>
#pragma GCC diagnostic pop

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kStacks = 20;
constexpr int kStackHeight = 14; // 280 boxes
constexpr int kCars = 20;
constexpr int kSteps = 400;
constexpr float kCarMass = 1200.0f;
constexpr float kMotorTorque = 800.0f;
constexpr float kWheelRadius = 0.35f;
constexpr float kTravel = 0.3f;
constexpr float kSpring = 35000.0f;
constexpr float kDamper = 4500.0f;

// Unit cubes resting exactly on one another: level 0 is centred at 0.5, with its underside on the
// ground. Stack 3, level 2 gives (-28, 2.5, 12).
glm::vec3 boxAt(int stack, int level) {
    return {stack * 4.0f - 40.0f, 0.5f + level * 1.0f, 12.0f};
}
// Uses the same x as the stack of that index, 12 units short of it in z, so a car driving straight
// ahead meets its own stack. The height puts the wheel mounts at 0.7, just above the 0.65 that
// travel and radius span together.
glm::vec3 carAt(int car) {
    return {car * 4.0f - 40.0f, 0.8f, 0.0f};
}
const glm::vec3 kBodySize{1.8f, 0.5f, 4.0f};
const glm::vec3 kCabinSize{1.6f, 0.5f, 2.0f};
// Half of each height is 0.25, so a cabin centred 0.5 above the body rests on its top face without
// a gap.
const glm::vec3 kCabinAt{0.0f, 0.5f, -0.3f};
// Even indices are at negative x and odd ones at positive x; 0 and 1 are in front, 2 and 3 behind.
// Wheel 2 is at (-0.8, -0.1, -1.3).
glm::vec3 wheelAt(int i) {
    return {i % 2 ? 0.8f : -0.8f, -0.1f, i < 2 ? 1.3f : -1.3f};
}

void buildWorld(tv::World& world) {
    using namespace tv;
    Object* ground = world.createObject("Ground");
    // The slab is 1 thick, so lowering it by half puts its top at y = 0, the level boxAt counts
    // from.
    ground->node().setPosition({0, -0.5f, 0});
    ground->addComponent<BoxCollider>()->setSize({200, 1, 200});
    for (int s = 0; s < kStacks; ++s)
        for (int l = 0; l < kStackHeight; ++l) {
            Object* b = world.createObject("Box");
            b->node().setPosition(boxAt(s, l));
            b->addComponent<BoxCollider>();
            b->addComponent<RigidBody>();
        }
    for (int c = 0; c < kCars; ++c) {
        Object* car = world.createObject("Car");
        car->node().setPosition(carAt(c));
        car->addComponent<BoxCollider>()->setSize(kBodySize);
        Object* cabin = world.createObject("Cabin", &car->node());
        cabin->node().setLocalPosition(kCabinAt);
        cabin->addComponent<BoxCollider>()->setSize(kCabinSize);
        for (int i = 0; i < 4; ++i) {
            Object* w = world.createObject("Wheel", &car->node());
            w->node().setLocalPosition(wheelAt(i));
            auto* wheel = w->addComponent<WheelCollider>();
            wheel->setRadius(kWheelRadius);
            wheel->setSuspensionDistance(kTravel);
            wheel->motorTorque = kMotorTorque;
        }
        car->addComponent<RigidBody>()->setMass(kCarMass);
    }
}

void BM_StepWorld(benchmark::State& state) {
    tv::Engine engine;
    engine.registerWorld(0, buildWorld);
    engine.loadWorldNow(0);
    for (auto _ : state)
        engine.runFrame(tv::Engine::kFixedStep);
    // 20 * 14 + 20 = 300 moving bodies; the ground is left out, here and in the bare world's
    // counter.
    state.counters["bodies"] = kStacks * kStackHeight + kCars;
}
BENCHMARK(BM_StepWorld)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

btVector3 bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

// The same scene built and stepped with Bullet alone.
struct BareWorld {
    // The world keeps pointers to the four objects above it, so they must be declared first and
    // destroyed last.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet does not own what it is given, so these lists do. Their order matters: vehicles go
    // before the casters and bodies they use, and bodies before their shapes.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btVehicleRaycaster>> casters;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;

    // Takes the shape by plain pointer and leaves its ownership with the caller, who must keep it
    // in shapes. The returned body belongs to bodies.
    btRigidBody* add(btCollisionShape* shape, float mass, const glm::vec3& at) {
        btVector3 inertia(0, 0, 0);
        // Bullet treats a mass of 0 as a static body, which keeps zero inertia; the ground is
        // added this way.
        if (mass > 0)
            shape->calculateLocalInertia(mass, inertia);
        auto body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
        // There is no motion state to supply a pose, so it is set here, before the body enters the
        // world and its broadphase bounds are computed from it.
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(at)));
        world.addRigidBody(body.get());
        bodies.push_back(std::move(body));
        return bodies.back().get();
    }

    BareWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // btBoxShape takes half extents, so this is the same 200 x 1 x 200 slab as in buildWorld.
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(100, 0.5f, 100)));
        add(shapes.back().get(), 0, {0, -0.5f, 0});
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
        // One cube serves all 280 boxes. The pointer stays good as the vector grows, since only
        // the owning pointers move.
        btCollisionShape* cube = shapes.back().get();
        for (int s = 0; s < kStacks; ++s)
            for (int l = 0; l < kStackHeight; ++l)
                add(cube, 1.0f, boxAt(s, l));
        shapes.push_back(std::make_unique<btBoxShape>(bt(kBodySize * 0.5f)));
        btCollisionShape* body = shapes.back().get();
        shapes.push_back(std::make_unique<btBoxShape>(bt(kCabinSize * 0.5f)));
        btCollisionShape* cabin = shapes.back().get();
        for (int c = 0; c < kCars; ++c) {
            auto compound = std::make_unique<btCompoundShape>(false);
            compound->addChildShape(btTransform::getIdentity(), body);
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), bt(kCabinAt)), cabin);
            btRigidBody* chassis = add(compound.get(), kCarMass, carAt(c));
            shapes.push_back(std::move(compound));
            // A sleeping chassis would ignore its wheels' forces, so it is kept awake.
            chassis->setActivationState(DISABLE_DEACTIVATION);
            casters.push_back(std::make_unique<btDefaultVehicleRaycaster>(&world));
            btRaycastVehicle::btVehicleTuning tuning;
            // Bullet multiplies the suspension force by the chassis mass, so spring and damper are
            // divided by it first: 35000 / 1200 is about 29.2 and 4500 / 1200 is 3.75.
            tuning.m_suspensionStiffness = kSpring / kCarMass;
            tuning.m_suspensionCompression = kDamper / kCarMass;
            tuning.m_suspensionDamping = kDamper / kCarMass;
            tuning.m_maxSuspensionTravelCm = kTravel * 100;
            tuning.m_frictionSlip = 1.0f;
            // Caps one wheel's suspension force at four times the car's weight, 47,088.
            tuning.m_maxSuspensionForce = 4 * kCarMass * 9.81f;
            auto vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, casters.back().get());
            // Right, up and forward are axes x, y and z, matching the layout of wheelAt.
            vehicle->setCoordinateSystem(0, 1, 2);
            for (int i = 0; i < 4; ++i)
                vehicle->addWheel(bt(wheelAt(i)), btVector3(0, -1, 0), btVector3(-1, 0, 0), kTravel,
                                  kWheelRadius, tuning, false);
            world.addAction(vehicle.get());
            vehicles.push_back(std::move(vehicle));
        }
    }

    // Bodies and vehicles are destroyed before the world because they are declared after it.
    // Taking them out first keeps the world's own destructor from reaching freed objects.
    ~BareWorld() {
        for (auto& v : vehicles)
            world.removeAction(v.get());
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
    }

    void step() {
        // Bullet wants a force at the tyre, not a torque: 800 / 0.35 is about 2,286 on each wheel.
        for (auto& v : vehicles)
            for (int i = 0; i < 4; ++i)
                v->applyEngineForce(kMotorTorque / kWheelRadius, i);
        // With 0 as the substep limit Bullet makes one step of exactly the given length, with no
        // accumulated remainder or interpolation.
        world.stepSimulation(tv::Engine::kFixedStep, 0);
    }
};

void BM_StepBareBullet(benchmark::State& state) {
    BareWorld bare;
    for (auto _ : state) {
        bare.step();
        benchmark::DoNotOptimize(bare.bodies.back()->getWorldTransform());
    }
    state.counters["bodies"] = kStacks * kStackHeight + kCars;
}
BENCHMARK(BM_StepBareBullet)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

} // namespace
