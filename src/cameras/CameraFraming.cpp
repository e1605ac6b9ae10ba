#include "cameras/CameraFraming.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tv {

namespace {

// Points seen from the camera's unframed place: across (x), up (y) and along
// the view (z). Moving the camera by (a, b, c) in its own axes takes that off.
struct Seen {
    glm::vec3 at;
    // The window's part the point must project into, as view-plane slopes.
    glm::vec2 low, high;
};

// The camera's shift along one of its axes that keeps every point inside,
// for a camera moved `c` along its view; empty when none does.
std::optional<float> shiftFor(const std::vector<Seen>& points, int axis, float c) {
    float low = -std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::max();
    for (const Seen& p : points) {
        const float depth = p.at.z - c;
        low = std::max(low, p.at[axis] - p.high[axis] * depth);
        high = std::min(high, p.at[axis] - p.low[axis] * depth);
    }
    if (low > high)
        return std::nullopt;
    return 0.5f * (low + high);
}

} // namespace

std::optional<glm::vec3> framedCameraPosition(const FramingView& view, const std::vector<glm::vec3>& whole,
                                              const std::vector<glm::vec3>& clear) {
    if ((whole.empty() && clear.empty()) || view.screen.x < 1.0f || view.screen.y < 1.0f)
        return std::nullopt;
    const glm::quat turn = view.rigRotation * view.cameraRotation;
    const glm::vec3 origin = view.rigPosition + view.rigRotation * view.cameraPosition;
    const glm::vec3 right = turn * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 up = turn * glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 forward = turn * glm::vec3(0.0f, 0.0f, 1.0f);
    const float tanV = std::tan(glm::radians(std::clamp(view.fieldOfView, 1.0f, 170.0f)) * 0.5f);
    const float tanH = tanV * view.screen.x / view.screen.y;
    // Window pixels to view-plane slopes (y up).
    auto slopeX = [&](float px) { return (2.0f * px / view.screen.x - 1.0f) * tanH; };
    auto slopeY = [&](float py) { return (1.0f - 2.0f * py / view.screen.y) * tanV; };
    const float m = view.margin;
    const glm::vec2 windowLow{slopeX(m), slopeY(view.screen.y - m)};
    const glm::vec2 windowHigh{slopeX(view.screen.x - m), slopeY(m)};
    const glm::vec2 bandLow{slopeX(m), slopeY(view.clearBottom - m)};
    const glm::vec2 bandHigh{slopeX(view.screen.x - m), slopeY(view.clearTop + m)};
    if (bandLow.y >= bandHigh.y)
        return std::nullopt;

    std::vector<Seen> points;
    float nearest = std::numeric_limits<float>::max();
    auto add = [&](const glm::vec3& p, glm::vec2 low, glm::vec2 high) {
        const glm::vec3 d = p - origin;
        points.push_back({{glm::dot(d, right), glm::dot(d, up), glm::dot(d, forward)}, low, high});
        nearest = std::min(nearest, points.back().at.z);
    };
    for (const glm::vec3& p : whole)
        add(p, windowLow, windowHigh);
    for (const glm::vec3& p : clear)
        add(p, bandLow, bandHigh);

    // Moving back along the view only widens what fits, so the closest place
    // that fits is found by halving; every point stays a metre in front.
    constexpr float kNearest = 1.0f;
    constexpr float kFurthest = 400.0f;
    auto fits = [&](float c) { return shiftFor(points, 0, c) && shiftFor(points, 1, c); };
    float high = nearest - kNearest;
    float low = high - kFurthest;
    if (!fits(low))
        return std::nullopt;
    if (!fits(high)) {
        for (int i = 0; i < 40; ++i) {
            const float mid = 0.5f * (low + high);
            (fits(mid) ? low : high) = mid;
        }
        high = low;
    }
    const float c = high;
    const float a = *shiftFor(points, 0, c);
    const float b = *shiftFor(points, 1, c);
    const glm::vec3 world = origin + right * a + up * b + forward * c;
    return glm::inverse(view.rigRotation) * (world - view.rigPosition);
}

} // namespace tv
