#include "platform/bezier/VertexPath.h"

#include "platform/bezier/BezierPath.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace tv {

namespace {

// Four-point Gauss-Legendre rule on [0, 1]: exact up to degree 7. The speed of a cubic is smooth
// over one short step, so the rule measures its length to float precision.
constexpr float kGaussNodes[4] = {0.0694318442f, 0.3300094782f, 0.6699905218f, 0.9305681558f};
constexpr float kGaussWeights[4] = {0.1739274226f, 0.3260725774f, 0.3260725774f, 0.1739274226f};

// Below this squared length a vector carries no usable direction.
constexpr float kTinySquared = 1e-12f;

float stepLength(const BezierSegment& seg, float t0, float t1) {
    float sum = 0.0f;
    for (int g = 0; g < 4; ++g) {
        sum += kGaussWeights[g] * glm::length(bezierDerivative(seg, t0 + kGaussNodes[g] * (t1 - t0)));
    }
    return sum * (t1 - t0);
}

// The parameter in [t0, t1] at arc length `target` past t0. The speed varies within a step, so the
// linear guess from the step's fraction is corrected by Newton steps on the arc length, kept
// inside a shrinking bracket so that a vanishing speed cannot throw it off.
float refineTime(const BezierSegment& seg, float t0, float t1, float target, float span, float fraction) {
    float lo = t0;
    float hi = t1;
    float t = t0 + fraction * (t1 - t0);
    for (int iteration = 0; iteration < 4; ++iteration) {
        const float error = stepLength(seg, t0, t) - target;
        if (std::abs(error) <= 1e-5f * span) {
            break;
        }
        (error > 0.0f ? hi : lo) = t;
        const float speed = glm::length(bezierDerivative(seg, t));
        const float next = speed > 0.0f ? t - error / speed : lo;
        t = (next > lo && next < hi) ? next : 0.5f * (lo + hi);
    }
    return t;
}

} // namespace

void VertexPath::rebuild(const BezierPath& path) {
    const int n = path.numSegments();
    segments_.resize(static_cast<std::size_t>(n));
    distances_.resize(static_cast<std::size_t>(n * kSamplesPerSegment + 1));
    distances_[0] = 0.0f;
    constexpr float step = 1.0f / kSamplesPerSegment;
    std::size_t sample = 1;
    float total = 0.0f;
    for (int s = 0; s < n; ++s) {
        const BezierSegment seg = path.segment(s);
        segments_[static_cast<std::size_t>(s)] = seg;
        // The derivative as a quadratic a t^2 + b t + c, evaluated on plain floats: this loop is
        // the whole cost of a drag event and must stay cheap even in unoptimised builds.
        float a[3];
        float b[3];
        float c[3];
        for (int k = 0; k < 3; ++k) {
            c[k] = 3.0f * (seg[1][k] - seg[0][k]);
            b[k] = 6.0f * (seg[2][k] - 2.0f * seg[1][k] + seg[0][k]);
            a[k] = 3.0f * (seg[3][k] - 3.0f * seg[2][k] + 3.0f * seg[1][k] - seg[0][k]);
        }
        for (int i = 0; i < kSamplesPerSegment; ++i) {
            const float t0 = static_cast<float>(i) * step;
            float sum = 0.0f;
            for (int g = 0; g < 4; ++g) {
                const float t = t0 + kGaussNodes[g] * step;
                const float x = (a[0] * t + b[0]) * t + c[0];
                const float y = (a[1] * t + b[1]) * t + c[1];
                const float z = (a[2] * t + b[2]) * t + c[2];
                sum += kGaussWeights[g] * std::sqrt(x * x + y * y + z * z);
            }
            total += sum * step;
            distances_[sample++] = total;
        }
    }
}

float VertexPath::mapDistance(float d, EndOfPath end) const {
    const float len = length();
    if (len <= 0.0f || std::isnan(d)) {
        return 0.0f;
    }
    if (std::isinf(d)) {
        return (end == EndOfPath::Stop && d > 0.0f) ? len : 0.0f;
    }
    switch (end) {
    case EndOfPath::Stop:
        return std::clamp(d, 0.0f, len);
    case EndOfPath::Loop: {
        float m = std::fmod(d, len);
        if (m < 0.0f) {
            m += len;
        }
        // fmod of a tiny negative number can round up to exactly len.
        return m >= len ? 0.0f : m;
    }
    case EndOfPath::Reverse: {
        float m = std::fmod(d, 2.0f * len);
        if (m < 0.0f) {
            m += 2.0f * len;
        }
        return std::clamp(m > len ? 2.0f * len - m : m, 0.0f, len);
    }
    }
    return 0.0f;
}

VertexPath::Place VertexPath::placeAt(float d, EndOfPath end) const {
    if (segments_.empty()) {
        return {};
    }
    const float m = mapDistance(d, end);
    const int steps = static_cast<int>(distances_.size()) - 1;
    // The step whose end lies past m; zero-length steps are skipped over.
    const auto it = std::upper_bound(distances_.begin() + 1, distances_.end() - 1, m);
    const int i = static_cast<int>(it - distances_.begin()) - 1;
    const float span = distances_[static_cast<std::size_t>(i) + 1] - distances_[static_cast<std::size_t>(i)];
    const float fraction =
        span > 0.0f ? std::clamp((m - distances_[static_cast<std::size_t>(i)]) / span, 0.0f, 1.0f) : 0.0f;
    const int segment = std::min(i / kSamplesPerSegment, steps / kSamplesPerSegment - 1);
    constexpr float step = 1.0f / kSamplesPerSegment;
    const float tStart = static_cast<float>(i - segment * kSamplesPerSegment) * step;
    const float t = refineTime(segments_[static_cast<std::size_t>(segment)], tStart, tStart + step,
                               m - distances_[static_cast<std::size_t>(i)], span, fraction);
    return {segment, std::clamp(t, 0.0f, 1.0f)};
}

glm::vec3 VertexPath::directionAt(Place place) const {
    if (segments_.empty()) {
        return {0.0f, 0.0f, 1.0f};
    }
    const BezierSegment& seg = segments_[static_cast<std::size_t>(place.segment)];
    // Where control points coincide with an anchor the first derivative vanishes; the curve's
    // direction there is that of the second derivative, and failing that of the segment's chord.
    glm::vec3 dir = bezierDerivative(seg, place.t);
    if (glm::dot(dir, dir) < kTinySquared) {
        dir = bezierSecondDerivative(seg, place.t);
        if (place.t > 0.5f) {
            dir = -dir;
        }
    }
    if (glm::dot(dir, dir) < kTinySquared) {
        dir = seg[3] - seg[0];
    }
    if (glm::dot(dir, dir) < kTinySquared) {
        return {0.0f, 0.0f, 1.0f};
    }
    return glm::normalize(dir);
}

glm::vec3 VertexPath::pointAtDistance(float d, EndOfPath end) const {
    if (segments_.empty()) {
        return glm::vec3(0.0f);
    }
    const Place place = placeAt(d, end);
    return bezierPoint(segments_[static_cast<std::size_t>(place.segment)], place.t);
}

glm::vec3 VertexPath::directionAtDistance(float d, EndOfPath end) const {
    return directionAt(placeAt(d, end));
}

glm::vec3 VertexPath::normalAtDistance(float d, EndOfPath end) const {
    return rotationAtDistance(d, end) * glm::vec3(1.0f, 0.0f, 0.0f);
}

glm::quat VertexPath::rotationAtDistance(float d, EndOfPath end) const {
    return rotationAt(placeAt(d, end));
}

VertexPath::Pose VertexPath::poseAtDistance(float d, EndOfPath end) const {
    const Place place = placeAt(d, end);
    Pose pose;
    if (!segments_.empty())
        pose.point = bezierPoint(segments_[static_cast<std::size_t>(place.segment)], place.t);
    pose.rotation = rotationAt(place);
    return pose;
}

glm::quat VertexPath::rotationAt(Place place) const {
    const glm::vec3 forward = directionAt(place);
    // Right is level with the ground; a vertical direction has no such right, so it keeps +x.
    glm::vec3 right = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward);
    right = glm::dot(right, right) < kTinySquared ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::normalize(right);
    const glm::vec3 up = glm::cross(forward, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, up, forward)));
}

float VertexPath::timeAtDistance(float d, EndOfPath end) const {
    if (segments_.empty()) {
        return 0.0f;
    }
    const Place place = placeAt(d, end);
    return (static_cast<float>(place.segment) + place.t) / static_cast<float>(segments_.size());
}

} // namespace tv
