/*
 * Copies the state of the on-screen buttons into the car's touch inputs each frame. The car keeps
 * the last values it was given, so disabling the controls has to zero them or the car would drive
 * on.
 */
#include "drift_kit/VehicleTouchControls.h"

#include "drift_kit/VehicleController2017.h"
#include "platform/ui/Button.h"

namespace tv {

namespace {

bool held(const Ref<Button>& control) {
    // A missing, hidden or disabled button counts as released.
    return control && control->isActiveAndEnabled() && control->pressed();
}

float amount(const Ref<Button>& control) {
    return held(control) ? 1.0f : 0.0f;
}

} // namespace

void VehicleTouchControls::update(float) {
    if (!vehicle)
        return;
    vehicle->SetTouchSteer(amount(steerRight) - amount(steerLeft));
    vehicle->SetTouchThrottle(amount(throttle));
    vehicle->SetTouchBrake(amount(brake));
    vehicle->SetTouchHandbrake(held(handbrake));
}

void VehicleTouchControls::onDisable() {
    // Hidden controls let go of the car.
    if (!vehicle)
        return;
    vehicle->SetTouchSteer(0.0f);
    vehicle->SetTouchThrottle(0.0f);
    vehicle->SetTouchBrake(0.0f);
    vehicle->SetTouchHandbrake(false);
}

} // namespace tv
