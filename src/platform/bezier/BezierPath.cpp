/*
 * Holds the editable points of a path and hands itself to a VertexPath for sampling. create()
 * checks the points before the private constructor runs, and the segment arithmetic relies on that
 * check: the count fits whole segments and there is at least one. Edits change positions but not
 * the count, so the fit lasts.
 */
#include "platform/bezier/BezierPath.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tv {

namespace {

bool isFinite(const glm::vec3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

std::string BezierPath::checkPoints(const std::vector<glm::vec3>& points, bool closed) {
    const std::size_t n = points.size();
    // Six points pass as a closed path of two segments, while an open path of two needs seven, as
    // 7 % 3 is 1.
    if (closed && (n < 3 || n % 3 != 0)) {
        return "a closed Bezier path needs 3k points (k >= 1), got " + std::to_string(n);
    }
    if (!closed && (n < 4 || n % 3 != 1)) {
        return "an open Bezier path needs 3k + 1 points (k >= 1), got " + std::to_string(n);
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!isFinite(points[i])) {
            return "Bezier path point " + std::to_string(i) + " has a coordinate that is not a finite number";
        }
    }
    return {};
}

std::optional<BezierPath> BezierPath::create(std::vector<glm::vec3> points, bool closed) {
    if (!checkPoints(points, closed).empty()) {
        return std::nullopt;
    }
    return BezierPath(std::move(points), closed);
}

BezierPath::BezierPath(std::vector<glm::vec3> points, bool closed)
    : points_(std::move(points)), closed_(closed) {
    rebuild();
}

int BezierPath::numSegments() const {
    return closed_ ? numPoints() / 3 : (numPoints() - 1) / 3;
}

glm::vec3 BezierPath::point(int i) const {
    if (i < 0 || i >= numPoints()) {
        return glm::vec3(0.0f);
    }
    return points_[static_cast<std::size_t>(i)];
}

void BezierPath::movePoint(int i, const glm::vec3& localPos) {
    // Refusing non-finite positions keeps what create() checked true after edits.
    if (i < 0 || i >= numPoints() || !isFinite(localPos)) {
        return;
    }
    points_[static_cast<std::size_t>(i)] = localPos;
}

BezierSegment BezierPath::segment(int index) const {
    // In a closed path of 6 points, segment 1 starts at 3 and takes points 3, 4, 5 and 0.
    const int first = 3 * std::clamp(index, 0, numSegments() - 1);
    BezierSegment s;
    for (int k = 0; k < 4; ++k) {
        // The last point of a closed path's final segment is point 0 again.
        s[static_cast<std::size_t>(k)] = points_[static_cast<std::size_t>((first + k) % numPoints())];
    }
    return s;
}

glm::vec3 BezierPath::evaluate(int segmentIndex, float t) const {
    return bezierPoint(segment(segmentIndex), std::clamp(t, 0.0f, 1.0f));
}

// The constructor calls this too, so a new path can be queried by distance at once.
void BezierPath::rebuild() {
    vertexPath_.rebuild(*this);
}

} // namespace tv
