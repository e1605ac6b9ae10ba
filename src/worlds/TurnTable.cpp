#include "worlds/TurnTable.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

#include <algorithm>

namespace tv {

void TurnTable::onStart() {
    yaw_ = StartYaw;
    presses_ = engine().input().presses();
    node().setEulerAngles({0.0f, yaw_, 0.0f});
}

void TurnTable::update(float dt) {
    if (const unsigned long long presses = engine().input().presses(); presses != presses_) {
        presses_ = presses;
        idle_ = 0.0f;
    }
    idle_ += dt;
    const float target = idle_ < TurnSeconds ? 1.0f : 0.0f;
    const float step = EaseSeconds > 0.0f ? dt / EaseSeconds : 1.0f;
    speed_ = target > speed_ ? std::min(target, speed_ + step) : std::max(target, speed_ - step);
    // A stand at rest is not moved at all: the frame stays the same as the last.
    if (speed_ <= 0.0f)
        return;
    yaw_ += DegreesPerSecond * speed_ * dt;
    if (yaw_ >= 360.0f)
        yaw_ -= 360.0f;
    node().setEulerAngles({0.0f, yaw_, 0.0f});
}

} // namespace tv
