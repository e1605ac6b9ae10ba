#pragma once
// One per wheel: follows its wheel on the ground, and while the wheel slides
// sideways (|slip| > 0.14) lays its skid trail, puffs smoke, keeps the drift
// running and lifts the engine note.

#include "platform/core/Component.h"

namespace tv {

class DriftManager;
class ParticleSystem;
class TrailRenderer;
class VehicleAudio2017;
class VehicleController2017;
class WheelCollider;

class SkidMarks final : public ComponentOf<SkidMarks> {
public:
    static constexpr float kSlipThreshold = 0.14f;

    Ref<WheelCollider> CorrespondingCollider;
    Ref<TrailRenderer> skidMarkTemplate;
    Ref<ParticleSystem> smoke;
    // Found on first activation: on this object or above it, and in the world.
    Ref<VehicleController2017> vehicleController;
    Ref<VehicleAudio2017> vehicleAudio;
    Ref<DriftManager> manager;
    bool isDrifting = false;

    void onStart() override;
    void update(float dt) override;
    unsigned phases() const override { return kUpdate; }

private:
    void followWheel();
};

} // namespace tv
