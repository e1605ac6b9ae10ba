#pragma once
// The sampled form of a BezierPath: its arc length and queries by distance from the start.
//
// Every segment is cut into kSamplesPerSegment equal steps of its parameter; the length of each
// step is integrated exactly enough that length() matches the true arc length to far better than
// 0.1 %. A query finds the step holding the distance and evaluates the curve itself there, so
// positions lie on the curve and move smoothly as the distance grows.
//
// Distances are in the path's local units. Distances outside [0, length()] are mapped by the
// end-of-path behaviour first. An empty path (default-constructed) has length 0, its point is
// the origin and its direction +z.

#include "platform/bezier/BezierSegment.h"

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace tv {

class BezierPath;

// What a distance beyond either end means. Loop: wrap around (negative distances count back from
// the end); Stop: clamp to the ends; Reverse: run back and forth (ping-pong).
enum class EndOfPath { Loop, Reverse, Stop };

class VertexPath {
public:
    static constexpr int kSamplesPerSegment = 32;

    VertexPath() = default;
    explicit VertexPath(const BezierPath& path) { rebuild(path); }

    // Resamples from the path's current points. Reuses its storage when the shape keeps its size.
    void rebuild(const BezierPath& path);

    float length() const { return distances_.empty() ? 0.0f : distances_.back(); }
    int numSegments() const { return static_cast<int>(segments_.size()); }

    // The distance along the path that d stands for under the given behaviour, in [0, length()].
    float mapDistance(float d, EndOfPath end) const;

    glm::vec3 pointAtDistance(float d, EndOfPath end = EndOfPath::Loop) const;
    // Unit tangent pointing along the path (from start to end), whatever the behaviour.
    glm::vec3 directionAtDistance(float d, EndOfPath end = EndOfPath::Loop) const;
    // Unit vector to the right of the direction, level with the ground (x of the rotation).
    glm::vec3 normalAtDistance(float d, EndOfPath end = EndOfPath::Loop) const;
    // Rotation whose +z is the direction and whose +y is as close to world up as the direction
    // allows; a path in the xz plane gives a pure yaw (0 faces +z, 90 faces +x).
    glm::quat rotationAtDistance(float d, EndOfPath end = EndOfPath::Loop) const;
    // The point and the rotation at one distance, for the price of one search along the path.
    struct Pose {
        glm::vec3 point{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    Pose poseAtDistance(float d, EndOfPath end = EndOfPath::Loop) const;
    // Curve parameter over the whole path in [0, 1]: segment s of n spans [s / n, (s + 1) / n].
    float timeAtDistance(float d, EndOfPath end = EndOfPath::Loop) const;

private:
    struct Place {
        int segment = 0;
        float t = 0.0f;
    };
    Place placeAt(float d, EndOfPath end) const;
    glm::vec3 directionAt(Place place) const;
    glm::quat rotationAt(Place place) const;

    // Copies of the path's segments, so queries do not depend on the path staying alive.
    std::vector<BezierSegment> segments_;
    // distances_[i] is the arc length from the start to sample i; sample i sits at parameter
    // i / kSamplesPerSegment over the whole path.
    std::vector<float> distances_;
};

} // namespace tv
