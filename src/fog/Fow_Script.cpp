#include "fog/Fow_Script.h"

#include "platform/core/Node.h"

namespace tv {

std::vector<FowUnit*> Fow_Script::units_;

void Fow_Script::placePlane(Node& plane, const glm::vec3& camera) const {
    plane.setPosition({camera.x + planeOffset.x, planeOffset.y, camera.z + planeOffset.z});
    // The template lies in its local XY plane; 270 about x lays it flat.
    plane.setLocalEulerAngles({270.0f, 0.0f, planeRotation});
}

glm::vec3 Fow_Script::referencePoint(const glm::vec3& unit, const glm::vec3& plane) const {
    return {unit.x, plane.y, unit.z};
}

} // namespace tv
