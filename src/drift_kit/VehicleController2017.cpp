/*
 * Turns keys and touch inputs into steering angle, motor torque and brake torque for each wheel on
 * every physics step. The order inside the step matters: the measured speed decides the direction,
 * the direction decides which pedal drives and which one stops, and the gear then sets the torque.
 * Speed, revs and the driving pedal stay in fields for other components to read. Touch values hold
 * until a setter replaces them, and the per-frame update only places the wheel models.
 */
#include "drift_kit/VehicleController2017.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

constexpr float kMetresPerSecondToKmh = 3.6f;
// Below this the brake pedal backs the car up and the throttle takes it
// out of reverse (km/h).
constexpr float kStandstill = 2.0f;
// A little drag from the drivetrain when no pedal is down (N·m per wheel).
constexpr float kCoastBrakeTorque = 40.0f;

// NaN would slip through the clamp and end up in the wheels, so any non-finite value, infinity
// included, becomes 0.
float unit(float value, float low) {
    return std::isfinite(value) ? std::clamp(value, low, 1.0f) : 0.0f;
}

} // namespace

void VehicleController2017::SetTouchSteer(float value) {
    touchSteer_ = unit(value, -1.0f);
}

void VehicleController2017::SetTouchThrottle(float value) {
    touchThrottle_ = unit(value, 0.0f);
}

void VehicleController2017::SetTouchBrake(float value) {
    touchBrake_ = unit(value, 0.0f);
}

void VehicleController2017::SetTouchHandbrake(bool held) {
    touchHandbrake_ = held;
}

// The result is never empty and holds only positive finite ratios, so callers may divide by any
// entry and use the first and last freely. Gear numbers count these usable ratios, not the raw
// entries of gearRatios.
std::vector<float> VehicleController2017::ratios() const {
    std::vector<float> usable;
    for (float r : gearRatios)
        if (std::isfinite(r) && r > 0.0f)
            usable.push_back(r);
    if (usable.empty())
        usable.push_back(1.0f);
    return usable;
}

float VehicleController2017::GearTopSpeed(int gear) const {
    const std::vector<float> r = ratios();
    // Gears out of range are clamped, so reverse (-1) reads as first gear. With the defaults first
    // gear tops out at 160 * 0.95 / 3.2 = 47.5 km/h.
    const size_t i = static_cast<size_t>(std::clamp(gear, 1, static_cast<int>(r.size())) - 1);
    return maxSpeed * r.back() / r[i];
}

void VehicleController2017::readInput(float& steer, float& throttle, float& brake, bool& handbrake) const {
    const Input& in = engine().input();
    const auto held = [&in](int a, int b) { return in.keyHeld(a) || in.keyHeld(b); };
    const float keySteer = (held(Input::kKeyRight, Input::kKeyD) ? 1.0f : 0.0f) -
                           (held(Input::kKeyLeft, Input::kKeyA) ? 1.0f : 0.0f);
    // Opposite inputs cancel out, and the same direction from keys and touch together still ends
    // at full lock.
    steer = std::clamp(keySteer + touchSteer_, -1.0f, 1.0f);
    throttle = std::max(held(Input::kKeyUp, Input::kKeyW) ? 1.0f : 0.0f, touchThrottle_);
    brake = std::max(held(Input::kKeyDown, Input::kKeyS) ? 1.0f : 0.0f, touchBrake_);
    handbrake = in.keyHeld(Input::kKeySpace) || touchHandbrake_;
}

void VehicleController2017::shift(float throttle) {
    // While a shift is running, the gear changes neither up nor down.
    if (shiftLeft_ > 0.0f)
        return;
    const float speed = std::max(forwardSpeed_, 0.0f);
    // With the defaults first gear shifts up above 43.7 km/h and second drops back below about 26
    // km/h; the gap between them keeps the box from hunting. Only an upshift needs throttle and
    // starts the pause in drive. Each call moves one gear at most.
    if (gear_ < GearCount() && throttle > 0.0f && speed > GearTopSpeed(gear_) * shiftUpRevs) {
        ++gear_;
        shiftLeft_ = shiftTime;
    } else if (gear_ > 1 && speed < GearTopSpeed(gear_ - 1) * shiftDownRevs) {
        --gear_;
    }
}

void VehicleController2017::physicsStep(float dt) {
    RigidBody* body = object().getComponent<RigidBody>();
    if (!body)
        return;
    float steerInput = 0.0f, throttle = 0.0f, brake = 0.0f;
    readInput(steerInput, throttle, brake, handbrake_);

    const glm::vec3 velocity = body->velocity();
    forwardSpeed_ = glm::dot(velocity, node().forward()) * kMetresPerSecondToKmh;
    currentSpeed = glm::length(velocity) * kMetresPerSecondToKmh;
    // At the default 5 per second a 0.02 s step moves the steering by up to 0.1, so centre to full
    // lock takes 0.2 s. The floor at 0 keeps the clamp bounds in order.
    const float steerStep = std::max(steerSpeed, 0.0f) * dt;
    steer_ += std::clamp(steerInput - steer_, -steerStep, steerStep);

    // The pedals swap roles in reverse; the direction changes only near rest.
    if (gear_ > 0 && brake > 0.0f && throttle == 0.0f && forwardSpeed_ < kStandstill) {
        gear_ = -1;
        // A shift still counting down would hold back the torque in reverse.
        shiftLeft_ = 0.0f;
    } else if (gear_ < 0 && throttle > 0.0f && forwardSpeed_ > -kStandstill) {
        gear_ = 1;
    }
    const bool forward = gear_ > 0;
    drive_ = forward ? throttle : brake;
    const float stop = forward ? brake : throttle;

    // This one list serves both the limit on gear_ and the lookup of the torque share below, so
    // the index stays in range. Reverse passes the limit unchanged.
    const std::vector<float> r = ratios();
    // The ratios may have been laid out anew with fewer gears.
    gear_ = std::min(gear_, static_cast<int>(r.size()));
    if (forward)
        shift(drive_);
    const float top = forward ? GearTopSpeed(gear_) : maxReverseSpeed;
    const float along = std::fabs(forwardSpeed_);
    revs_ = top > 0.0f ? std::clamp(along / top, 0.0f, 1.0f) : 0.0f;

    float torque = 0.0f;
    if (shiftLeft_ > 0.0f) {
        shiftLeft_ -= dt;
    } else if (along < top) {
        // With the defaults second gear gives 1400 * 2.2 / 3.2 = 962.5 N·m and reverse gives -840.
        // No torque is applied at or above the top speed, which is what holds the car to its
        // limit.
        const float share = forward ? r[static_cast<size_t>(gear_ - 1)] / r.front() : -reverseTorqueShare;
        torque = maxMotorTorque * share * drive_;
    }

    for (VehicleWheel& w : wheels) {
        WheelCollider* c = w.collider.get();
        if (!c)
            continue;
        // A locked wheel gets no motor torque, and the handbrake torque replaces the pedal's. The
        // coasting drag applies only when neither pedal is down.
        const bool locked = handbrake_ && w.handbrake;
        c->steerAngle = w.steer ? steer_ * maxSteerAngle : 0.0f;
        c->motorTorque = w.motor && !locked ? torque : 0.0f;
        if (locked)
            c->brakeTorque = handbrakeTorque;
        else if (stop > 0.0f)
            c->brakeTorque = stop * brakeTorque;
        else
            c->brakeTorque = drive_ > 0.0f ? 0.0f : kCoastBrakeTorque;
    }
}

void VehicleController2017::update(float) {
    for (const VehicleWheel& w : wheels) {
        if (!w.collider || !w.model)
            continue;
        glm::vec3 position;
        glm::quat rotation;
        w.collider->getWorldPose(position, rotation);
        w.model->node().setPositionAndRotation(position, rotation);
    }
}

} // namespace tv
