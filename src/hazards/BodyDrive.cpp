/*
 * Replaces a body's x and z velocity while adding the drive's y to the current vertical speed.
 */
#include "hazards/BodyDrive.h"

#include "platform/physics/RigidBody.h"

namespace tv {

void driveBody(RigidBody& body, const glm::vec3& groundVelocity) {
    body.setVelocity({groundVelocity.x, groundVelocity.y + body.velocity().y, groundVelocity.z});
}

} // namespace tv
