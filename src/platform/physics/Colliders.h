#pragma once
// Collision shapes on objects. A collider on an object with a RigidBody, or
// below one, moves with that body (several form one compound shape); a
// collider with no body above it is static. A trigger collider detects
// overlaps (onTriggerEnter / onTriggerExit) and never pushes.
// Sizes are in the node's local units: the node's scale scales the shape.

#include "platform/core/Component.h"
#include "platform/physics/PhysicsLink.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

class btCollisionShape;

namespace tv {

class RigidBody;

class Collider : public Component {
public:
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    // Offset of the shape's centre from the node, in local units.
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& center);

    // The body this collider moves with: on its object or the nearest parent.
    RigidBody* attachedRigidbody() const;
    // The point of the shape nearest to a world point; the point itself when
    // it lies inside.
    glm::vec3 closestPoint(const glm::vec3& worldPoint) const;

    // The Bullet shape for a node of that world scale, centred on the
    // shape's centre; null when the collider has no volume to offer.
    virtual std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const = 0;

    void onEnable() override;
    void onDisable() override;
    unsigned phases() const override { return 0; }

protected:
    // Closest point in the shape's own frame (origin at its centre, axes of
    // the node, world units) for a node of that world scale.
    virtual glm::vec3 closestLocal(const glm::vec3& p, const glm::vec3& scale) const = 0;
    // Tells the physics world that the shape has to be rebuilt.
    void changed();

private:
    friend class PhysicsWorld;
    PhysicsLink link_;
    glm::vec3 center_{0.0f};
    bool trigger_ = false;
};

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
public:
    // Full edge lengths.
    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& size);

    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;

protected:
    glm::vec3 closestLocal(const glm::vec3& p, const glm::vec3& scale) const override;

private:
    glm::vec3 size_{1.0f};
};

class SphereCollider : public ComponentOf<SphereCollider, Collider> {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);

    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;

protected:
    glm::vec3 closestLocal(const glm::vec3& p, const glm::vec3& scale) const override;

private:
    float radius_ = 0.5f;
};

class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
public:
    enum Axis { kX = 0, kY = 1, kZ = 2 };
    float radius() const { return radius_; }
    void setRadius(float radius);
    // Total length, end caps included; never shorter than the diameter.
    float height() const { return height_; }
    void setHeight(float height);
    Axis direction() const { return direction_; }
    void setDirection(Axis axis);

    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;

protected:
    glm::vec3 closestLocal(const glm::vec3& p, const glm::vec3& scale) const override;

private:
    // Scaled radius and half length of the axis segment.
    void dimensions(const glm::vec3& scale, float& radius, float& halfSegment) const;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    Axis direction_ = kY;
};

// The convex hull of a set of points (a mesh's vertices), in local units.
class MeshCollider : public ComponentOf<MeshCollider, Collider> {
public:
    const std::vector<glm::vec3>& points() const { return points_; }
    // Non-finite points are dropped; with no points the collider is inert.
    void setPoints(std::vector<glm::vec3> points);

    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;

protected:
    glm::vec3 closestLocal(const glm::vec3& p, const glm::vec3& scale) const override;

private:
    std::vector<glm::vec3> points_;
};

} // namespace tv
