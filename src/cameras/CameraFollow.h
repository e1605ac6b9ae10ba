#pragma once
// A chase camera: keeps the offset to the car it had on first activation and
// eases its position and its look towards the car every physics step.

#include "platform/core/Component.h"

#include <glm/vec3.hpp>

namespace tv {

class CameraFollow final : public ComponentOf<CameraFollow> {
public:
    Ref<Object> carTransform;
    // Rates per second, applied with the physics step time.
    float followSpeed = 2.0f;
    float lookSpeed = 5.0f;
    glm::vec3 initialCameraPosition{0.0f};
    glm::vec3 initialCarPosition{0.0f};
    glm::vec3 absoluteInitCameraPosition{0.0f};

    void onStart() override;
    void physicsStep(float dt) override;
    unsigned phases() const override { return kPhysicsStep; }
};

} // namespace tv
