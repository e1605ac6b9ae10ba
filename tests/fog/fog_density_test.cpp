#include "fog/FogFixture.h"

#include <algorithm>
#include <cmath>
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
    // The plane's vertices are read when it is first drawn.
    EXPECT_TRUE(fog->fogPlaneVertices.empty());
    fog->fogPlaneMesh->vertices();
    ASSERT_EQ(fog->fogPlaneVertices.size(), templateRenderer.mesh->vertices().size());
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

// The plain recomputation: every vertex, every unit.
std::vector<float> everyVertexDensity(const FowBase& fog, const std::vector<const FowUnit*>& units) {
    const glm::mat4& toWorld = fog.fogPlane->node().localToWorld();
    const float planeY = fog.fogPlane->node().position().y;
    std::vector<float> alpha(fog.fogPlaneVertices.size(), 1.0f);
    for (const FowUnit* u : units) {
        const glm::vec3 centre(u->node().position().x, planeY, u->node().position().z);
        for (size_t i = 0; i < alpha.size(); ++i) {
            const glm::vec3 d = glm::vec3(toWorld * glm::vec4(fog.fogPlaneVertices[i], 1.0f)) - centre;
            alpha[i] =
                std::min(alpha[i], (glm::dot(d, d) - 50.0f * u->edgeSharpness) / (u->radius * u->radius));
        }
    }
    return alpha;
}

TEST_F(FogDensityTest, MovingUnitsAndCameraGiveWhatARecomputationOfEveryVertexGives) {
    // A finer plane than the fixture's, turned, so holes span many cells.
    fog->fowPlaneTemplate = buildFowPlaneTemplate(kFowLayer, 40);
    fog->fowPlaneScale = {30.0f, 30.0f, 1.0f};
    fog->planeRotation = 17.0f;
    std::vector<Object*> objects = {unit({0, 0, 0}, 4, 0.1f), unit({3, 0, -5}, 6),
                                    unit({-9, 0, 2}, 2.5f, 0.02f)};
    std::vector<const FowUnit*> units;
    for (Object* o : objects)
        units.push_back(o->getComponent<FowUnit>());
    for (int step = 0; step < 40; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const float t = static_cast<float>(step);
        objects[0]->node().setPosition({std::sin(t * 0.3f) * 12.0f, 0, std::cos(t * 0.2f) * 9.0f});
        objects[1]->node().setPosition({t * 0.7f - 14.0f, 2, 4.0f});
        // The third leaves the plane and comes back; the camera drifts.
        objects[2]->node().setPosition({-9.0f + (step % 20 < 10 ? 0.0f : 60.0f), 0, 2.0f});
        mainObject->node().setPosition({t * 0.25f, 10, -t * 0.1f});
        frame();
        // Read first, as a draw would: the plane's vertices are read with it.
        const std::vector<Vertex>& drawn = fog->fogPlaneMesh->vertices();
        const std::vector<float> expected = everyVertexDensity(*fog, units);
        ASSERT_EQ(drawn.size(), expected.size());
        size_t wrong = 0;
        for (size_t i = 0; i < drawn.size(); ++i)
            wrong += drawn[i].color.a == expected[i] ? 0 : 1;
        EXPECT_EQ(wrong, 0u);
    }
}

TEST_F(FogDensityTest, TheDensityIsWorkedOutForTheMeshsReaderAndOnlyChangedVerticesAreNoted) {
    fog->fowPlaneTemplate = buildFowPlaneTemplate(kFowLayer, 40);
    fog->fowPlaneScale = {40.0f, 40.0f, 1.0f};
    Object* o = unit({0, 0, 0}, 3);
    frame();
    const std::vector<Vertex>& drawn = fog->fogPlaneMesh->vertices();
    const uint64_t seen = fog->fogPlaneMesh->version();
    EXPECT_LT(drawn[20 * 41 + 20].color.a, 0.01f);
    // Moved and recomputed, but nobody has read the mesh: nothing done yet.
    o->node().setPosition({6, 0, 0});
    frame();
    EXPECT_LT(fog->fogPlaneColors[20 * 41 + 20].a, 0.01f);
    const auto changes = fog->fogPlaneMesh->colorChangesSince(seen);
    ASSERT_TRUE(changes.has_value());
    EXPECT_GE(fog->fogPlaneColors[20 * 41 + 20].a, 1.0f);
    size_t written = 0;
    for (const auto& [first, end] : *changes)
        written += end - first;
    // The old hole and the new, each about 7 x 7 vertices, not the 1,681 of the plane.
    EXPECT_GT(written, 40u);
    EXPECT_LT(written, 300u);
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
