/*
 * Keeps a body's settings in the component and passes them on to the physics world. Setters clean
 * and store their value first, so it survives while no body is simulated, then report the change
 * if the component is registered. Velocities also go straight to a simulated dynamic body, while
 * forces and physics moves only gather in pending_ until a step takes them. Enabling registers the
 * component and disabling removes it.
 */
#include "platform/physics/RigidBody.h"

#include "platform/core/Object.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

namespace tv {

using namespace physics_detail;

namespace {

// Null until the entry exists and is simulated; callers then use the stored values or do nothing.
btRigidBody* simulated(const PhysicsLink& link) {
    return link.entry && link.entry->simulated() ? link.entry->rigid() : nullptr;
}

} // namespace

void RigidBody::setMass(float mass) {
    // Bullet treats mass 0 as a static body, so 0, negatives, NaN and infinity all become 1.
    mass_ = std::isfinite(mass) && mass > 0.0f ? mass : 1.0f;
    changed();
}

void RigidBody::setKinematic(bool kinematic) {
    if (kinematic_ == kinematic)
        return;
    kinematic_ = kinematic;
    changed();
}

void RigidBody::setUseGravity(bool use) {
    if (useGravity_ == use)
        return;
    useGravity_ = use;
    changed();
}

void RigidBody::setCenterOfMass(const glm::vec3& local) {
    centerOfMass_ = finiteOr(local, glm::vec3(0.0f));
    // Bullet puts a body's origin at its centre of mass, so moving that centre shifts the shape
    // within the body. Hence the shape flag is true here, while changed() passes false.
    if (link_.registered)
        if (PhysicsWorld* physics = world()->findSystem<PhysicsWorld>())
            physics->bodyChanged(*this, true);
}

glm::vec3 RigidBody::worldCenterOfMass() const {
    // Node scale is left out: a centre of (0, 1, 0) on a node scaled by 2 still lies 1 unit from
    // its origin.
    return node().position() + node().rotation() * centerOfMass_;
}

void RigidBody::setConstraints(unsigned constraints) {
    constraints_ = constraints;
    changed();
}

void RigidBody::setDrag(float drag) {
    // NaN would pass through clamp, so it is replaced first: NaN gives 0, 1.5 gives 1.
    drag_ = std::clamp(finiteOr(drag, 0.0f), 0.0f, 1.0f);
    changed();
}

void RigidBody::setAngularDrag(float drag) {
    angularDrag_ = std::clamp(finiteOr(drag, 0.0f), 0.0f, 1.0f);
    changed();
}

glm::vec3 RigidBody::velocity() const {
    const btRigidBody* rb = simulated(link_);
    return rb ? toGlm(rb->getLinearVelocity()) : velocity_;
}

void RigidBody::setVelocity(const glm::vec3& velocity) {
    velocity_ = finiteOr(velocity, glm::vec3(0.0f));
    // A kinematic body only stores the value. Bullet does not move a sleeping body, so without
    // activate() the new velocity would have no effect.
    if (btRigidBody* rb = simulated(link_); rb && !kinematic_) {
        rb->setLinearVelocity(toBt(velocity_));
        rb->activate();
    }
}

glm::vec3 RigidBody::angularVelocity() const {
    const btRigidBody* rb = simulated(link_);
    return rb ? toGlm(rb->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::setAngularVelocity(const glm::vec3& velocity) {
    angularVelocity_ = finiteOr(velocity, glm::vec3(0.0f));
    if (btRigidBody* rb = simulated(link_); rb && !kinematic_) {
        rb->setAngularVelocity(toBt(angularVelocity_));
        rb->activate();
    }
}

void RigidBody::movePosition(const glm::vec3& position) {
    if (!finite(position))
        return;
    // The last target before the step wins; a rejected one leaves the earlier target in place.
    pending_.position = position;
    pending_.any = true;
}

void RigidBody::moveRotation(const glm::quat& rotation) {
    const float len = glm::length(rotation);
    if (!std::isfinite(len) || len <= 0.0f)
        return;
    // Scaled to unit length, as a rotation must be: (2, 0, 0, 0) becomes (1, 0, 0, 0).
    pending_.rotation = rotation / len;
    pending_.any = true;
}

void RigidBody::addForce(const glm::vec3& force, ForceMode mode) {
    if (!finite(force))
        return;
    // Each mode has its own sum because mass and step length affect them differently. Repeated
    // calls add up: two forces of 10 N leave 20 N pending.
    switch (mode) {
    case ForceMode::Force:
        pending_.force += force;
        break;
    case ForceMode::Acceleration:
        pending_.acceleration += force;
        break;
    case ForceMode::Impulse:
        pending_.impulse += force;
        break;
    case ForceMode::VelocityChange:
        pending_.velocityChange += force;
        break;
    }
    pending_.any = true;
}

void RigidBody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (!finite(torque))
        return;
    switch (mode) {
    case ForceMode::Force:
        pending_.torque += torque;
        break;
    case ForceMode::Acceleration:
        pending_.angularAcceleration += torque;
        break;
    case ForceMode::Impulse:
        pending_.angularImpulse += torque;
        break;
    case ForceMode::VelocityChange:
        pending_.angularVelocityChange += torque;
        break;
    }
    pending_.any = true;
}

void RigidBody::addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    // Both are checked before either call, so a bad point cannot leave the force pending without
    // its torque.
    if (!finite(force) || !finite(worldPoint))
        return;
    addForce(force, mode);
    // Lever arm cross force: 2 m along x with 3 N along y gives 6 N·m about z. The arm is taken
    // from the node's placement now, not at the step.
    addTorque(glm::cross(worldPoint - worldCenterOfMass(), force), mode);
}

bool RigidBody::isSleeping() const {
    const btRigidBody* rb = simulated(link_);
    return rb && !rb->isActive();
}

void RigidBody::wakeUp() {
    // The true forces activation, which Bullet otherwise skips for kinematic bodies.
    if (btRigidBody* rb = simulated(link_))
        rb->activate(true);
}

void RigidBody::setSleepThreshold(float threshold) {
    sleepThreshold_ = std::max(finiteOr(threshold, 0.0f), 0.0f);
}

void RigidBody::sleep() {
    if (link_.registered)
        if (PhysicsWorld* physics = world()->findSystem<PhysicsWorld>())
            physics->sleepBody(*this);
}

void RigidBody::onEnable() {
    if (World* w = world())
        w->system<PhysicsWorld>().addBody(*this);
}

void RigidBody::onDisable() {
    if (World* w = world())
        if (PhysicsWorld* physics = w->findSystem<PhysicsWorld>())
            physics->removeBody(*this);
}

void RigidBody::changed() {
    // Unregistered bodies just keep the stored value. world() is used unchecked below, so being
    // registered must imply having a world.
    if (!link_.registered)
        return;
    if (PhysicsWorld* physics = world()->findSystem<PhysicsWorld>())
        physics->bodyChanged(*this, false);
}

} // namespace tv
