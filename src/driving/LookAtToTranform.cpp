/*
 * Turns this node towards its target each frame, or at once through UpdateLookAt.
 */
#include "driving/LookAtToTranform.h"

#include "platform/core/Object.h"

namespace tv {

void LookAtToTranform::UpdateLookAt() {
    if (LookAtTranform)
        node().lookAt(LookAtTranform->node().position());
}

void LookAtToTranform::update(float) {
    UpdateLookAt();
}

} // namespace tv
