/*
 * Multiplies the step's turn onto the right of the local rotation, so it acts about the node's own
 * axes.
 */
#include "hazards/Rotater.h"

#include "platform/core/Node.h"

namespace tv {

void Rotater::physicsStep(float /*dt*/) {
    node().setLocalRotation(node().localRotation() * quatFromEuler({x, y, z}));
}

} // namespace tv
