/*
 * Drives the camera components through simulated steps and compares the resulting poses with
 * values worked out by hand. The rig tests share one fixture: the controller sits on its own
 * object and moves a separate rig towards a target, so a test places the target, calls SetCamMove
 * and then steps. Glide and turn close a fixed share of what remains, which makes the gap shrink
 * geometrically and the expected step counts computable. The helper tests build their followers
 * and chase camera themselves. The last test shakes a child of the rig and needs its rest position
 * back exactly.
 */
#include "driving/DrivingFixture.h"

#include "cameras/CamLookAt.h"
#include "cameras/CamRotationFollower.h"
#include "cameras/CameraController.h"
#include "cameras/CameraFollow.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace tv::test {

namespace {

float degreesBetween(const glm::vec3& a, const glm::vec3& b) {
    // The clamp matters for nearly parallel vectors: rounding can push the dot product just past
    // 1, where acos returns NaN. Neither vector may have zero length.
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

class CameraRigTest : public DrivingFixture {
protected:
    // Speed and RotateSpeed of 0.1 are the tenth per step on which the expected numbers below
    // rest; MinDistance decides where the glide ends.
    CameraRigTest() {
        camera = create("CameraController")->addComponent<CameraController>();
        rig = create("CamFollower");
        camera->CamFollower = rig;
        camera->Speed = 0.1f;
        camera->RotateSpeed = 0.1f;
        camera->MinDistance = 0.05f;
        target = create("PlayerPath");
    }
    CameraController* camera = nullptr;
    Object* rig = nullptr;
    Object* target = nullptr;
};

TEST_F(CameraRigTest, GlideCoversAShareOfTheRemainingWayPerStep) {
    target->node().setPosition({0.0f, 0.0f, 10.0f});
    camera->SetCamMove(true, &target->node());
    EXPECT_TRUE(camera->camMove());
    step();
    EXPECT_NEAR(rig->node().position().z, 1.0f, 1e-5f);
    step();
    EXPECT_NEAR(rig->node().position().z, 1.9f, 1e-5f);
    // Until within MinDistance; the rig is not snapped onto the target.
    int steps = 2;
    // The cap of 200 keeps a glide that never ends from hanging the test; the step count checked
    // below would then fail.
    while (camera->camMove() && steps < 200) {
        step();
        ++steps;
    }
    const float left = 10.0f - rig->node().position().z;
    EXPECT_LE(left, 0.05f);
    // The last moving step began more than 0.05 away and left nine tenths of that, so over 0.045
    // must remain. Here it is 10 x 0.9^51, about 0.046.
    EXPECT_GT(left, 0.05f * 0.9f - 1e-4f);
    // ln(0.005) / ln(0.9) steps to get within 5 cm, and one more to notice.
    EXPECT_EQ(steps, 52);
    step(3);
    EXPECT_FLOAT_EQ(10.0f - rig->node().position().z, left);
}

TEST_F(CameraRigTest, TurnApproachesTheTargetHeadingAndStopsWithinHalfADegree) {
    target->node().setEulerAngles({0.0f, 90.0f, 0.0f});
    camera->SetCamMove(true, &target->node());
    step();
    // 10 % of 90 degrees.
    EXPECT_NEAR(rig->node().eulerAngles().y, 9.0f, 1e-2f);
    step();
    // The second step takes a tenth of the remaining 81 degrees: 9 + 8.1 = 17.1.
    EXPECT_NEAR(rig->node().eulerAngles().y, 17.1f, 1e-2f);
    int steps = 2;
    while (camera->camRotate() && steps < 200) {
        step();
        ++steps;
    }
    EXPECT_FALSE(camera->camRotate());
    EXPECT_LE(degreesBetween(rig->node().forward(), target->node().forward()), 0.5f);
    // A turn snapped onto the target would leave no gap. Shrinking by a tenth per step, 90 degrees
    // first falls below 0.5 at about 0.46.
    EXPECT_GT(degreesBetween(rig->node().forward(), target->node().forward()), 0.4f);
}

TEST_F(CameraRigTest, AForwardWithinHalfADegreeEndsTheTurnEvenWithRoll) {
    // Roll does not change the forward vector, so only the 0.3 degrees of yaw count, and the rig
    // takes on neither the yaw nor the roll.
    target->node().setEulerAngles({0.0f, 0.3f, 40.0f});
    camera->SetCamMove(true, &target->node());
    step();
    EXPECT_FALSE(camera->camRotate());
    expectNear(rig->node().eulerAngles(), {0.0f, 0.0f, 0.0f});
}

TEST_F(CameraRigTest, SetCamMoveFalseStoresTheTargetAndStops) {
    target->node().setPosition({4.0f, 2.0f, 0.0f});
    camera->SetCamMove(true, &target->node());
    step();
    target->node().setPosition({-8.0f, 0.0f, 3.0f});
    target->node().setEulerAngles({0.0f, 180.0f, 0.0f});
    // Taken after one step of gliding, so the later comparison shows that a glide under way was
    // halted.
    const glm::vec3 before = rig->node().position();
    camera->SetCamMove(false, &target->node());
    EXPECT_FALSE(camera->camMove());
    EXPECT_FALSE(camera->camRotate());
    expectNear(camera->FakePlayerPosition, {-8.0f, 0.0f, 3.0f});
    expectNear(camera->FakePlayerRotationForward, {0.0f, 0.0f, -1.0f});
    step(3);
    expectNear(rig->node().position(), before);
    // A missing node changes nothing.
    camera->SetCamMove(true, nullptr);
    EXPECT_FALSE(camera->camMove());
}

TEST_F(CameraRigTest, ANewTargetReplacesTheOldAtOnce) {
    target->node().setPosition({0.0f, 0.0f, 10.0f});
    camera->SetCamMove(true, &target->node());
    step();
    Object* next = create("NextPath");
    // The first step left the rig at z = 1, the new target's own z, so any remaining pull from the
    // old target would show up as a change in z.
    next->node().setPosition({11.0f, 0.0f, 1.0f});
    camera->SetCamMove(true, &next->node());
    step();
    // A tenth of the 11 m from where the rig stands to the new target.
    expectNear(rig->node().position(), {1.1f, 0.0f, 1.0f});
}

TEST_F(CameraRigTest, WithoutARigTheGlideEndsAtOnce) {
    camera->CamFollower = nullptr;
    target->node().setPosition({0.0f, 0.0f, 10.0f});
    camera->SetCamMove(true, &target->node());
    step();
    EXPECT_FALSE(camera->camMove());
    EXPECT_FALSE(camera->camRotate());
}

class CameraHelpersTest : public DrivingFixture {};

TEST_F(CameraHelpersTest, HeadingFollowersStayUprightWhateverThePitch) {
    Object* cam = create("Camera");
    cam->node().setEulerAngles({60.0f, 135.0f, 0.0f});
    auto* perStep = create("Popup")->addComponent<FixedCamRotateFollower>();
    auto* perFrame = create("Label")->addComponent<CamRotationFollower>();
    perStep->SetCameraTransform(cam);
    perFrame->SetCameraTransform(cam);
    // The follower's own pitch and roll must be cleared too, not just the camera's pitch ignored.
    perStep->node().setEulerAngles({10.0f, 0.0f, 20.0f});
    step();
    expectNear(perStep->node().eulerAngles(), {0.0f, 135.0f, 0.0f});
    expectNear(perFrame->node().eulerAngles(), {0.0f, 135.0f, 0.0f});

    // Per frame versus per physics step: a frame without a step moves only one.
    cam->node().setEulerAngles({60.0f, 200.0f, 0.0f});
    // The frame has to stay too short to bring on a physics step; otherwise both followers would
    // turn to 200 degrees.
    engine.runFrame(0.005);
    expectNear(perFrame->node().eulerAngles(), {0.0f, 200.0f, 0.0f});
    expectNear(perStep->node().eulerAngles(), {0.0f, 135.0f, 0.0f});
}

TEST_F(CameraHelpersTest, LookAtFacesItsTargetOnlyWhenSet) {
    auto* look = create("Camera")->addComponent<CamLookAt>();
    look->node().setPosition({0.0f, 10.0f, -10.0f});
    step();
    expectNear(look->node().forward(), {0.0f, 0.0f, 1.0f});
    Object* car = create("Car");
    car->node().setPosition({0.0f, 0.0f, 0.0f});
    look->LookAtTransform = car;
    step();
    expectNear(look->node().forward(), glm::normalize(glm::vec3(0.0f, -10.0f, 10.0f)));
    EXPECT_NEAR(look->node().eulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(CameraHelpersTest, ChaseCameraKeepsItsFirstOffsetAndEasesTowardsIt) {
    Object* car = create("Car");
    car->node().setPosition({1.0f, 0.0f, 2.0f});
    auto* chase = create("ChaseCamera")->addComponent<CameraFollow>();
    chase->node().setPosition({1.0f, 5.0f, -6.0f});
    chase->carTransform = car;
    EXPECT_FLOAT_EQ(chase->followSpeed, 2.0f);
    EXPECT_FLOAT_EQ(chase->lookSpeed, 5.0f);
    // The kept offset comes from where the two stand here, (1, 5, -6) - (1, 0, 2) = (0, 5, -8), so
    // both must be placed before this step.
    step();
    expectNear(chase->absoluteInitCameraPosition, {0.0f, 5.0f, -8.0f});
    // The car drives 10 m along +z: each step closes 2 x 0.02 of the gap.
    car->node().setPosition({1.0f, 0.0f, 12.0f});
    const glm::vec3 before = chase->node().position();
    const glm::quat turnedFrom = chase->node().rotation();
    step();
    // The goal is the car's new place plus the offset, (1, 5, 4). With 10 m to go, 4 % moves the
    // camera 0.4 m along z.
    expectNear(chase->node().position(), glm::mix(before, glm::vec3(1.0f, 5.0f, 4.0f), 0.04f));
    // It turns a tenth of the way towards the car.
    const glm::vec3 wanted = glm::normalize(car->node().position() - before);
    const float gapBefore = degreesBetween(turnedFrom * glm::vec3(0, 0, 1), wanted);
    const float gapAfter = degreesBetween(chase->node().forward(), wanted);
    EXPECT_LT(gapAfter, gapBefore);
    // A tenth of the turn leaves roughly 0.9 of the gap; the looser 0.8 allows for the camera
    // having moved during the same step.
    EXPECT_GT(gapAfter, 0.8f * gapBefore);
    // After 500 steps 0.96^500 of the gap is left, far below the tolerance, so the resting pose
    // can be compared directly.
    step(500);
    expectNear(chase->node().position(), {1.0f, 5.0f, 4.0f}, 1e-2f);
    expectNear(chase->node().forward(), glm::normalize(glm::vec3(0.0f, -5.0f, 8.0f)), 1e-2f);
}

TEST_F(CameraRigTest, ACrashShakesTheCameraAndLeavesItWhereItWas) {
    Object* eye = create("MainCamera", rig);
    const glm::vec3 rest{0.0f, 38.0f, -5.0f};
    eye->node().setLocalPosition(rest);
    camera->ShakeNode = eye;
    camera->Shake(0.4f);
    std::vector<glm::vec3> path;
    while (camera->shaking() && path.size() < 100) {
        step();
        path.push_back(eye->node().localPosition());
    }
    ASSERT_EQ(path.size(), static_cast<size_t>(CameraController::kShakeSteps));
    float furthest = 0.0f;
    for (const glm::vec3& p : path)
        furthest = std::max(furthest, glm::length(p - rest));
    EXPECT_GT(furthest, 0.2f);
    // The bound is the length of an offset of 0.4 on each of two axes; the check above rules out a
    // shake too small to notice.
    EXPECT_LE(furthest, 0.4f * std::sqrt(2.0f));
    // Compared exactly, without a tolerance: a small remainder after each shake would add up and
    // let the camera drift.
    EXPECT_EQ(path.back(), rest);
    step(3);
    EXPECT_EQ(eye->node().localPosition(), rest);

    // A second crash shakes the same way, from the same place.
    camera->Shake(0.4f);
    step();
    EXPECT_EQ(eye->node().localPosition(), path.front());
}

} // namespace

} // namespace tv::test
