/*
 * Compares local z with Pos2 on each step: short of it the train gets a velocity, otherwise it is
 * put back at Pos1's x and z with its own height kept.
 */
#include "hazards/TrainController.h"

#include "platform/core/Object.h"
#include "platform/physics/RigidBody.h"

namespace tv {

void TrainController::physicsStep(float /*dt*/) {
    if (!ObjectToMove || !Pos1 || !Pos2)
        return;
    Node& train = ObjectToMove->node();
    if (train.localPosition().z < Pos2->node().localPosition().z) {
        // Clearing the local turn first makes forward the parent's z axis when the velocity is
        // taken from it.
        train.setLocalEulerAngles(glm::vec3(0.0f));
        if (ObjectRb)
            ObjectRb->setVelocity(train.forward() * Speed);
        return;
    }
    const glm::vec3 start = Pos1->node().position();
    train.setPosition({start.x, train.position().y, start.z});
}

} // namespace tv
