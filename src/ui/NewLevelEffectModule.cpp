#include "ui/NewLevelEffectModule.h"

#include "platform/core/Object.h"

namespace tv {

void NewLevelEffectModule::SetHolder(Object* newHolder) {
    Holder = newHolder;
    IsMove = true;
    Y = Holder ? Holder->node().localPosition().y : 0.0f;
}

void NewLevelEffectModule::physicsStep(float) {
    if (!IsMove)
        return;
    // Y may pass below 0 for one step before it settles there.
    if (Y > 0.0f) {
        Y -= Speed;
    } else {
        Y = 0.0f;
        IsMove = false;
    }
    if (Holder) {
        const glm::vec3 p = Holder->node().localPosition();
        Holder->node().setLocalPosition({p.x, Y, p.z});
    }
}

} // namespace tv
