/*
 * Turns the settings of collider components into Bullet shapes and answers nearest-point queries.
 * Setters clean their input, store it and call changed(), which leaves a mark with the physics
 * world; the shape itself is made later, when that world's sync calls makeShape with the node's
 * world scale. closestPoint goes the other way and needs no Bullet object: it takes the point into
 * the node's rotated frame, lets closestLocal solve it there, and rotates the answer back.
 */
#include "platform/physics/Colliders.h"

#include "platform/core/Object.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>

namespace tv {

using namespace physics_detail;

namespace {

// Smallest half extent or radius given to Bullet for boxes, spheres and capsules, so a size or
// scale of zero still gives a shape with some thickness.
constexpr float kMinExtent = 1e-3f;

float maxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

// NaN, infinity, zero and negative values all give the fallback.
float positiveOr(float v, float fallback) {
    return std::isfinite(v) && v > 0.0f ? v : fallback;
}

// Bullet keeps a collision margin inside boxes; a small shape needs a small one.
void fitMargin(btConvexInternalShape& shape, float smallestHalfExtent) {
    // The margin reaches its full 0.04 at a half extent of 0.2; a half extent of 0.05 gets 0.01.
    shape.setMargin(std::min(0.04f, 0.2f * smallestHalfExtent));
}

} // namespace

void Collider::setTrigger(bool trigger) {
    if (trigger_ == trigger)
        return;
    trigger_ = trigger;
    // colliderChanged compares the entry's kind with isTrigger(), so the flag has to be stored
    // before this call.
    changed();
}

void Collider::setCenter(const glm::vec3& center) {
    center_ = finiteOr(center, glm::vec3(0.0f));
    changed();
}

RigidBody* Collider::attachedRigidbody() const {
    return object().getComponentInParent<RigidBody>();
}

glm::vec3 Collider::closestPoint(const glm::vec3& worldPoint) const {
    if (!finite(worldPoint))
        return worldPoint;
    const Node& n = node();
    const glm::vec3 origin = n.transformPoint(center_);
    const glm::quat rotation = n.rotation();
    // Only position and rotation are undone, so local stays in world units; the scale goes to
    // closestLocal separately.
    const glm::vec3 local = glm::inverse(rotation) * (worldPoint - origin);
    return origin + rotation * closestLocal(local, n.lossyScale());
}

void Collider::onEnable() {
    if (World* w = world())
        w->system<PhysicsWorld>().addCollider(*this);
}

void Collider::onDisable() {
    if (World* w = world())
        if (PhysicsWorld* physics = w->findSystem<PhysicsWorld>())
            physics->removeCollider(*this);
}

void Collider::changed() {
    // Before registration there is nothing to mark: the settings are read when the shape is first
    // built.
    if (!link_.registered)
        return;
    if (World* w = world())
        if (PhysicsWorld* physics = w->findSystem<PhysicsWorld>())
            physics->colliderChanged(*this);
}

void BoxCollider::setSize(const glm::vec3& size) {
    size_ = glm::abs(finiteOr(size, glm::vec3(1.0f)));
    changed();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const glm::vec3& scale) const {
    // The absolute scale makes a mirrored node give the same box: size 1 under scale -2 has half
    // extent 1.
    const glm::vec3 half = glm::max(0.5f * size_ * glm::abs(scale), glm::vec3(kMinExtent));
    auto shape = std::make_unique<btBoxShape>(toBt(half));
    fitMargin(*shape, std::min({half.x, half.y, half.z}));
    return shape;
}

glm::vec3 BoxCollider::closestLocal(const glm::vec3& p, const glm::vec3& scale) const {
    const glm::vec3 half = 0.5f * size_ * glm::abs(scale);
    return glm::clamp(p, -half, half);
}

void SphereCollider::setRadius(float radius) {
    radius_ = std::fabs(positiveOr(radius, 0.5f));
    changed();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const glm::vec3& scale) const {
    const glm::vec3 s = glm::abs(scale);
    // A sphere cannot stretch, so the largest axis decides: radius 0.5 under scale (1, 3, 2)
    // becomes 1.5.
    return std::make_unique<btSphereShape>(std::max(radius_ * std::max({s.x, s.y, s.z}), kMinExtent));
}

glm::vec3 SphereCollider::closestLocal(const glm::vec3& p, const glm::vec3& scale) const {
    const glm::vec3 s = glm::abs(scale);
    const float r = radius_ * std::max({s.x, s.y, s.z});
    const float d = glm::length(p);
    // The centre itself takes the first branch, so d is never zero in the division.
    return d <= r ? p : p * (r / d);
}

void CapsuleCollider::setRadius(float radius) {
    radius_ = positiveOr(radius, 0.5f);
    changed();
}

void CapsuleCollider::setHeight(float height) {
    height_ = positiveOr(height, 2.0f);
    changed();
}

void CapsuleCollider::setDirection(Axis axis) {
    direction_ = axis == kX || axis == kZ ? axis : kY;
    changed();
}

// The larger of the two cross axes scales the radius, and the caps are taken off the height.
// Radius 0.5 and height 2 at scale 1 leave a half segment of 0.5; with the Y axis scaled by 0.25,
// 0.25 - 0.5 clamps to 0 and the capsule is a sphere.
void CapsuleCollider::dimensions(const glm::vec3& scale, float& radius, float& halfSegment) const {
    const glm::vec3 s = glm::abs(scale);
    const int a = direction_;
    radius = std::max(radius_ * maxAbs(s[(a + 1) % 3], s[(a + 2) % 3]), kMinExtent);
    halfSegment = std::max(0.5f * height_ * s[a] - radius, 0.0f);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const glm::vec3& scale) const {
    float radius;
    float half;
    dimensions(scale, radius, half);
    switch (direction_) {
    case kX:
        // Bullet wants the full distance between the cap centres, not the total height.
        return std::make_unique<btCapsuleShapeX>(radius, 2.0f * half);
    case kZ:
        return std::make_unique<btCapsuleShapeZ>(radius, 2.0f * half);
    case kY:
        break;
    }
    return std::make_unique<btCapsuleShape>(radius, 2.0f * half);
}

glm::vec3 CapsuleCollider::closestLocal(const glm::vec3& p, const glm::vec3& scale) const {
    float radius;
    float half;
    dimensions(scale, radius, half);
    glm::vec3 axisPoint(0.0f);
    axisPoint[direction_] = std::clamp(p[direction_], -half, half);
    const glm::vec3 d = p - axisPoint;
    const float len = glm::length(d);
    return len <= radius ? p : axisPoint + d * (radius / len);
}

void MeshCollider::setPoints(std::vector<glm::vec3> points) {
    std::erase_if(points, [](const glm::vec3& p) { return !finite(p); });
    points_ = std::move(points);
    changed();
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const glm::vec3& scale) const {
    // buildShape skips a collider that returns null.
    if (points_.empty())
        return nullptr;
    auto shape = std::make_unique<btConvexHullShape>();
    for (const glm::vec3& p : points_)
        shape->addPoint(toBt(p * scale), false);
    // addPoint was told not to refit the bounds for each point, so they are computed once here.
    shape->recalcLocalAabb();
    shape->setMargin(0.01f);
    return shape;
}

glm::vec3 MeshCollider::closestLocal(const glm::vec3& p, const glm::vec3& scale) const {
    if (points_.empty())
        return p;
    btConvexHullShape hull;
    for (const glm::vec3& q : points_)
        hull.addPoint(toBt(q * scale), false);
    hull.recalcLocalAabb();
    // A sphere of radius zero stands for the query point in Bullet's shape-to-shape distance test.
    btSphereShape point(0.0f);
    btGjkEpaSolver2::sResults result;
    const btTransform identity = btTransform::getIdentity();
    const btTransform at(btQuaternion::getIdentity(), toBt(p));
    // Distance fails when the point lies inside the hull.
    if (!btGjkEpaSolver2::Distance(&hull, identity, &point, at, btVector3(1.0f, 0.0f, 0.0f), result))
        return p;
    // The first witness lies on the first shape passed, the hull.
    return toGlm(result.witnesses[0]);
}

} // namespace tv
