#pragma once
// Fog of war for a side or orthographic view: the fog plane lies in the XY
// plane at planeOffset.z and follows the camera's x and y; distances to
// units are measured within that plane. The fog camera also copies the main
// camera's orthographic flag and size.

#include "fog/FowBase.h"

#include <vector>

namespace tv {

class Fow_Script2D final : public ComponentOf<Fow_Script2D, FowBase> {
public:
    // Every active unit, for the whole run; units add and remove themselves.
    static const std::vector<FowUnit*>& fowUnits() { return units_; }

protected:
    void copyProjection(Camera& fog, const Camera& main) const override;
    void placePlane(Node& plane, const glm::vec3& cameraPosition) const override;
    glm::vec3 referencePoint(const glm::vec3& unit, const glm::vec3& plane) const override;
    const std::vector<FowUnit*>& units() const override { return units_; }

private:
    friend class FowUnit;
    static std::vector<FowUnit*> units_;
};

} // namespace tv
