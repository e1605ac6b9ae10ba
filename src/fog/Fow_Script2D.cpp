/*
 * Fits the shared fog logic to a view along z by overriding the camera projection, the plane's
 * placement and the units' reference points.
 */
#include "fog/Fow_Script2D.h"

#include "platform/core/Node.h"
#include "platform/render/Camera.h"

namespace tv {

std::vector<FowUnit*> Fow_Script2D::units_;

void Fow_Script2D::copyProjection(Camera& fog, const Camera& main) const {
    fog.orthographic = main.orthographic;
    fog.orthographicSize = main.orthographicSize;
}

void Fow_Script2D::placePlane(Node& plane, const glm::vec3& camera) const {
    plane.setPosition({camera.x + planeOffset.x, camera.y + planeOffset.y, planeOffset.z});
    plane.setLocalEulerAngles({180.0f, 0.0f, planeRotation});
}

glm::vec3 Fow_Script2D::referencePoint(const glm::vec3& unit, const glm::vec3& plane) const {
    // A unit at (3, 4, 9) with the plane at z = -1 gives (3, 4, -1).
    return {unit.x, unit.y, plane.z};
}

} // namespace tv
