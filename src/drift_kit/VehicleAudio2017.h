#pragma once
// The car's sound: an engine note whose pitch climbs with the speed (and
// drops back a little at each gear change), raised further by
// pitchMultiplier while the tyres slide; a tyre screech as loud as the worst
// wheel slides; a bump or a crash when the body hits something.

#include "platform/core/Component.h"

namespace tv {

class VehicleController2017;

class VehicleAudio2017 final : public ComponentOf<VehicleAudio2017> {
public:
    // Written by the skid marks: 1 when gripping, up to 1.4 when sliding.
    float pitchMultiplier = 1.0f;
    float minPitch = 0.6f;
    float maxPitch = 1.9f;
    // How much of the pitch follows the road speed; the rest follows the
    // current gear's revs.
    float speedShare = 0.35f;
    float idleVolume = 0.35f;
    float fullVolume = 0.8f;
    float screechVolume = 0.7f;
    // Sideways slip at which the screech starts, and where it is loudest.
    float screechSlip = 0.14f;
    float fullScreechSlip = 0.45f;
    // Contact impulses (N·s): above crashImpulse a crash, above bumpImpulse a bump.
    float crashImpulse = 6000.0f;
    float bumpImpulse = 400.0f;

    // What the last frame asked for.
    float enginePitch() const { return enginePitch_; }
    float engineVolume() const { return engineVolume_; }
    float screechLevel() const { return screech_; }

    void onStart() override;
    void update(float dt) override;
    void onDisable() override;
    void onContactBegin(const Collision& collision) override;
    unsigned phases() const override { return kUpdate; }

private:
    Ref<VehicleController2017> vehicle_;
    float enginePitch_ = 0.0f;
    float engineVolume_ = 0.0f;
    float screech_ = 0.0f;
};

} // namespace tv
