/*
 * Turns the cone to a random whole-degree heading about its y axis when it is created; without a
 * random service the heading is 0.
 */
#include "hazards/KonusController.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/services/Random.h"

namespace tv {

void KonusController::onCreate() {
    if (!MyNode)
        return;
    Random* random = engine().services().random;
    const int heading = random ? random->range(0, 360) : 0;
    MyNode->node().setEulerAngles({0.0f, static_cast<float>(heading), 0.0f});
}

} // namespace tv
