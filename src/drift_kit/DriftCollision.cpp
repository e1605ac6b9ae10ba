/*
 * Looks the manager up once on start; a wall contact then zeroes only the points not yet banked.
 */
#include "drift_kit/DriftCollision.h"

#include "drift_kit/DriftManager.h"
#include "platform/core/World.h"

namespace tv {

void DriftCollision::onStart() {
    manager = DriftManager::FirstIn(*world());
}

void DriftCollision::onContactBegin(const Collision& collision) {
    if (manager && collision.otherTag == cornerTag)
        manager->driftScore = 0.0f;
}

} // namespace tv
