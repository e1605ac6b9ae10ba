#pragma once
// A Bezier path laid out with a world object: the points live in the object's
// local space, so moving or turning the object carries the route with it.
// Edits (movePoint) take effect on the queries after rebuild().

#include "platform/bezier/BezierPath.h"
#include "platform/core/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace tv {

class BezierPathComponent : public ComponentOf<BezierPathComponent> {
public:
    // A straight seven-point path along local +z, one unit per point.
    BezierPathComponent();
    explicit BezierPathComponent(BezierPath path) : path_(std::move(path)) {}

    BezierPath& path() { return path_; }
    const BezierPath& path() const { return path_; }
    void setPath(BezierPath path) { path_ = std::move(path); }

    // Local-space points, as in the level data.
    glm::vec3 point(int i) const { return path_.point(i); }
    int numPoints() const { return path_.numPoints(); }
    void movePoint(int i, const glm::vec3& localPos) { path_.movePoint(i, localPos); }
    void rebuild() { path_.rebuild(); }

    // World-space queries through the node's current placement. Distances
    // are measured along the world-space curve.
    float length() const;
    glm::vec3 pointAtDistance(float d, EndOfPath end = EndOfPath::Loop) const;
    glm::quat rotationAtDistance(float d, EndOfPath end = EndOfPath::Loop) const;
    // Both of the above at once, for what one of them costs.
    VertexPath::Pose poseAtDistance(float d, EndOfPath end = EndOfPath::Loop) const;
    glm::vec3 directionAtDistance(float d, EndOfPath end = EndOfPath::Loop) const;

    unsigned phases() const override { return 0; }

private:
    // Local distances scale by the node's uniform scale (1 in practice).
    float worldScale() const;

    BezierPath path_;
};

} // namespace tv
