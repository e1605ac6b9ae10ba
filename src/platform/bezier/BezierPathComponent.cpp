/*
 * Answers path queries in world space: a distance is divided by the node's scale, looked up on the
 * sampled local path, and the result carried back through the node's current placement.
 */
#include "platform/bezier/BezierPathComponent.h"

#include "platform/core/Object.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tv {

namespace {

BezierPath straightPath() {
    std::vector<glm::vec3> points;
    for (int i = 0; i < 7; ++i)
        points.emplace_back(0.0f, 0.0f, static_cast<float>(i));
    // Seven points fit an open path of two segments (3 * 2 + 1), so the optional holds a value
    // here.
    return *BezierPath::create(std::move(points));
}

} // namespace

BezierPathComponent::BezierPathComponent() : path_(straightPath()) {}

float BezierPathComponent::worldScale() const {
    const glm::vec3 s = node().lossyScale();
    // Absolute values keep a mirrored axis from cancelling the others. At scale 2, d = 4 looks up
    // local distance 2.
    return (std::abs(s.x) + std::abs(s.y) + std::abs(s.z)) / 3.0f;
}

float BezierPathComponent::length() const {
    return path_.vertexPath().length() * worldScale();
}

glm::vec3 BezierPathComponent::pointAtDistance(float d, EndOfPath end) const {
    return node().transformPoint(path_.vertexPath().pointAtDistance(d / worldScale(), end));
}

glm::quat BezierPathComponent::rotationAtDistance(float d, EndOfPath end) const {
    return node().rotation() * path_.vertexPath().rotationAtDistance(d / worldScale(), end);
}

VertexPath::Pose BezierPathComponent::poseAtDistance(float d, EndOfPath end) const {
    const VertexPath::Pose local = path_.vertexPath().poseAtDistance(d / worldScale(), end);
    return {node().transformPoint(local.point), node().rotation() * local.rotation};
}

glm::vec3 BezierPathComponent::directionAtDistance(float d, EndOfPath end) const {
    // Normalised after the transform, so node scale cannot change the result's length.
    return glm::normalize(
        node().transformDirection(path_.vertexPath().directionAtDistance(d / worldScale(), end)));
}

} // namespace tv
