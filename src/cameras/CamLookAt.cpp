/*
 * Reads the target's position afresh on each update, so a moving target stays faced.
 */
#include "cameras/CamLookAt.h"

#include "platform/core/Object.h"

namespace tv {

void CamLookAt::update(float) {
    if (LookAtTransform)
        node().lookAt(LookAtTransform->node().position());
}

} // namespace tv
