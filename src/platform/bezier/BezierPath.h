#pragma once
// A poly-Bezier path in its own local space, with the sampled copy that queries by distance use.
//
// Points are anchors at indices 0, 3, 6, ... with two control points between consecutive anchors,
// so an open path of k segments has 3k + 1 points (a player path: 7 points, 2 segments). A closed
// path of k segments has 3k points; its last segment runs back to point 0.
//
// Typical use while the player drags:
//     path.movePoint(3, bend);
//     path.rebuild();
//     float length = path.vertexPath().length();
//     glm::vec3 p = path.vertexPath().pointAtDistance(d, tv::EndOfPath::Loop);
// movePoint only edits the points; the sampled path keeps its old shape until rebuild().

#include "platform/bezier/BezierSegment.h"
#include "platform/bezier/VertexPath.h"

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace tv {

class BezierPath {
public:
    // Empty when the point count does not fit the shape or a coordinate is not finite.
    static std::optional<BezierPath> create(std::vector<glm::vec3> points, bool closed = false);
    // Why create() would refuse these points; empty when it would accept them.
    static std::string checkPoints(const std::vector<glm::vec3>& points, bool closed = false);

    int numPoints() const { return static_cast<int>(points_.size()); }
    int numSegments() const;
    bool isClosed() const { return closed_; }

    // Point i in local space; the origin for an index out of range.
    glm::vec3 point(int i) const;
    const std::vector<glm::vec3>& points() const { return points_; }
    // Moves point i; an index out of range or a non-finite position is ignored.
    void movePoint(int i, const glm::vec3& localPos);

    // The points of a segment; the index is clamped to the segments that exist.
    BezierSegment segment(int index) const;
    // Position on a segment; the segment index and t are clamped to their ranges.
    glm::vec3 evaluate(int segment, float t) const;

    // Resamples the vertex path from the current points.
    void rebuild();
    const VertexPath& vertexPath() const { return vertexPath_; }

private:
    BezierPath(std::vector<glm::vec3> points, bool closed);

    std::vector<glm::vec3> points_;
    bool closed_ = false;
    VertexPath vertexPath_;
};

} // namespace tv
