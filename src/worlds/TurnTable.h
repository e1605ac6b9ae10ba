#pragma once
// Turns a car's stand slowly about the vertical, as in a showroom.

#include "platform/core/Component.h"

namespace tv {

class TurnTable final : public ComponentOf<TurnTable> {
public:
    float DegreesPerSecond = 18.0f;
    // Where the turn starts: the car shows its front three-quarter first.
    float StartYaw = 200.0f;

    void onStart() override;
    void update(float dt) override;
    unsigned phases() const override { return kUpdate; }

private:
    float yaw_ = 0.0f;
};

} // namespace tv
