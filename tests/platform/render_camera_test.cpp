/*
 * Tests the camera's mapping between world points, screen pixels and rays, plus its layer mask.
 * The fixture loads a world, places one camera above the ground looking down at it, and gives the
 * engine a 540 by 960 screen. Tests then change the camera's public settings or pose and query it
 * directly, without drawing a frame.
 */
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tv;

namespace {

// A single NaN or infinite component makes the whole vector fail.
bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

struct CameraFixture : ::testing::Test {
    Engine engine;
    Camera* camera = nullptr;
    const glm::vec2 screen{540.0f, 960.0f};

    void SetUp() override {
        engine.registerWorld(0, [](World&) {});
        // The world has to be registered and loaded before engine.world() is used to create the
        // camera's object.
        engine.loadWorldNow(0);
        Object* o = engine.world()->createObject("Camera");
        o->node().setPosition({1.0f, 8.0f, -6.0f});
        o->node().lookAt({0.0f, 0.0f, 2.0f});
        camera = o->addComponent<Camera>();
        engine.input().setScreenSize(glm::ivec2(screen));
    }
};

// Each projection: pixels to rays and back land where they started, and a
// point along the ray projects to the same pixel.
TEST_F(CameraFixture, RayAndProjectionRoundTripForBothProjections) {
    for (bool ortho : {false, true}) {
        camera->orthographic = ortho;
        camera->orthographicSize = 6.0f;
        for (glm::vec2 pixel :
             {glm::vec2(270, 480), glm::vec2(0, 0), glm::vec2(500, 900), glm::vec2(37, 811)}) {
            const Ray ray = camera->screenPointToRay(pixel);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-4f);
            // Several depths along one ray must fall on one pixel, which catches a direction that
            // is slightly off even when the origin is right.
            for (float distance : {1.0f, 10.0f, 50.0f}) {
                const glm::vec3 s = camera->worldToScreenPoint(ray.point(distance));
                EXPECT_NEAR(s.x, pixel.x, 0.05f) << "ortho " << ortho;
                EXPECT_NEAR(s.y, pixel.y, 0.05f) << "ortho " << ortho;
            }
        }
    }
}

TEST_F(CameraFixture, OrthographicRaysAreParallelPerspectiveRaysFanOut) {
    camera->orthographic = true;
    const Ray a = camera->screenPointToRay({0, 0}), b = camera->screenPointToRay({540, 960});
    EXPECT_NEAR(glm::dot(a.direction, b.direction), 1.0f, 1e-5f);
    EXPECT_GT(glm::distance(a.origin, b.origin), 1.0f);
    camera->orthographic = false;
    const Ray c = camera->screenPointToRay({0, 0}), d = camera->screenPointToRay({540, 960});
    // A dot product below 0.9 means the two corner rays are more than about 25 degrees apart,
    // while their origins stay close together.
    EXPECT_LT(glm::dot(c.direction, d.direction), 0.9f);
    EXPECT_LT(glm::distance(c.origin, d.origin), 1.0f);
}

TEST_F(CameraFixture, ScreenAxesFollowTheWorldConventions) {
    // Looking along +z from the origin: +x is to the right, +y up on screen.
    camera->node().setPosition({0, 0, 0});
    camera->node().setEulerAngles({0, 0, 0});
    const glm::vec3 centre = camera->worldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
    // The z result is the distance in front of the camera in world units, not a normalised depth.
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    EXPECT_GT(camera->worldToScreenPoint({1, 0, 10}).x, 270.0f);
    // Pixel y grows downwards, so a point higher in the world has a smaller y.
    EXPECT_LT(camera->worldToScreenPoint({0, 1, 10}).y, 480.0f);
    // The vertical field of view spans the screen's height.
    camera->fieldOfView = 90.0f;
    // With 90 degrees, half the visible height at depth 10 is 10 * tan(45°) = 10, so this point
    // sits on the top edge, y = 0.
    EXPECT_NEAR(camera->worldToScreenPoint({0, 10, 10}).y, 0.0f, 1e-2f);
    // A yaw of 90 looks along +x.
    camera->node().setEulerAngles({0, 90, 0});
    EXPECT_NEAR(camera->screenPointToRay({270, 480}).direction.x, 1.0f, 1e-4f);
}

TEST_F(CameraFixture, RayFromScreenCentreHitsTheLookAtPointOnTheGround) {
    const Ray ray = camera->screenPointToRay(screen * 0.5f);
    // Solves origin.y + t * direction.y = 0 for the ground plane. The view runs from (1, 8, -6) to
    // (0, 0, 2), so direction.y is about -0.70 and t comes out positive.
    const float t = -ray.origin.y / ray.direction.y;
    const glm::vec3 hit = ray.point(t);
    EXPECT_NEAR(hit.x, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.z, 2.0f, 1e-3f);
}

TEST_F(CameraFixture, CullingMaskSelectsLayers) {
    camera->cullingMask = (1u << 0) | (1u << 8);
    EXPECT_TRUE(camera->drawsLayer(0));
    EXPECT_TRUE(camera->drawsLayer(8));
    EXPECT_FALSE(camera->drawsLayer(9));
    // Shifting a 32-bit mask by -1 or 40 is undefined in C++, so layers outside the mask need a
    // plain false.
    EXPECT_FALSE(camera->drawsLayer(-1));
    EXPECT_FALSE(camera->drawsLayer(40));
}

TEST_F(CameraFixture, DegenerateSettingsStayFinite) {
    camera->fieldOfView = 0.0f;
    camera->nearClip = 0.0f;
    camera->farClip = -5.0f;
    // The zero screen size would make the aspect ratio 0 / 0, on top of a zero field of view and a
    // far plane behind the near one.
    const Ray ray = camera->screenPointToRay({10, 10}, {0, 0});
    EXPECT_TRUE(finite(ray.direction));
    // The camera's own position has no depth, so a perspective divide would be by zero. Only
    // finiteness is required, no particular pixel.
    EXPECT_TRUE(finite(camera->worldToScreenPoint(camera->node().position())));
}

} // namespace
