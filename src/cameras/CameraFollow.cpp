/*
 * The heading is eased first, from the camera's position before this step's move, and the position
 * follows. Both use a share of the remaining way, so the motion slows as it closes in.
 */
#include "cameras/CameraFollow.h"

#include "platform/core/Object.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

// Linear blend of rotations along the shorter way, normalised.
glm::quat lerpRotation(const glm::quat& from, glm::quat to, float t) {
    // A quaternion and its negation are the same rotation; without the flip a negative dot would
    // blend the long way round.
    if (glm::dot(from, to) < 0.0f)
        to = -to;
    return glm::normalize(from * (1.0f - t) + to * t);
}

} // namespace

void CameraFollow::onStart() {
    initialCameraPosition = node().position();
    if (carTransform)
        initialCarPosition = carTransform->node().position();
    // The offset is in world axes, so the camera does not swing round when the car turns.
    absoluteInitCameraPosition = initialCameraPosition - initialCarPosition;
}

void CameraFollow::physicsStep(float dt) {
    if (!carTransform)
        return;
    Node& self = node();
    const glm::vec3 car = carTransform->node().position();
    const glm::vec3 look = car - self.position();
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // Straight above or below the car the heading is undefined: keep it.
    if (glm::dot(look, look) > 1e-12f && std::abs(glm::dot(glm::normalize(look), up)) < 0.9999f) {
        const glm::quat wanted = glm::quatLookAtLH(glm::normalize(look), up);
        self.setRotation(lerpRotation(self.rotation(), wanted, std::clamp(lookSpeed * dt, 0.0f, 1.0f)));
    }
    // With followSpeed 2 and a 0.02 s step, t is 0.04; the clamp stops a long step from
    // overshooting.
    const float t = std::clamp(followSpeed * dt, 0.0f, 1.0f);
    self.setPosition(glm::mix(self.position(), car + absoluteInitCameraPosition, t));
}

} // namespace tv
