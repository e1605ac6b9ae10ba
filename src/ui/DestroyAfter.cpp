/*
 * Adds up the update time and has the world destroy the object once Seconds is reached.
 */
#include "ui/DestroyAfter.h"

#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace tv {

void DestroyAfter::update(float dt) {
    age_ += dt;
    if (age_ >= Seconds)
        if (World* w = world())
            w->destroy(&object());
}

} // namespace tv
