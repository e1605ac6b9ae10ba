#pragma once
// Node: the placement of a world object — local position, rotation and scale
// relative to its parent, and the world placement derived from them.
// Conventions: y up, z forward, x right. Euler angles are degrees, applied
// z, then x, then y; a yaw of 0 faces +z and a yaw of 90 faces +x.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

namespace tv {

class Object;

// Quaternion of Euler angles (degrees) in z, x, y order.
glm::quat quatFromEuler(const glm::vec3& degrees);
// Euler angles in [0, 360) of a rotation; values within a thousandth of a
// degree of a whole degree read back as that whole degree.
glm::vec3 eulerFromQuat(const glm::quat& rotation);

class Node {
public:
    explicit Node(Object* owner) : object_(owner) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    Object& object() const { return *object_; }

    // Local placement, relative to the parent.
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    glm::vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& q);
    void setLocalScale(const glm::vec3& s);
    void setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

    // World placement.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& q);
    void setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    void setPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    const glm::mat4& localToWorld() const;
    const glm::mat4& worldToLocal() const;
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const;

    // Turns the node so that its forward axis points at the target.
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void translate(const glm::vec3& worldOffset) { setPosition(position() + worldOffset); }

    // Hierarchy. With keepWorld the node keeps its world placement under the
    // new parent; without it the local values stay as they are.
    Node* parent() const { return parent_; }
    void setParent(Node* parent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Node* child(int index) const;
    const std::vector<Node*>& children() const { return children_; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    bool isChildOf(const Node* ancestor) const;

    // Counts the changes of the local placement and of the parent: while it
    // stays the same, so does the node's placement within its parent.
    uint32_t localRevision() const { return localRevision_; }

private:
    friend class Object;
    friend class ObjectStore;
    friend class World;
    void markDirty();
    void forceDirty();
    void detachFromParent();
    // Brings the cached world placement up to date with the parents'.
    void refresh() const;

    Object* object_;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    // World placement, derived on demand and kept until this node or a
    // parent moves; the inverse only once asked for.
    mutable glm::mat4 world_{1.0f};
    mutable glm::mat4 inverse_{1.0f};
    mutable glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 scale_{1.0f};
    mutable bool dirty_ = true;
    mutable bool inverseDirty_ = true;
    uint32_t localRevision_ = 0;
};

} // namespace tv
