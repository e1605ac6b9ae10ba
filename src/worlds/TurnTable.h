#pragma once
// Turns a car's stand slowly about the vertical, as in a showroom. The turn
// eases to a stop once the player has left the screen alone for a while, so
// a screen nobody touches goes still and costs no drawing; the next press
// anywhere starts it again.

#include "platform/core/Component.h"

namespace tv {

class TurnTable final : public ComponentOf<TurnTable> {
public:
    float DegreesPerSecond = 18.0f;
    // Where the turn starts: the car shows its front three-quarter first.
    float StartYaw = 200.0f;
    // Seconds of turning after the screen opens or after the last press.
    float TurnSeconds = 20.0f;
    // Seconds the turn takes to slow to a stop, and to come up to speed again.
    float EaseSeconds = 2.0f;

    void onStart() override;
    void update(float dt) override;
    unsigned phases() const override { return kUpdate; }

    // The share of full speed the stand turns at now, 0 when it stands still.
    float speedShare() const { return speed_; }

private:
    float yaw_ = 0.0f;
    float speed_ = 1.0f;
    float idle_ = 0.0f;
    unsigned long long presses_ = 0;
};

} // namespace tv
