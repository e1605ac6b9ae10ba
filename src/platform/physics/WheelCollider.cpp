/*
 * Holds a wheel's settings and hands out the results of its simulation. Setters replace bad
 * values, store them and report the change once the wheel is registered. Ground contact and pose
 * are only read here, except that disabling drops the pose.
 */
#include "platform/physics/WheelCollider.h"

#include "platform/core/Object.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace tv {

using namespace physics_detail;

namespace {

float positiveOr(float v, float fallback) {
    // Zero is refused too, unlike for damper and friction, where 0 is a valid setting.
    return std::isfinite(v) && v > 0.0f ? v : fallback;
}

} // namespace

void WheelCollider::setCenter(const glm::vec3& local) {
    center_ = finiteOr(local, glm::vec3(0.0f));
    changed();
}

void WheelCollider::setRadius(float radius) {
    radius_ = positiveOr(radius, 0.35f);
    changed();
}

void WheelCollider::setSuspensionDistance(float distance) {
    suspensionDistance_ = positiveOr(distance, 0.3f);
    changed();
}

void WheelCollider::setSuspensionSpring(float spring) {
    spring_ = positiveOr(spring, 35000.0f);
    changed();
}

void WheelCollider::setSuspensionDamper(float damper) {
    damper_ = std::isfinite(damper) && damper >= 0.0f ? damper : 4500.0f;
    changed();
}

void WheelCollider::setFriction(float friction) {
    friction_ = std::isfinite(friction) && friction >= 0.0f ? friction : 1.0f;
    changed();
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
    if (!grounded_)
        return false;
    hit = hit_;
    // The collider comes from the reference, not from the stored hit. It may be null while the
    // wheel still counts as grounded, so callers must check it; on false, hit is left untouched.
    hit.collider = groundCollider_.get();
    hit.object = hit.collider ? &hit.collider->object() : nullptr;
    return true;
}

void WheelCollider::getWorldPose(glm::vec3& position, glm::quat& rotation) const {
    if (hasPose_ && link_.entry) {
        position = posePosition_;
        rotation = poseRotation_;
        return;
    }
    // Not simulated yet: the wheel hangs at full extension.
    rotation = node().rotation();
    // Down follows the node's rotation: an unrotated wheel centred at height 1 with distance 0.3
    // hangs at 0.7.
    position = node().transformPoint(center_) - rotation * glm::vec3(0.0f, suspensionDistance_, 0.0f);
}

RigidBody* WheelCollider::attachedRigidbody() const {
    // Looked up on each call, so the answer follows re-parenting.
    return object().getComponentInParent<RigidBody>();
}

void WheelCollider::onEnable() {
    if (World* w = world())
        w->system<PhysicsWorld>().addWheel(*this);
}

void WheelCollider::onDisable() {
    if (World* w = world())
        if (PhysicsWorld* physics = w->findSystem<PhysicsWorld>())
            physics->removeWheel(*this);
    // Otherwise a wheel enabled again could report its old pose before being simulated.
    hasPose_ = false;
}

void WheelCollider::changed() {
    if (!link_.registered)
        return;
    if (PhysicsWorld* physics = world()->findSystem<PhysicsWorld>())
        physics->wheelChanged(*this);
}

} // namespace tv
