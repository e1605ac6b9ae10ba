// The play camera's framing: the closest place under the rig that puts the
// lot on the window and the car and its bay between the interface's bands,
// checked by projecting the points as the renderer does.

#include "cameras/CameraFraming.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace tv::test {

namespace {

// Window pixels of a point seen by a camera with that pose (x right, y down).
glm::vec2 project(const FramingView& v, const glm::vec3& cameraLocal, const glm::vec3& p) {
    const glm::quat turn = v.rigRotation * v.cameraRotation;
    const glm::vec3 eye = v.rigPosition + v.rigRotation * cameraLocal;
    const glm::vec3 d = glm::inverse(turn) * (p - eye);
    const float tanV = std::tan(glm::radians(v.fieldOfView) * 0.5f);
    const float tanH = tanV * v.screen.x / v.screen.y;
    return {(d.x / (d.z * tanH) + 1.0f) * 0.5f * v.screen.x, (1.0f - d.y / (d.z * tanV)) * 0.5f * v.screen.y};
}

// The play world's camera: high above and behind the rig, looking down the lot.
FramingView playView(glm::vec2 screen) {
    FramingView v;
    v.cameraPosition = {0.0f, 38.0f, -5.0f};
    const glm::mat4 look = glm::lookAtLH(v.cameraPosition, glm::vec3(0.0f, 0.0f, 13.0f), glm::vec3(0, 1, 0));
    v.cameraRotation = glm::quat_cast(glm::inverse(glm::mat3(look)));
    v.fieldOfView = 58.0f;
    v.screen = screen;
    v.clearTop = 0.32f * screen.y;
    v.clearBottom = 0.8f * screen.y;
    return v;
}

std::vector<glm::vec3> lot(float width, float depth) {
    return {{-width / 2, 0, -depth / 2},
            {width / 2, 0, -depth / 2},
            {width / 2, 0, depth / 2},
            {-width / 2, 0, depth / 2}};
}

} // namespace

TEST(CameraFraming, TheLotFitsTheWindowAndTheBayAndCarTheClearBand) {
    struct Case {
        glm::vec2 screen;
        float width, depth;
    };
    const Case cases[] = {
        {{540, 960}, 20, 34}, {{540, 1260}, 40, 64}, {{720, 960}, 44, 62}, {{540, 1170}, 26, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        FramingView view = playView(c.screen);
        view.rigPosition = {0.0f, 0.0f, -c.depth / 2 + 5.0f};
        const std::vector<glm::vec3> whole = lot(c.width, c.depth);
        // The bay at the far end, the car at the near one.
        const std::vector<glm::vec3> clear{{-1.4f, 0, c.depth / 2 - 6.7f},
                                           {1.4f, 0, c.depth / 2 - 1.3f},
                                           {-1.0f, 1.5f, -c.depth / 2 + 2.8f},
                                           {1.0f, 0, -c.depth / 2 + 7.2f}};
        const std::optional<glm::vec3> at = framedCameraPosition(view, whole, clear);
        ASSERT_TRUE(at);
        float widest = 0.0f;
        for (const glm::vec3& p : whole) {
            const glm::vec2 px = project(view, *at, p);
            EXPECT_GE(px.x, view.margin - 0.5f);
            EXPECT_LE(px.x, c.screen.x - view.margin + 0.5f);
            EXPECT_GE(px.y, view.margin - 0.5f);
            EXPECT_LE(px.y, c.screen.y - view.margin + 0.5f);
            widest = std::max(widest, std::abs(px.x - c.screen.x / 2));
        }
        for (const glm::vec3& p : clear) {
            const glm::vec2 px = project(view, *at, p);
            EXPECT_GE(px.y, view.clearTop + view.margin - 0.5f);
            EXPECT_LE(px.y, view.clearBottom - view.margin + 0.5f);
        }
        // As close as that allows: something touches an edge of what it must keep to.
        bool touches = widest > c.screen.x / 2 - view.margin - 2.0f;
        for (const glm::vec3& p : clear) {
            const float y = project(view, *at, p).y;
            touches = touches || y < view.clearTop + view.margin + 2.0f ||
                      y > view.clearBottom - view.margin - 2.0f;
        }
        EXPECT_TRUE(touches) << "the camera could come closer";
    }
}

TEST(CameraFraming, NothingToShowOrNoClearBandLeavesTheCameraWhereItIs) {
    FramingView view = playView({540, 960});
    EXPECT_FALSE(framedCameraPosition(view, {}, {}));
    view.clearTop = 700.0f;
    view.clearBottom = 300.0f;
    EXPECT_FALSE(framedCameraPosition(view, lot(20, 34), {{0, 0, 0}}));
}

} // namespace tv::test
