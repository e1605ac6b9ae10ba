/*
 * Works out an anchor's point afresh on each call, so it follows a moving target, and registers
 * new anchors with UiRegistry.
 */
#include "platform/ui/WorldAnchor.h"

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/ui/UiRegistry.h"

namespace tv {

glm::vec3 WorldAnchor::worldPoint() const {
    const Object* base = target ? target.get() : &object();
    return base->node().position() + worldOffset;
}

void WorldAnchor::onCreate() {
    world()->system<UiRegistry>().add(this);
}

} // namespace tv
