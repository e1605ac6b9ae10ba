#pragma once
// Keep an object upright and turned to the camera's compass heading, so a
// popup or label reads the same however the camera is pitched.
// CamRotationFollower does it every frame, FixedCamRotateFollower every
// physics step; both need their camera node before their first update.

#include "platform/core/Component.h"

namespace tv {

class CamRotationFollower final : public ComponentOf<CamRotationFollower> {
public:
    Ref<Object> CameraTranform;

    void SetCameraTransform(Object* NewTransform) { CameraTranform = NewTransform; }

    void update(float dt) override;
    unsigned phases() const override { return kUpdate; }
};

class FixedCamRotateFollower final : public ComponentOf<FixedCamRotateFollower> {
public:
    Ref<Object> CameraTranform;

    void SetCameraTransform(Object* NewTransform) { CameraTranform = NewTransform; }

    void physicsStep(float dt) override;
    unsigned phases() const override { return kPhysicsStep; }
};

} // namespace tv
