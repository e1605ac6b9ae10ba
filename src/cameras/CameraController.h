#pragma once
// The play camera rig. Before each move it glides to the pose of that move's
// path, so every car is seen from the angle its path prescribes. Each physics
// step covers a fixed share of the remaining way and angle (an exponential
// approach counted in steps, not seconds); CamMove and CamRotate clear
// themselves once within their thresholds. For each move the camera under
// the rig also glides to the place that frames the move (CameraFraming.h):
// the lot on screen, the car and its bay clear of the interface.

#include "platform/core/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <vector>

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
    // The camera under the rig, and where it glides to for the current move.
    Ref<Object> CameraView;
    glm::vec3 FramedPosition{0.0f};
    bool CamFrame = false;
    // Reference pixels (of the interface's 1080 x 1920 layout) that the
    // interface keeps at the top and the bottom of the window in play.
    float InterfaceTop = 0.0f;
    float InterfaceBottom = 0.0f;

    bool camMove() const { return CamMove; }
    bool camRotate() const { return CamRotate; }

    // Takes the node's world pose as the new target; State starts or stops
    // both motions.
    void SetCamMove(bool State, const Node* PathTransform);
    // Frames the move whose path node the rig glides to: `whole` points on
    // the window, `clear` points between the interface's bands. Keeps the
    // camera where it is when nothing frames them.
    void SetCamFrame(const Node& PathTransform, const std::vector<glm::vec3>& whole,
                     const std::vector<glm::vec3>& clear);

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
