#pragma once
// The play camera rig. It glides to the car of each move; CamMove is true
// while it is on its way.

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace tv {

class CameraController final : public ComponentOf<CameraController> {
public:
    bool CamMove = false;
    // Where the rig sits relative to the car it looks at.
    glm::vec3 Offset{0.0f, 12.0f, -9.0f};

    // Starts the glide towards a point seen from Offset.
    void MoveTo(const glm::vec3& target);

    void physicsStep(float dt) override;
    unsigned phases() const override { return kPhysicsStep; }

private:
    glm::vec3 target_{0.0f};
};

} // namespace tv
