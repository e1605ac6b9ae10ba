#pragma once
// Fog of war for a perspective camera looking down on the ground: the fog
// plane lies in the horizontal XZ plane at planeOffset.y and follows the
// camera's x and z; distances to units are measured within that plane.

#include "fog/FowBase.h"

#include <vector>

namespace tv {

class Fow_Script final : public ComponentOf<Fow_Script, FowBase> {
public:
    // Every active unit, for the whole run; units add and remove themselves.
    static const std::vector<FowUnit*>& fowUnits() { return units_; }

protected:
    void placePlane(Node& plane, const glm::vec3& cameraPosition) const override;
    glm::vec3 referencePoint(const glm::vec3& unit, const glm::vec3& plane) const override;
    const std::vector<FowUnit*>& units() const override { return units_; }

private:
    friend class FowUnit;
    static std::vector<FowUnit*> units_;
};

} // namespace tv
