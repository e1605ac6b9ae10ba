/*
 * Checks the other object's tag, and the pending-destroy test keeps a second contact from leaving
 * the effect twice.
 */
#include "hazards/PowerUp.h"

#include "common/Vocabulary.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace tv {

void PowerUp::onTriggerEnter(const Collision& collision) {
    if (tagOf(collision.otherTag) != Tag::Player || object().destroyPending())
        return;
    if (pickupEffect)
        world()->instantiate(*pickupEffect, node().position(), node().rotation());
    world()->destroy(&object());
}

} // namespace tv
