/*
 * Moves the object with its wheel's hub each frame, then turns the wheel's sideways slip into
 * trail and smoke emission, start or stop calls on the drift manager, and a pitch factor that the
 * car's audio multiplies into its engine note. The slip is measured after the manager has been
 * fed, so the manager gets the drift flag of the previous frame together with the current speed.
 */
#include "drift_kit/SkidMarks.h"

#include "drift_kit/DriftManager.h"
#include "drift_kit/VehicleAudio2017.h"
#include "drift_kit/VehicleController2017.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

constexpr float kSlidingPitch = 1.4f;
constexpr float kGrippingPitch = 1.0f;
constexpr float kPitchRate = 10.0f;

} // namespace

void SkidMarks::onStart() {
    manager = DriftManager::FirstIn(*world());
    vehicleController = object().getComponentInParent<VehicleController2017>();
    vehicleAudio = object().getComponentInParent<VehicleAudio2017>();
}

void SkidMarks::followWheel() {
    const WheelCollider& wheel = *CorrespondingCollider;
    const Node& at = wheel.node();
    const glm::vec3 origin = at.transformPoint(wheel.center());
    const glm::vec3 up = at.up();
    RaycastHit hit;
    // The ray reaches as far as the tyre can at full suspension travel. A hit puts the node one
    // radius above the ground, at the hub; a miss leaves it hanging at full travel.
    if (world()->system<PhysicsWorld>().raycast(origin, -up, wheel.suspensionDistance() + wheel.radius(),
                                                &hit))
        node().setPosition(hit.point + up * wheel.radius());
    else
        node().setPosition(origin - up * wheel.suspensionDistance());
}

void SkidMarks::update(float dt) {
    if (manager) {
        manager->isDriftingTemp = isDrifting;
        if (vehicleController)
            manager->speed = vehicleController->currentSpeed;
    }
    if (!CorrespondingCollider)
        return;
    followWheel();

    WheelHit contact;
    const bool grounded = CorrespondingCollider->getGroundHit(contact);
    // The sign of the slip is dropped, so slides to either side count. A wheel in the air never
    // counts as sliding.
    const bool sliding = grounded && std::fabs(contact.sidewaysSlip) > kSlipThreshold;
    if (skidMarkTemplate)
        skidMarkTemplate->setEmitting(sliding);
    if (smoke)
        smoke->setEmission(sliding);
    isDrifting = sliding;
    if (manager) {
        if (sliding)
            manager->StartDrfit();
        else
            manager->StopDrift();
    }
    if (vehicleAudio) {
        const float target = sliding ? kSlidingPitch : kGrippingPitch;
        // The clamp stops a long frame from overshooting the target: 0.016 s closes 16% of the
        // gap, and 0.1 s or more closes it fully.
        const float t = std::clamp(dt * kPitchRate, 0.0f, 1.0f);
        vehicleAudio->pitchMultiplier += (target - vehicleAudio->pitchMultiplier) * t;
    }
}

} // namespace tv
