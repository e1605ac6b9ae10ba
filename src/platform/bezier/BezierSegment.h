#pragma once
// One cubic Bezier segment and its evaluation.

#include <array>

#include <glm/vec3.hpp>

namespace tv {

// The four points of one cubic segment: anchor, control, control, anchor.
using BezierSegment = std::array<glm::vec3, 4>;

// Point, first and second derivative of a segment at t in [0, 1].
glm::vec3 bezierPoint(const BezierSegment& s, float t);
glm::vec3 bezierDerivative(const BezierSegment& s, float t);
glm::vec3 bezierSecondDerivative(const BezierSegment& s, float t);

} // namespace tv
