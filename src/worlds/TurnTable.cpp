/*
 * Keeps its own yaw, starting from StartYaw, advances it by speed times dt and wraps it past 360.
 */
#include "worlds/TurnTable.h"

#include "platform/core/Object.h"

namespace tv {

void TurnTable::onStart() {
    yaw_ = StartYaw;
    node().setEulerAngles({0.0f, yaw_, 0.0f});
}

void TurnTable::update(float dt) {
    yaw_ += DegreesPerSecond * dt;
    if (yaw_ >= 360.0f)
        yaw_ -= 360.0f;
    node().setEulerAngles({0.0f, yaw_, 0.0f});
}

} // namespace tv
