#include "cameras/CameraController.h"

#include "platform/core/Node.h"

namespace tv {

void CameraController::MoveTo(const glm::vec3& target) {
    target_ = target + Offset;
    CamMove = true;
}

void CameraController::physicsStep(float) {
    if (!CamMove)
        return;
    // A fixed share of the way per step, so the glide takes the same number
    // of steps whatever the frame rate.
    const glm::vec3 position = node().position();
    const glm::vec3 step = (target_ - position) * 0.1f;
    if (glm::length(target_ - position) < 0.01f) {
        node().setPosition(target_);
        CamMove = false;
        return;
    }
    node().setPosition(position + step);
}

} // namespace tv
