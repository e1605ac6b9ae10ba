#include "cameras/CamRotationFollower.h"

#include "platform/core/Object.h"

namespace tv {

namespace {

// Pitch and roll dropped, the camera's yaw kept.
void faceHeadingOf(Node& self, const Ref<Object>& camera) {
    if (camera)
        self.setEulerAngles({0.0f, camera->node().eulerAngles().y, 0.0f});
}

} // namespace

void CamRotationFollower::update(float) {
    faceHeadingOf(node(), CameraTranform);
}

void FixedCamRotateFollower::physicsStep(float) {
    faceHeadingOf(node(), CameraTranform);
}

} // namespace tv
