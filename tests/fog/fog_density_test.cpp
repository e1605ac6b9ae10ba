/*
 * Checks how units thin the top-down fog by reading the alpha of the plane mesh. A test places
 * units, calls frame() so that the fog recomputes, and probes a vertex through alphaAt, where 1 is
 * full fog and 0 or less is clear. The timing tests set updateFrequency to 0.5 s, four frames of
 * 0.125 s, so that recomputing and following the camera can be told apart.
 */
#include "fog/FogFixture.h"

#include <string>
#include <vector>

namespace tv::test {

namespace {

// The top-down fog over the fixture's camera at (0, 10, 0): plane vertices
// at x, z in {-4, -2, 0, 2, 4}, all at y = 0.5.
class FogDensityTest : public FogFixture {
protected:
    FogDensityTest() {
        fog = addFog<Fow_Script>();
        fog->planeOffset = {0.0f, 0.5f, 0.0f};
    }
    // Takes world coordinates, and they must hit a vertex of the plane where it is now: alphaAt
    // fails the test when the nearest vertex is not at the probe.
    float at(float x, float z) const { return alphaAt(*fog, {x, 0.5f, z}); }
    Fow_Script* fog = nullptr;
};

TEST_F(FogDensityTest, OneUnitClearsBySquaredDistanceOverSquaredRadiusLessTheCore) {
    struct Case {
        std::string name;
        glm::vec3 unit;
        float radius, edgeSharpness;
        glm::vec2 probe; // x, z on the plane
        float expected;
    };
    // With radius 4 the divisor is 16: the diagonal probe is 2 off in x and z, so (4 + 4) / 16 =
    // 0.5, and the far corner would give 72 / 16 but stops at 1. An edgeSharpness of 0.1 takes
    // 5/16 off here, turning 0, 4/16 and 8/16 into -5/16, -1/16 and 3/16; the low end is not
    // clamped.
    const std::vector<Case> cases = {
        {"at the unit", {2, 3, 2}, 4, 0, {2, 2}, 0.0f},
        {"half the radius", {2, 3, 2}, 4, 0, {0, 2}, 0.25f},
        {"diagonal", {2, 3, 2}, 4, 0, {4, 4}, 0.5f},
        {"on the radius", {2, 3, 2}, 4, 0, {2, -2}, 1.0f},
        {"past the radius stays full fog", {2, 3, 2}, 4, 0, {-4, -4}, 1.0f},
        {"a smaller radius", {2, 3, 2}, 2, 0, {0, 2}, 1.0f},
        {"the core goes below zero at the unit", {2, 3, 2}, 4, 0.1f, {2, 2}, -5.0f / 16.0f},
        {"and below zero near it", {2, 3, 2}, 4, 0.1f, {0, 2}, -1.0f / 16.0f},
        {"the core narrows the soft edge", {2, 3, 2}, 4, 0.1f, {4, 4}, 3.0f / 16.0f},
        {"the unit's height does not count", {2, -40, 2}, 4, 0, {0, 2}, 0.25f},
        {"between vertices", {1, 0, 1}, 4, 0, {2, 2}, 2.0f / 16.0f},
    };
    Object* o = unit({0, 0, 0}, 1);
    auto* u = o->getComponent<FowUnit>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        o->node().setPosition(c.unit);
        u->radius = c.radius;
        u->edgeSharpness = c.edgeSharpness;
        frame();
        EXPECT_NEAR(at(c.probe.x, c.probe.y), c.expected, 1e-5f);
    }
}

TEST_F(FogDensityTest, SeveralUnitsEachVertexKeepsTheClearestValue) {
    unit({-2, 0, 0}, 4);
    unit({2, 0, 0}, 3);
    frame();
    EXPECT_NEAR(at(-2, 0), 0.0f, 1e-6f);
    EXPECT_NEAR(at(2, 0), 0.0f, 1e-6f);
    // The units offer 4 / 16 and 4 / 9 here, and the smaller is kept.
    EXPECT_NEAR(at(0, 0), 0.25f, 1e-6f);       // the first unit's value
    EXPECT_NEAR(at(2, 2), 4.0f / 9.0f, 1e-6f); // the second unit's value
    EXPECT_NEAR(at(-4, 4), 1.0f, 1e-6f);       // out of both
}

TEST_F(FogDensityTest, WithNoUnitsThePlaneIsFullFogAfterEachRecomputation) {
    fog->color_fog = {0.1f, 0.2f, 0.3f, 0.8f};
    frame();
    EXPECT_TRUE(allFog(*fog));
    Object* o = unit({0, 0, 0}, 4);
    frame();
    EXPECT_FALSE(allFog(*fog));
    world().destroy(o);
    frame(); // gone at the end of this frame
    frame();
    EXPECT_TRUE(allFog(*fog));
    // The fog colour stays in every vertex; only the alpha is the density.
    for (const Vertex& v : fog->fogPlaneMesh->vertices())
        EXPECT_EQ(glm::vec3(v.color), glm::vec3(0.1f, 0.2f, 0.3f));
}

TEST_F(FogDensityTest, ThePlaneGetsItsOwnTintedMeshAndMaterialAndTheTemplateStaysAsLaidOut) {
    fog->color_fog = {0.1f, 0.2f, 0.3f, 0.8f};
    const auto& templateRenderer = *fog->fowPlaneTemplate->root().getComponent<MeshRenderer>();
    unit({0, 0, 0}, 4);
    frame();
    const auto* renderer = fog->fogPlane->getComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->mesh, fog->fogPlaneMesh);
    EXPECT_NE(renderer->mesh, templateRenderer.mesh);
    EXPECT_EQ(renderer->sharedMaterial()->color, fog->color_fog);
    EXPECT_EQ(templateRenderer.sharedMaterial()->color, glm::vec4(1.0f));
    for (const Vertex& v : templateRenderer.mesh->vertices())
        EXPECT_EQ(v.color, glm::vec4(1.0f));
    ASSERT_EQ(fog->fogPlaneVertices.size(), templateRenderer.mesh->vertices().size());
    // 4 x 4 cells have 5 x 5 corners.
    EXPECT_EQ(fog->fogPlaneVertices.size(), 25u);

    // A second fog from the same template paints a plane of its own.
    Object* other = world().createObject("OtherFog", &mainObject->node());
    auto* second = other->addComponent<Fow_Script>();
    second->fowPlaneTemplate = fog->fowPlaneTemplate;
    frame();
    EXPECT_NE(second->fogPlaneMesh, fog->fogPlaneMesh);
    EXPECT_NE(second->fogPlane.get(), fog->fogPlane.get());
}

TEST_F(FogDensityTest, RecomputedEveryUpdateFrequencyWhileThePlaneFollowsTheCameraEveryFrame) {
    fog->updateFrequency = 0.5f;
    Object* o = unit({0, 0, 0}, 4);
    frame(); // the first frame recomputes
    EXPECT_NEAR(at(0, 0), 0.0f, 1e-6f);
    // The probe is now 4 units away and would read 16 / 16 = 1 after a recomputation, so a 0 below
    // means that the old colours still stand.
    o->node().setPosition({4, 0, 0});
    for (int i = 0; i < 3; ++i) {
        frame();
        EXPECT_NEAR(at(0, 0), 0.0f, 1e-6f) << "frame " << i + 2;
    }
    frame(); // 0.5 s after the first
    EXPECT_NEAR(at(0, 0), 1.0f, 1e-6f);
    EXPECT_NEAR(at(4, 0), 0.0f, 1e-6f);

    // Between recomputations the plane moves with the camera and keeps its
    // colours: the cleared vertex moves along.
    mainObject->node().setPosition({2, 10, 0});
    frame();
    EXPECT_EQ(fog->fogPlane->node().position(), glm::vec3(2, 0.5f, 0));
    // The vertex that was at x = 4 is now at 6. A recomputation in this frame would have given 2 *
    // 2 / 16 = 0.25 there, with the unit still at x = 4.
    EXPECT_NEAR(at(6, 0), 0.0f, 1e-6f);
}

TEST_F(FogDensityTest, ADeactivatedUnitLeavesTheFogAtTheNextRecomputationNotAtOnce) {
    fog->updateFrequency = 0.5f;
    Object* o = unit({0, 0, 0}, 4);
    frame();
    o->setActive(false);
    // Frames two to four fall within the 0.5 s, so the colours still show the unit that has left.
    for (int i = 0; i < 3; ++i) {
        frame();
        EXPECT_NEAR(at(0, 0), 0.0f, 1e-6f);
    }
    frame();
    EXPECT_TRUE(allFog(*fog));
}

TEST_F(FogDensityTest, AUnitWithoutRadiusClearsNothing) {
    // The unit stands right over a vertex, where squared distance over squared radius would be 0 /
    // 0. allFog compares with exactly 1, so a NaN there would fail the test.
    unit({0, 0, 0}, 0.0f, 0.1f);
    frame();
    EXPECT_TRUE(allFog(*fog));
}

} // namespace

} // namespace tv::test
