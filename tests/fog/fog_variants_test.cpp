/*
 * Compares the two fog variants in what they share and where they differ: camera settings, placing
 * of the plane, and the axes in which distance counts. Fow_Script lays its plane flat at a fixed
 * world height and measures in x and z; Fow_Script2D stands it up at a fixed world depth and
 * measures in x and y. The tests set the fog up before calling frame(), which makes the plane, and
 * then read the cameras, the plane's node or its mesh colours.
 */
#include "fog/FogFixture.h"

#include "platform/core/ObjectStore.h"

#include <string>
#include <vector>

namespace tv::test {

namespace {

using FogVariantsTest = FogFixture;

// Every plane vertex in world space.
std::vector<glm::vec3> worldVertices(const FowBase& fog) {
    std::vector<glm::vec3> out;
    for (const Vertex& v : fog.fogPlaneMesh->vertices())
        out.push_back(fog.fogPlane->node().transformPoint(v.position));
    return out;
}

void expectNearVec(const glm::vec3& actual, const glm::vec3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Euler angles read back in their own normal form, so rotations are compared.
void expectSameTurn(const glm::quat& actual, const glm::vec3& eulerDegrees) {
    // A quaternion and its negative are the same rotation, so a dot product of 1 or -1 counts as a
    // match.
    EXPECT_NEAR(std::abs(glm::dot(actual, quatFromEuler(eulerDegrees))), 1.0f, 1e-6f);
}

TEST_F(FogVariantsTest, FogCameraDrawsAfterTheMainCameraWithItsClippingAndFollowsItsFieldOfView) {
    struct Case {
        std::string variant;
        bool copiesOrthographic;
    };
    for (const Case& c : std::vector<Case>{{"Fow_Script", false}, {"Fow_Script2D", true}}) {
        SCOPED_TRACE(c.variant);
        // Each case gets a main camera of its own, so the fog under it must find its parent's
        // camera and not the fixture's.
        Object* mainObj = world().createObject("Main" + c.variant);
        auto* main = mainObj->addComponent<Camera>();
        main->depth = 2.0f;
        main->nearClip = 0.5f;
        main->farClip = 200.0f;
        main->fieldOfView = 40.0f;
        main->orthographic = true;
        main->orthographicSize = 7.0f;
        Object* fogObj = world().createObject("Fog" + c.variant, &mainObj->node());
        auto* cam = fogObj->addComponent<Camera>();
        FowBase* fog = c.variant == "Fow_Script" ? static_cast<FowBase*>(fogObj->addComponent<Fow_Script>())
                                                 : fogObj->addComponent<Fow_Script2D>();
        frame();
        EXPECT_EQ(fog->mainCamera.get(), main);
        EXPECT_EQ(fog->fowCamera.get(), cam);
        // Main depth 2 plus 1, which puts the fog camera later in the order.
        EXPECT_EQ(cam->depth, 3.0f);
        EXPECT_EQ(cam->nearClip, 0.5f);
        EXPECT_EQ(cam->farClip, 200.0f);
        EXPECT_EQ(cam->fieldOfView, 40.0f);
        EXPECT_EQ(cam->orthographic, c.copiesOrthographic);
        // A fresh Camera supplies the default, which the top-down variant must leave in place even
        // though the main camera is orthographic.
        EXPECT_EQ(cam->orthographicSize, c.copiesOrthographic ? 7.0f : Camera().orthographicSize);
        main->fieldOfView = 65.0f;
        frame();
        EXPECT_EQ(cam->fieldOfView, 65.0f);
    }
}

TEST_F(FogVariantsTest, TopDownPlaneLiesFlatAtTheOffsetHeightUnderTheCamera) {
    auto* fog = addFog<Fow_Script>();
    mainObject->node().setPosition({3, 10, -2});
    fog->planeOffset = {1, 0.5f, 4};
    fog->planeRotation = 30.0f;
    frame();
    const Node& plane = fog->fogPlane->node();
    // Camera x and z plus the offset, 3 + 1 and -2 + 4, but y is the offset alone: 0.5, not 10.5.
    expectNearVec(plane.position(), {4, 0.5f, 2});
    expectSameTurn(plane.localRotation(), {270, 0, 30});
    EXPECT_EQ(plane.localScale(), fog->fowPlaneScale);
    for (const glm::vec3& w : worldVertices(*fog))
        EXPECT_NEAR(w.y, 0.5f, 1e-4f);
    // Eight across: the scale spans the plane in x and z.
    const glm::vec3 corner = worldVertices(*fog).front() - plane.position();
    // The scale of 8 reaches 4 to either side of the centre, so a corner is 4 * sqrt(2) away
    // however the plane is turned.
    EXPECT_NEAR(glm::length(corner), 4.0f * std::sqrt(2.0f), 1e-4f);
    // The height does not follow the camera.
    mainObject->node().setPosition({3, 30, -2});
    frame();
    expectNearVec(plane.position(), {4, 0.5f, 2});
}

TEST_F(FogVariantsTest, SideViewPlaneStandsAtTheOffsetDepthInFrontOfTheCamera) {
    auto* fog = addFog<Fow_Script2D>();
    mainObject->node().setPosition({3, 10, -2});
    fog->planeOffset = {1, 0.5f, 4};
    fog->planeRotation = 30.0f;
    frame();
    const Node& plane = fog->fogPlane->node();
    // Here x and y follow the camera, 3 + 1 and 10 + 0.5, and z is the offset alone.
    expectNearVec(plane.position(), {4, 10.5f, 4});
    expectSameTurn(plane.localRotation(), {180, 0, 30});
    for (const glm::vec3& w : worldVertices(*fog))
        EXPECT_NEAR(w.z, 4.0f, 1e-4f);
    // Moving back 18 units leaves the plane at z = 4; the 2 units up go into y.
    mainObject->node().setPosition({3, 12, -20});
    frame();
    expectNearVec(plane.position(), {4, 12.5f, 4});
}

TEST_F(FogVariantsTest, EachVariantMeasuresDistancesWithinItsOwnPlane) {
    // Top-down plane through y = 0.5; side-view plane through z = 4. Plane
    // vertices lie every 2 units around the camera at (0, 0, -10).
    mainObject->node().setPosition({0, 0, -10});
    struct Case {
        std::string name;
        bool sideView;
        glm::vec3 unit;
        glm::vec3 probe;
        float expected;
    };
    const std::vector<Case> cases = {
        {"top-down: height ignored", false, {2, 25, -8}, {2, 0.5f, -8}, 0.0f},
        {"top-down: depth counts", false, {2, 0.5f, -6}, {2, 0.5f, -8}, 0.25f},
        {"side view: depth ignored", true, {2, 2, -30}, {2, 2, 4}, 0.0f},
        {"side view: height counts", true, {2, 0, 40}, {2, 2, 4}, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* fogObj = world().createObject("Fog " + c.name, &mainObject->node());
        FowBase* fog = c.sideView ? static_cast<FowBase*>(fogObj->addComponent<Fow_Script2D>())
                                  : fogObj->addComponent<Fow_Script>();
        fog->fowPlaneTemplate = buildFowPlaneTemplate(kFowLayer, 4);
        fog->fowPlaneScale = {8, 8, 1};
        // The offsets put a vertex at the probes. Top-down, z is -10 + 2 = -8, the middle row of
        // the plane; in side view the centre is (0, 0, 4) and the probe lies 2 units off in x and
        // y.
        fog->planeOffset = c.sideView ? glm::vec3(0, 0, 4) : glm::vec3(0, 0.5f, 2);
        Object* u = unit(c.unit, 4);
        frame();
        EXPECT_NEAR(alphaAt(*fog, c.probe), c.expected, 1e-5f);
        world().destroy(u);
        world().destroy(fogObj);
        // Destruction takes effect at the end of a frame. Without this one the first unit, right
        // over the probe, would still turn the second case's 4 / 16 into 0.
        frame();
    }
}

TEST_F(FogVariantsTest, BothVariantsSeeEveryUnit) {
    // With the camera at the origin both planes have a vertex at (0, 0, 0), so one unit can clear
    // both probes.
    mainObject->node().setPosition({0, 0, 0});
    auto* top = addFog<Fow_Script>();
    Object* sideObj = world().createObject("SideFog", &mainObject->node());
    auto* side = sideObj->addComponent<Fow_Script2D>();
    side->fowPlaneTemplate = top->fowPlaneTemplate;
    side->fowPlaneScale = {8, 8, 1};
    unit({0, 0, 0}, 4);
    frame();
    EXPECT_NEAR(alphaAt(*top, {0, 0, 0}), 0.0f, 1e-6f);
    EXPECT_NEAR(alphaAt(*side, {0, 0, 0}), 0.0f, 1e-6f);
}

TEST_F(FogVariantsTest, APlaneOffTheFogLayerIsReportedOnceAndStillFogs) {
    struct Case {
        int layer;
        std::string log;
    };
    // Of these layers 0 alone is reported; layer 3 passes in silence.
    const std::vector<Case> cases = {
        {0, "Error: Fog plane is missing the FOW layer!\n"}, {kFowLayer, ""}, {3, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        Object* fogObj = world().createObject("Fog", &mainObject->node());
        auto* fog = fogObj->addComponent<Fow_Script>();
        fog->fowPlaneTemplate = buildFowPlaneTemplate(c.layer, 4);
        fog->fowPlaneScale = {8, 8, 1};
        Object* u = unit({0, 0, 0}, 4);
        ::testing::internal::CaptureStderr();
        frame();
        // With a second frame under capture, a message repeated per frame would appear twice and
        // fail the comparison.
        frame();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.log);
        EXPECT_EQ(fog->fogPlane->layer(), c.layer);
        EXPECT_NEAR(alphaAt(*fog, {0, 0, 0}), 0.0f, 1e-6f);
        world().destroy(u);
        world().destroy(fogObj);
        frame();
    }
}

TEST_F(FogVariantsTest, IncompleteLayoutsRunWithoutAPlaneMeshOrCameras) {
    // No template: no plane, nothing to do.
    auto* bare = fogObject->addComponent<Fow_Script>();
    // A template without a mesh: the plane is made and placed, not painted.
    Object* meshless = world().createObject("Meshless", &mainObject->node());
    auto* noMesh = meshless->addComponent<Fow_Script2D>();
    noMesh->fowPlaneTemplate = std::make_shared<Prefab>("Empty");
    noMesh->fowPlaneTemplate->root().setLayer(kFowLayer);
    // No cameras at all: a fog object at the root.
    Object* alone = world().createObject("Alone");
    alone->node().setPosition({5, 0, 5});
    auto* lone = alone->addComponent<Fow_Script>();
    lone->fowPlaneTemplate = buildFowPlaneTemplate(kFowLayer, 4);
    unit({5, 0, 5}, 4);
    frame();
    frame();
    EXPECT_FALSE(bare->fogPlane);
    ASSERT_TRUE(noMesh->fogPlane);
    EXPECT_FALSE(noMesh->fogPlaneMesh);
    EXPECT_TRUE(noMesh->fogPlaneColors.empty());
    EXPECT_FALSE(lone->mainCamera);
    EXPECT_FALSE(lone->fowCamera);
    ASSERT_TRUE(lone->fogPlane);
    // The plane has a vertex where the fog object itself stands, so placing it needs no camera.
    EXPECT_NEAR(alphaAt(*lone, {5, 0, 5}), 0.0f, 1e-6f);
}

} // namespace

} // namespace tv::test
