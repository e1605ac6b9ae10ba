/*
 * Enabling the object starts a wait of Seconds, after which its world, if any, destroys it.
 */
#include "ui/FloatingLabel.h"

#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace tv {

void FloatingLabel::onEnable() {
    startRoutine("RemoveIE", RemoveIE(Seconds));
}

Routine FloatingLabel::RemoveIE(float seconds) {
    co_await WaitSeconds{seconds};
    if (World* w = world())
        w->destroy(&object());
}

} // namespace tv
