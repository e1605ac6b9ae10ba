#pragma once
// Internal to the physics folder: Bullet's headers, conversions and the
// record kept for each collision object. Included by .cpp files only.

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wdeprecated-copy"
// GCC's own warnings; clang (the fuzz build) knows neither.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wclass-memaccess"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>
#pragma GCC diagnostic pop

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace tv {

class Object;
class Collider;
class RigidBody;
class WheelCollider;

namespace physics_detail {

inline btVector3 toBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat toGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform toBt(const glm::vec3& p, const glm::quat& q) {
    return btTransform(toBt(q), toBt(p));
}

inline bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline glm::vec3 finiteOr(const glm::vec3& v, const glm::vec3& fallback) {
    return finite(v) ? v : fallback;
}
inline float finiteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

enum class EntryKind { Body, Static, Trigger };

// One Bullet collision object: a body with all its solid colliders, a single
// static collider, or a single trigger zone.
struct Entry {
    std::uint32_t id = 0;
    EntryKind kind = EntryKind::Static;
    Object* owner = nullptr;       // whose node places it
    Object* eventObject = nullptr; // who hears its contacts
    std::uint32_t bodyId = 0;      // the body it belongs to, 0 for none
    RigidBody* body = nullptr;
    std::vector<Collider*> colliders;
    std::vector<Collider*> shapeColliders; // in compound child order
    std::vector<WheelCollider*> wheels;

    std::unique_ptr<btCollisionObject> object;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCollisionShape> container;     // compound or empty shape
    btTransform offset = btTransform::getIdentity(); // node frame → object frame
    std::unique_ptr<btVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    // What the dynamics world runs each step in place of the vehicle: the
    // vehicle's own update, skipped while its chassis sleeps.
    std::unique_ptr<btActionInterface> vehicleAction;

    glm::mat4 syncedPose{0.0f};
    glm::vec3 syncedScale{1.0f};
    int syncedLayer = -1;
    bool inWorld = false;
    bool vehicleInWorld = false;
    bool dead = false;
    bool shapeDirty = true;
    bool propsDirty = true;
    bool vehicleDirty = false;
    bool resting = false; // put to sleep by RigidBody::sleep, not yet woken
    bool moved = false;   // the last step moved the node through a physics move
    btVector3 velocityBefore{0.0f, 0.0f, 0.0f};
    btTransform poseBefore = btTransform::getIdentity();
    int stillSteps = 0; // steps in a row the body stood still enough to sleep

    // Null until the first step has built the Bullet object.
    btRigidBody* rigid() const { return object ? btRigidBody::upcast(object.get()) : nullptr; }
    bool simulated() const { return inWorld && object; }
};

} // namespace physics_detail
} // namespace tv
