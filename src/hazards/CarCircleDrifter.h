#pragma once
// A car that drifts in circles on the spot until it is hit. A pivot turns
// every physics step and carries a follower whose forward is the car's
// direction of travel; the car's nose aims at a point ahead of it, so it
// slides round sideways. Its speed and its turn rate swing in triangle
// waves about their start values, which makes the circle wobble like a
// drift.

#include "platform/core/Component.h"

namespace tv {

class ParticleSystem;
class RigidBody;
class TrailRenderer;

class CarCircleDrifter final : public ComponentOf<CarCircleDrifter> {
public:
    // How far the speed and the turn rate swing about their start values.
    static constexpr float kGaneSwing = 1.0f;
    static constexpr float kRotateSwing = 0.125f;

    // Turns about its own y axis every physics step.
    Ref<Object> Rotater;
    // Its forward is the car's direction of travel; it turns with the pivot.
    Ref<Object> RotateFollower;
    // Where the car's nose aims.
    Ref<Object> LookAtNode;
    // Turns to look at LookAtNode; the car takes its rotation.
    Ref<Object> LookAtFollower;
    Ref<RigidBody> CarRb;
    // Degrees per physics step.
    float RotateSpeed = 0.0f;
    // Units per second.
    float RbGane = 0.0f;
    // Change of RbGane and of RotateSpeed per physics step; their signs flip.
    float GaneSpeed = 0.0f;
    float RotateFixSpeed = 0.0f;
    Ref<ParticleSystem> Ps1;
    Ref<ParticleSystem> Ps2;
    Ref<TrailRenderer> Tr1;
    Ref<TrailRenderer> Tr2;
    bool IsMove = false;
    float StartRbGane = 0.0f;
    float StartRotateSpeed = 0.0f;

    // Stops circling for good: no more smoke, no more skid marks.
    void StopMove();

    // The smoke and trails are fitted with the car's looks, after it appeared.
    void onStart() override;
    void physicsStep(float dt) override;
    unsigned phases() const override { return kPhysicsStep; }

private:
    void setEffects(bool on);
};

} // namespace tv
