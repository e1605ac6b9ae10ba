#pragma once
// How the hazards' movers drive a car's body: they set its velocity along
// the ground every physics step. The body keeps the vertical speed that its
// wheels and gravity give it, so it rides on its suspension instead of
// sinking a little every step.

#include <glm/vec3.hpp>

namespace tv {

class RigidBody;

void driveBody(RigidBody& body, const glm::vec3& groundVelocity);

} // namespace tv
