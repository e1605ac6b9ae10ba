#pragma once
// The play camera rig. Before each move it glides to the pose of that move's
// path, so every car is seen from the angle its path prescribes. Each physics
// step covers a fixed share of the remaining way and angle (an exponential
// approach counted in steps, not seconds); CamMove and CamRotate clear
// themselves once within their thresholds.

#include "platform/core/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace tv {

class CameraController final : public ComponentOf<CameraController> {
public:
    // Below this many degrees the turn is done.
    static constexpr float kTurnDone = 0.5f;

    // Share of the remaining distance covered per physics step.
    float Speed = 0.0f;
    // Share of the remaining angle turned per physics step.
    float RotateSpeed = 0.0f;
    float MinDistance = 0.0f;
    // The rig node that is moved and turned.
    Ref<Object> CamFollower;
    glm::vec3 FakePlayerPosition{0.0f};
    glm::vec3 FakePlayerRotationForward{0.0f, 0.0f, 1.0f};
    glm::quat FakePlayerRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool CamMove = false;
    bool CamRotate = false;

    bool camMove() const { return CamMove; }
    bool camRotate() const { return CamRotate; }

    // Takes the node's world pose as the new target; State starts or stops
    // both motions.
    void SetCamMove(bool State, const Node* PathTransform);

    // The camera under the rig that a crash shakes.
    Ref<Object> ShakeNode;
    // A short shake of the camera (metres at its start), fading out over a
    // fixed number of physics steps; the same every run.
    void Shake(float amplitude);
    bool shaking() const { return shakeStep_ < kShakeSteps; }
    static constexpr int kShakeSteps = 18;

    void physicsStep(float dt) override;
    unsigned phases() const override { return kPhysicsStep; }

private:
    void shakeStep();

    int shakeStep_ = kShakeSteps;
    float shakeAmplitude_ = 0.0f;
    glm::vec3 shakeRest_{0.0f};
};

} // namespace tv
