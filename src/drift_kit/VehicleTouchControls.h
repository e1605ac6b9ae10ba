#pragma once
// On-screen driving controls: while a control is held its input reaches the
// car's touch inputs (steer left and right, throttle, brake, handbrake).

#include "platform/core/Component.h"

namespace tv {

class Button;
class VehicleController2017;

class VehicleTouchControls final : public ComponentOf<VehicleTouchControls> {
public:
    Ref<VehicleController2017> vehicle;
    Ref<Button> steerLeft;
    Ref<Button> steerRight;
    Ref<Button> throttle;
    Ref<Button> brake;
    Ref<Button> handbrake;

    void update(float dt) override;
    void onDisable() override;
    unsigned phases() const override { return kUpdate; }
};

} // namespace tv
