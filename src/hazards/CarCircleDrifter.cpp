/*
 * Steers the car through helper nodes: each physics step turns the pivot, aims the nose follower,
 * then gives the body one node's forward as velocity and the other's rotation. onStart has to come
 * first, because it stores the centres of both swings and sets IsMove, without which a step does
 * nothing.
 */
#include "hazards/CarCircleDrifter.h"

#include "hazards/BodyDrive.h"
#include "platform/core/Object.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

#include <glm/gtc/quaternion.hpp>

namespace tv {

void CarCircleDrifter::setEffects(bool on) {
    for (ParticleSystem* smoke : {Ps1.get(), Ps2.get()}) {
        if (!smoke)
            continue;
        if (on)
            smoke->play();
        else
            smoke->stop();
    }
    for (TrailRenderer* trail : {Tr1.get(), Tr2.get()})
        if (trail)
            trail->setEmitting(on);
}

void CarCircleDrifter::StopMove() {
    IsMove = false;
    setEffects(false);
}

void CarCircleDrifter::onStart() {
    StartRbGane = RbGane;
    StartRotateSpeed = RotateSpeed;
    IsMove = true;
    setEffects(true);
}

void CarCircleDrifter::physicsStep(float /*dt*/) {
    if (!IsMove)
        return;
    // The pivot turns before the followers are read, so the body gets this step's direction.
    if (Rotater) {
        Node& pivot = Rotater->node();
        pivot.setLocalRotation(pivot.localRotation() *
                               glm::angleAxis(glm::radians(RotateSpeed), glm::vec3(0.0f, 1.0f, 0.0f)));
    }
    if (LookAtFollower && LookAtNode)
        LookAtFollower->node().lookAt(LookAtNode->node().position());
    if (CarRb) {
        if (RotateFollower)
            driveBody(*CarRb, RotateFollower->node().forward() * RbGane);
        if (LookAtFollower)
            CarRb->moveRotation(LookAtFollower->node().rotation());
    }
    // The sign flips only while the value is still heading outward, so a value past its limit
    // turns back once. From 5 with GaneSpeed 0.25, RbGane climbs to 6.25, flips, and later turns
    // again at 3.75.
    if ((RbGane > StartRbGane + kGaneSwing && GaneSpeed > 0.0f) ||
        (RbGane < StartRbGane - kGaneSwing && GaneSpeed < 0.0f))
        GaneSpeed = -GaneSpeed;
    if ((RotateSpeed > StartRotateSpeed + kRotateSwing && RotateFixSpeed > 0.0f) ||
        (RotateSpeed < StartRotateSpeed - kRotateSwing && RotateFixSpeed < 0.0f))
        RotateFixSpeed = -RotateFixSpeed;
    RotateSpeed += RotateFixSpeed;
    RbGane += GaneSpeed;
}

} // namespace tv
