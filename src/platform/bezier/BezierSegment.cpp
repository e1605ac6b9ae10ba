/*
 * Evaluates a cubic segment and its first two derivatives directly from the four points, using t
 * as given, without clamping.
 */
#include "platform/bezier/BezierSegment.h"

namespace tv {

glm::vec3 bezierPoint(const BezierSegment& s, float t) {
    const float u = 1.0f - t;
    // At t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8.
    return u * u * u * s[0] + 3.0f * u * u * t * s[1] + 3.0f * u * t * t * s[2] + t * t * t * s[3];
}

glm::vec3 bezierDerivative(const BezierSegment& s, float t) {
    const float u = 1.0f - t;
    return 3.0f * u * u * (s[1] - s[0]) + 6.0f * u * t * (s[2] - s[1]) + 3.0f * t * t * (s[3] - s[2]);
}

glm::vec3 bezierSecondDerivative(const BezierSegment& s, float t) {
    return 6.0f * (1.0f - t) * (s[2] - 2.0f * s[1] + s[0]) + 6.0f * t * (s[3] - 2.0f * s[2] + s[1]);
}

} // namespace tv
