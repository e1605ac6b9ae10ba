#pragma once
// PhysicsWorld: the Bullet world of one game world, reached through
// world.system<PhysicsWorld>() and discarded with it. Each fixed step it
//   1. brings changed components and moved nodes into Bullet,
//   2. steps Bullet once by exactly the engine's step (so runs repeat),
//   3. writes dynamic bodies and wheels back to their nodes and components,
//   4. delivers contact and trigger events to the components of the objects
//      that own the bodies.
// Joints tie bodies together from the step in which both are simulated.
// Event handlers may change tags, re-parent, enable, disable or destroy
// objects and switch bodies between kinematic and dynamic: those changes
// reach Bullet before the next step, and events of objects destroyed or
// deactivated meanwhile are dropped.

#include "platform/core/World.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

namespace tv {

class Collider;
class Joint;
class RigidBody;
class WheelCollider;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    // The collider's object, and the body it moves with (if any).
    Object* object = nullptr;
    RigidBody* body = nullptr;
};

class PhysicsWorld : public WorldSystem {
public:
    static constexpr int kLayerCount = 32;
    static constexpr std::uint32_t kAllLayers = 0xffffffffu;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // (0, -9.81, 0) unless set.
    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& gravity);

    // The layer collision matrix (object layers 0..31, all pairs collide at
    // first). Out-of-range layers are ignored.
    void setLayerCollision(int layerA, int layerB, bool collide);
    bool layersCollide(int layerA, int layerB) const;
    // The layers a body or collider of that layer collides with.
    std::uint32_t layerMask(int layer) const;

    // The nearest collider along a ray within maxDistance, only on layers in
    // layerMask; triggers only when asked for. A zero or non-finite
    // direction hits nothing.
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 RaycastHit* hit = nullptr, std::uint32_t layerMask = kAllLayers, bool hitTriggers = false);

    // Collision objects Bullet currently simulates (bodies, static colliders
    // and trigger zones).
    int objectCount() const;

    void physicsStep(float dt) override;

private:
    friend class Collider;
    friend class Joint;
    friend class RigidBody;
    friend class WheelCollider;
    struct Impl;

    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void colliderChanged(Collider& collider);
    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);
    void bodyChanged(RigidBody& body, bool shape);
    void sleepBody(RigidBody& body);
    void addWheel(WheelCollider& wheel);
    void removeWheel(WheelCollider& wheel);
    void wheelChanged(WheelCollider& wheel);
    void addJoint(Joint& joint);
    void removeJoint(Joint& joint);
    bool jointConnected(const Joint& joint) const;

    std::unique_ptr<Impl> impl_;
};

} // namespace tv
