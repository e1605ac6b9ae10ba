/*
 * Turns routes and hazard outlines into simple shapes in a mesh builder. Routes are first sampled
 * into lot points, which the ribbon code joins with one box per segment; rings reuse that code
 * with points on a circle. Colour is left to the caller, who sets it on the builder before asking
 * for a shape.
 */
#include "levels/PlanMarks.h"

#include "platform/bezier/BezierPath.h"
#include "platform/render/Mesh.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tv::plan_mark {

namespace {

constexpr float kRouteStep = 0.5f;

} // namespace

// The turn is applied first and the move second, so a shape spins about its own origin.
glm::mat4 placed(const glm::vec3& at, float yaw) {
    return glm::rotate(glm::translate(glm::mat4(1.0f), at), glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f));
}

std::vector<glm::vec3> sampled(const PathDesc& path) {
    std::vector<glm::vec3> points;
    const std::optional<BezierPath> bezier = BezierPath::create(path.points);
    if (!bezier)
        return points;
    const VertexPath& vp = bezier->vertexPath();
    // The last step is cut to the path's length so the end is always included: 1.2 m gives samples
    // at 0, 0.5, 1.0 and 1.2.
    for (float d = 0.0f;; d += kRouteStep) {
        const float at = std::min(d, vp.length());
        points.push_back(onLot(path.pose, vp.pointAtDistance(at, EndOfPath::Stop)));
        if (at >= vp.length())
            return points;
    }
}

float yawAlong(const glm::vec3& from, const glm::vec3& to) {
    // With x as the first argument, yaw 0 faces +z and yaw 90 faces +x.
    return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}

void ribbon(MeshBuilder& mesh, const std::vector<glm::vec3>& points, float width, float dash) {
    float run = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) {
        const glm::vec3 a = points[i - 1], b = points[i];
        const float length = glm::distance(a, b);
        // A segment is drawn or skipped whole, by where it starts: with a dash of 2, starts from 0
        // up to 2 are drawn and from 2 up to 4 left out.
        const bool gap = dash > 0.0f && static_cast<int>(run / dash) % 2 == 1;
        run += length;
        if (gap || length < 1e-4f)
            continue;
        // Half a width of extra length makes neighbouring boxes overlap, which fills the corners
        // of a bend.
        mesh.transform(placed((a + b) * 0.5f + glm::vec3(0.0f, kLift, 0.0f), yawAlong(a, b)))
            .box({width, 0.02f, length + width * 0.5f});
    }
}

void arrowHead(MeshBuilder& mesh, const glm::vec3& tip, float yaw, float size) {
    // Slightly higher than the ribbons, so a head stays visible on top of its line.
    const float y = kLift + 0.015f;
    mesh.transform(placed(tip, yaw))
        .triangle({size * 0.6f, y, -size}, {0.0f, y, 0.0f}, {-size * 0.6f, y, -size});
}

void ring(MeshBuilder& mesh, const glm::vec3& centre, float radius, float width) {
    std::vector<glm::vec3> points;
    // Step 48 is 360 degrees and repeats the first point, which closes the ring.
    for (int i = 0; i <= 48; ++i) {
        const float a = glm::radians(7.5f * static_cast<float>(i));
        points.push_back(centre + glm::vec3(std::sin(a), 0.0f, std::cos(a)) * radius);
    }
    ribbon(mesh, points, width);
}

void post(MeshBuilder& mesh, const glm::vec3& at, float radius, float height) {
    const glm::mat4 centre = glm::translate(glm::mat4(1.0f), at + glm::vec3(0.0f, height / 2, 0.0f));
    mesh.transform(glm::rotate(centre, glm::radians(90.0f), {0.0f, 0.0f, 1.0f})).cylinder(radius, height, 12);
}

} // namespace tv::plan_mark
