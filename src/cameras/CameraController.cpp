/*
 * Moves the camera in fixed physics steps: a rig glides and turns to a stored pose, while the
 * camera node glides to a framed position and may shake on top. The Set calls only store targets
 * and raise flags; physicsStep does the moving and clears each flag on arrival. Glide and shake
 * can act on the same node, so the shake offset is taken off before the glide and put back after
 * it.
 */
#include "cameras/CameraController.h"

#include "cameras/CameraFraming.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

float angleBetween(const glm::vec3& a, const glm::vec3& b) {
    const float norms = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    // A zero-length vector has no direction and counts as already aligned. The clamp below keeps
    // rounding from pushing the cosine past 1, where acos gives NaN.
    if (norms < 1e-15f)
        return 0.0f;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / norms, -1.0f, 1.0f)));
}

// Turns from towards to by at most maxDegrees.
glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    // A quaternion and its negative are the same rotation, so the sign is dropped to measure the
    // shorter way round. For a turn of 90 degrees with maxDegrees 9, the slerp goes 0.1 of the
    // way.
    const float cosHalf = std::min(std::abs(glm::dot(from, to)), 1.0f);
    const float angle = glm::degrees(2.0f * std::acos(cosHalf));
    if (angle <= 0.0f)
        return to;
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

glm::vec3 moveTowards(const glm::vec3& from, const glm::vec3& to, float maxDistance) {
    const glm::vec3 delta = to - from;
    const float distance = glm::length(delta);
    if (distance <= maxDistance || distance == 0.0f)
        return to;
    return from + delta / distance * maxDistance;
}

} // namespace

void CameraController::SetCamMove(bool State, const Node* PathTransform) {
    // Without a path node the current motion and its targets stay as they are, whatever State
    // says. Otherwise the pose is copied, so later moves of that node are not followed.
    if (!PathTransform)
        return;
    FakePlayerPosition = PathTransform->position();
    FakePlayerRotationForward = PathTransform->forward();
    FakePlayerRotation = PathTransform->rotation();
    CamMove = State;
    CamRotate = State;
}

void CameraController::Shake(float amplitude) {
    if (!ShakeNode)
        return;
    // During a shake the node's position includes the offset, so the rest place is taken only when
    // none is running; a repeated call just restarts the count with the new amplitude.
    if (!shaking())
        shakeRest_ = ShakeNode->node().localPosition();
    shakeAmplitude_ = amplitude;
    shakeStep_ = 0;
}

void CameraController::shakeStep() {
    if (!shaking() || !ShakeNode)
        return;
    // Where the camera rests now: the framing glide may have moved it.
    shakeRest_ = ShakeNode->node().localPosition();
    ++shakeStep_;
    const float t = static_cast<float>(shakeStep_);
    const float fade = 1.0f - t / static_cast<float>(kShakeSteps);
    // Two unrelated wobbles across and along the view.
    const glm::vec3 offset{std::sin(t * 2.1f), 0.0f, std::cos(t * 2.9f)};
    // The count has already gone up, so the step that ends the shake puts the node exactly at
    // rest.
    ShakeNode->node().setLocalPosition(shaking() ? shakeRest_ + offset * shakeAmplitude_ * fade : shakeRest_);
}

void CameraController::SetCamFrame(const Node& PathTransform, const std::vector<glm::vec3>& whole,
                                   const std::vector<glm::vec3>& clear) {
    World* w = world();
    const Camera* camera = CameraView ? CameraView->getComponent<Camera>() : nullptr;
    if (!w || !camera)
        return;
    FramingView view;
    view.rigPosition = PathTransform.position();
    view.rigRotation = PathTransform.rotation();
    view.cameraRotation = CameraView->node().localRotation();
    view.cameraPosition = CameraView->node().localPosition();
    view.fieldOfView = camera->fieldOfView;
    view.screen = glm::vec2(w->engine().input().screenSize());
    // The interface scales its reference layout to fit the window (Canvas).
    const float scale = std::min(view.screen.x / 1080.0f, view.screen.y / 1920.0f);
    // Interface heights become pixels from the top of the screen. On a 540 by 1920 screen the
    // scale is 0.5, so a bottom height of 300 puts clearBottom at 1770.
    view.clearTop = InterfaceTop * scale;
    view.clearBottom = view.screen.y - InterfaceBottom * scale;
    // When no position is found, an earlier framing target and its glide stay in force.
    if (const std::optional<glm::vec3> framed = framedCameraPosition(view, whole, clear)) {
        FramedPosition = *framed;
        CamFrame = true;
    }
}

void CameraController::physicsStep(float) {
    // A shake rides on the camera's resting place, which the framing glide
    // moves: back to that place first, the shake again after the glide.
    if (shaking() && ShakeNode)
        ShakeNode->node().setLocalPosition(shakeRest_);
    if (CamFrame && CameraView) {
        Node& eye = CameraView->node();
        const float distance = glm::distance(eye.localPosition(), FramedPosition);
        // The step is a share of what is left, so the glide slows as it nears: with Speed 0.1, a
        // distance of 2 shrinks to 1.8, then 1.62. MinDistance ends it, without a final snap to
        // the target.
        if (distance > MinDistance)
            eye.setLocalPosition(moveTowards(eye.localPosition(), FramedPosition, Speed * distance));
        else
            CamFrame = false;
    }
    shakeStep();
    if (!CamFollower) {
        // Nothing to glide: the motions are over.
        CamMove = false;
        CamRotate = false;
        return;
    }
    Node& rig = CamFollower->node();
    if (CamRotate) {
        // The angle compares forward directions only, so the turn ends once these agree, even if
        // some roll about that axis remains.
        const float angle = angleBetween(rig.forward(), FakePlayerRotationForward);
        if (angle > kTurnDone)
            rig.setRotation(rotateTowards(rig.rotation(), FakePlayerRotation, RotateSpeed * angle));
        else
            CamRotate = false;
    }
    if (CamMove) {
        const float distance = glm::distance(rig.position(), FakePlayerPosition);
        if (distance > MinDistance)
            rig.setPosition(moveTowards(rig.position(), FakePlayerPosition, Speed * distance));
        else
            CamMove = false;
    }
}

} // namespace tv
