#pragma once
// The free-driving car of the drift arena, on the physics wheels of its body:
// throttle, brake and reverse on one pair of pedals, steering with a little
// smoothing, an automatic gearbox and a handbrake that locks the handbrake
// wheels (the rear ones) so that the tail breaks loose.
//
// Keyboard: up / W throttle, down / S brake and reverse, left / A and
// right / D steer, space handbrake. On-screen controls feed the same inputs
// through the Set*Touch* operations; both add up.

#include "platform/core/Component.h"

#include <vector>

namespace tv {

class RigidBody;
class WheelCollider;

struct VehicleWheel {
    Ref<WheelCollider> collider;
    // The visible wheel, placed on the collider's pose every frame; optional.
    Ref<Object> model;
    bool steer = false;
    bool motor = false;
    bool handbrake = false;
};

class VehicleController2017 final : public ComponentOf<VehicleController2017> {
public:
    std::vector<VehicleWheel> wheels;

    // Torque on each driven wheel in first gear (N·m); the other gears give
    // less by their ratios.
    float maxMotorTorque = 1400.0f;
    // Each gear's ratio, first to last; gear i tops out at
    // maxSpeed x last ratio / ratio i.
    std::vector<float> gearRatios{3.2f, 2.2f, 1.6f, 1.2f, 0.95f};
    float maxSpeed = 160.0f;         // km/h, in the last gear
    float maxReverseSpeed = 30.0f;   // km/h
    float reverseTorqueShare = 0.6f; // of the first gear's torque
    // Revs (fraction of a gear's top speed) at which the box shifts.
    float shiftUpRevs = 0.92f;
    float shiftDownRevs = 0.55f;
    float shiftTime = 0.25f;         // seconds without drive during a shift
    float brakeTorque = 2500.0f;     // N·m on every wheel
    float handbrakeTorque = 6000.0f; // N·m on the handbrake wheels
    float maxSteerAngle = 32.0f;     // degrees
    float steerSpeed = 5.0f;         // full steering travel per second

    // Read by the skid marks and the audio: the speed in km/h, either way.
    float currentSpeed = 0.0f;

    // On-screen controls: steering -1 (left) to 1 (right), pedals 0 to 1.
    void SetTouchSteer(float value);
    void SetTouchThrottle(float value);
    void SetTouchBrake(float value);
    void SetTouchHandbrake(bool held);

    // 1 to the number of gears going forward, -1 in reverse.
    int CurrentGear() const { return gear_; }
    int GearCount() const { return static_cast<int>(ratios().size()); }
    // Top speed of a forward gear (1-based), km/h.
    float GearTopSpeed(int gear) const;
    // How far the current gear is wound up, 0 at rest to 1 at its top speed.
    float EngineRevs() const { return revs_; }
    bool IsShifting() const { return shiftLeft_ > 0.0f; }
    // The pedal that drives the car in its current direction, 0 to 1.
    float Throttle() const { return drive_; }
    bool Handbrake() const { return handbrake_; }
    // Speed along the body's forward axis, km/h (negative backwards).
    float ForwardSpeed() const { return forwardSpeed_; }

    void physicsStep(float dt) override;
    void update(float dt) override;
    unsigned phases() const override { return kUpdate | kPhysicsStep; }

private:
    std::vector<float> ratios() const;
    void readInput(float& steer, float& throttle, float& brake, bool& handbrake) const;
    void shift(float throttle);

    float touchSteer_ = 0.0f;
    float touchThrottle_ = 0.0f;
    float touchBrake_ = 0.0f;
    bool touchHandbrake_ = false;

    float steer_ = 0.0f;
    float forwardSpeed_ = 0.0f;
    float revs_ = 0.0f;
    float drive_ = 0.0f;
    float shiftLeft_ = 0.0f;
    int gear_ = 1;
    bool handbrake_ = false;
};

} // namespace tv
