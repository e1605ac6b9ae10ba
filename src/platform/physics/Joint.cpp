/*
 * Registers a joint with the physics world while it is enabled and asks that world whether a
 * constraint holds it; enabling only adds a record, and the constraint follows in a later sync.
 */
#include "platform/physics/Joint.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace tv {

bool Joint::isConnected() const {
    if (!link_.registered)
        return false;
    const World* w = world();
    const PhysicsWorld* physics = w ? w->findSystem<PhysicsWorld>() : nullptr;
    return physics && physics->jointConnected(*this);
}

void Joint::onEnable() {
    if (World* w = world())
        w->system<PhysicsWorld>().addJoint(*this);
}

void Joint::onDisable() {
    if (World* w = world())
        if (PhysicsWorld* physics = w->findSystem<PhysicsWorld>())
            physics->removeJoint(*this);
}

} // namespace tv
