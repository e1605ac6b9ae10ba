/*
 * Keeps each node's local placement as the truth and derives its world placement from the parent
 * chain when it is read. Setters change local values and mark the subtree dirty; readers go
 * through refresh, which brings the parents up to date first. World setters convert into the
 * parent's space and then use the local setters, so every placement change follows one path.
 * Reparenting rewrites the links on both sides and can solve for local values that keep the world
 * placement.
 */
#include "platform/core/Node.h"

#include "platform/core/Object.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace tv {

glm::quat quatFromEuler(const glm::vec3& degrees) {
    const glm::quat qx = glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(glm::radians(degrees.y), glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1));
    // The rightmost factor turns first. eulerFromQuat takes the rotation apart in this same order,
    // so the two must change together.
    return glm::normalize(qy * qx * qz);
}

namespace {

float normalizeDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0.0f)
        d += 360.0f;
    // Snapping can itself give 360: -0.0004 becomes 359.9996, rounds to 360 and wraps to 0 in the
    // return.
    const float whole = std::round(d);
    if (std::fabs(d - whole) < 1e-3f)
        d = whole;
    return d >= 360.0f ? d - 360.0f : d;
}

} // namespace

glm::vec3 eulerFromQuat(const glm::quat& rotation) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // Rounding can push the sine just past 1, where asin would give NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y;
    float z;
    if (std::fabs(sinX) < 0.99999f) {
        // Both arguments carry the same factor cos x, which is not negative here and cancels in
        // atan2.
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: yaw and roll share an axis.
        y = std::atan2(-m[0][2], m[0][0]);
        // Roll is folded into yaw: at x = 90, a yaw of 30 with a roll of 10 reads back as yaw 20,
        // roll 0, the same rotation.
        z = 0.0f;
    }
    return {normalizeDegrees(glm::degrees(x)), normalizeDegrees(glm::degrees(y)),
            normalizeDegrees(glm::degrees(z))};
}

// A dirty node always has dirty descendants, so the walk can stop there.
void Node::markDirty() {
    if (dirty_)
        return;
    dirty_ = true;
    for (Node* c : children_)
        c->markDirty();
}

// Visits the whole subtree without markDirty's early stop, so it holds whatever the flags were
// before.
void Node::forceDirty() {
    dirty_ = true;
    for (Node* c : children_)
        c->forceDirty();
}

void Node::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    ++localRevision_;
    markDirty();
}

void Node::setLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    ++localRevision_;
    markDirty();
}

void Node::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    ++localRevision_;
    markDirty();
}

void Node::refresh() const {
    if (!dirty_)
        return;
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1.0f), localScale_);
    if (parent_) {
        // Cleaning the parents first means a clean node never sits under a dirty one, which is
        // what markDirty's early stop relies on.
        parent_->refresh();
        world_ = parent_->world_ * local;
        rotation_ = glm::normalize(parent_->rotation_ * localRotation_);
        // A per-axis product that ignores rotation between parent and child; the matrix above
        // holds the exact combined transform.
        scale_ = parent_->scale_ * localScale_;
    } else {
        world_ = local;
        rotation_ = localRotation_;
        scale_ = localScale_;
    }
    dirty_ = false;
    // The inverse is only marked stale here, so nodes that never need it don't pay for it.
    inverseDirty_ = true;
}

const glm::mat4& Node::localToWorld() const {
    refresh();
    return world_;
}

const glm::mat4& Node::worldToLocal() const {
    refresh();
    if (inverseDirty_) {
        inverse_ = glm::inverse(world_);
        inverseDirty_ = false;
    }
    return inverse_;
}

glm::vec3 Node::position() const {
    return glm::vec3(localToWorld()[3]);
}

glm::quat Node::rotation() const {
    refresh();
    return rotation_;
}

glm::vec3 Node::lossyScale() const {
    refresh();
    return scale_;
}

void Node::setPosition(const glm::vec3& p) {
    setLocalPosition(parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(p, 1.0f)) : p);
}

void Node::setRotation(const glm::quat& q) {
    // Removes the parent's turn from the wanted one: under a parent at yaw 90, a world yaw of 120
    // is stored as a local yaw of 30.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Node::setPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    setPosition(p);
    setRotation(q);
}

glm::vec3 Node::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Node::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

glm::vec3 Node::inverseTransformDirection(const glm::vec3& world) const {
    // Uses the rotation alone, so scale and position don't affect the result and its length is
    // kept.
    return glm::inverse(rotation()) * world;
}

void Node::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    // A target within a millionth of a unit gives no usable direction, so the rotation stays as it
    // is.
    if (glm::dot(dir, dir) < 1e-12f)
        return;
    const glm::vec3 f = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // When up nearly lines up with the view direction the cross product below would vanish, so
    // another axis, one not close to that direction, stands in.
    if (std::fabs(glm::dot(f, glm::normalize(up))) > 0.9999f)
        up = std::fabs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    const glm::vec3 r = glm::normalize(glm::cross(up, f));
    const glm::vec3 u = glm::cross(f, r);
    setRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

// Unlinks both sides only; dirty flags and the revision are left to the caller, as setParent does.
void Node::detachFromParent() {
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Node::setParent(Node* parent, bool keepWorld) {
    // A node placed under itself or its own descendant would form a loop, and refresh would never
    // reach a root.
    if (parent == parent_ || parent == this || (parent && parent->isChildOf(this)))
        return;
    // Read before the links change, as afterwards these would be derived from the new parent.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    detachFromParent();
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    ++localRevision_;
    forceDirty();
    if (keepWorld) {
        // Written directly because forceDirty has already marked the subtree. A world scale of 3
        // under a parent of scale 2 becomes 1.5 locally.
        localScale_ = parent_ ? worldScale / parent_->lossyScale() : worldScale;
        ++localRevision_;
        setRotation(worldRot);
        setPosition(worldPos);
    }
    // Told last, once links and placement are final.
    object_->onParentChanged();
}

Node* Node::child(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

int Node::siblingIndex() const {
    if (!parent_)
        return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Node::setSiblingIndex(int index) {
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // The index counts places after removal: in A, B, C, moving A to 2 gives B, C, A. Larger
    // values put it last, negative ones first.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

// True at any depth, but a node is not a child of itself.
bool Node::isChildOf(const Node* ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_)
        if (n == ancestor)
            return true;
    return false;
}

} // namespace tv
