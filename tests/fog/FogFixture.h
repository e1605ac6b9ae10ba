#pragma once
// An empty loaded world with a main camera and, under it, a fog camera
// carrying one of the fog variants over a small fog plane: a 4 x 4 cell
// grid, 8 x 8 world units, so that plane vertices lie every 2 units.

#include "fog/FowPlaneTemplate.h"
#include "fog/FowUnit.h"
#include "fog/Fow_Script.h"
#include "fog/Fow_Script2D.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <limits>

namespace tv::test {

class FogFixture : public ::testing::Test {
protected:
    Engine engine;
    Object* mainObject = nullptr;
    Camera* mainCamera = nullptr;
    Object* fogObject = nullptr;
    Camera* fogCamera = nullptr;

    FogFixture() {
        engine.registerWorld(0, [](World&) {});
        engine.loadWorldNow(0);
        mainObject = world().createObject("MainCamera");
        mainObject->node().setPosition({0.0f, 10.0f, 0.0f});
        mainCamera = mainObject->addComponent<Camera>();
        fogObject = world().createObject("FowCamera", &mainObject->node());
        fogCamera = fogObject->addComponent<Camera>();
    }

    World& world() { return *engine.world(); }

    template <class Fog> Fog* addFog(int layer = kFowLayer) {
        auto* fog = fogObject->addComponent<Fog>();
        fog->fowPlaneTemplate = buildFowPlaneTemplate(layer, 4);
        fog->fowPlaneScale = {8.0f, 8.0f, 1.0f};
        return fog;
    }

    Object* unit(const glm::vec3& position, float radius, float edgeSharpness = 0.0f) {
        Object* o = world().createObject("Unit");
        o->node().setPosition(position);
        auto* u = o->addComponent<FowUnit>();
        u->radius = radius;
        u->edgeSharpness = edgeSharpness;
        return o;
    }

    // Frame times are powers of two so that the fog's timer counts exactly.
    void frame(double dt = 0.125) { engine.runFrame(dt); }

    // The density the mesh holds at the plane vertex nearest to a world point.
    static float alphaAt(const FowBase& fog, const glm::vec3& point) {
        const Node& plane = fog.fogPlane->node();
        float best = std::numeric_limits<float>::max();
        float alpha = -1000.0f;
        for (size_t i = 0; i < fog.fogPlaneMesh->vertices().size(); ++i) {
            const glm::vec3 d = plane.transformPoint(fog.fogPlaneMesh->vertices()[i].position) - point;
            if (glm::dot(d, d) < best) {
                best = glm::dot(d, d);
                alpha = fog.fogPlaneMesh->vertices()[i].color.a;
            }
        }
        EXPECT_LT(best, 1e-6f) << "no plane vertex at the probe";
        return alpha;
    }

    static bool allFog(const FowBase& fog) {
        for (const Vertex& v : fog.fogPlaneMesh->vertices())
            if (v.color.a != 1.0f)
                return false;
        return !fog.fogPlaneMesh->vertices().empty();
    }
};

} // namespace tv::test
