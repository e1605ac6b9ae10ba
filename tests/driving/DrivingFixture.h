#pragma once
// An empty world on a real engine with recorded haptics, stepped one physics
// step per frame, and player paths laid out the way levels lay them out.

#include "platform/bezier/BezierPathComponent.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/services/Haptics.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace tv::test {

inline void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
        << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

// Seven points: start at the origin, bend point at (bend, 0, length / 2), spot
// at (spotX, 0, length); control points on the thirds of each half.
inline std::vector<glm::vec3> playerPathPoints(float length, float bend = 0.0f, float spotX = 0.0f) {
    const glm::vec3 a(0.0f), m(bend, 0.0f, length / 2.0f), b(spotX, 0.0f, length);
    return {a, a + (m - a) / 3.0f, a + 2.0f * (m - a) / 3.0f,
            m, m + (b - m) / 3.0f, m + 2.0f * (b - m) / 3.0f,
            b};
}

class DrivingFixture : public ::testing::Test {
protected:
    DrivingFixture() {
        engine.services().haptics = &haptics;
        engine.registerWorld(0, [](World&) {});
        engine.loadWorldNow(0);
    }
    ~DrivingFixture() override { engine.shutdown(); }

    World& world() { return *engine.world(); }
    Object* create(const std::string& name, Object* parent = nullptr) {
        return world().createObject(name, parent ? &parent->node() : nullptr);
    }

    // A path object whose first child holds its markers, as levels build them.
    BezierPathComponent* path(const std::vector<glm::vec3>& points,
                              const glm::vec3& position = glm::vec3(0.0f), float yaw = 0.0f) {
        Object* o = create("PlayerPath");
        o->node().setPosition(position);
        o->node().setEulerAngles({0.0f, yaw, 0.0f});
        create("Elements", o);
        return o->addComponent<BezierPathComponent>(*BezierPath::create(points));
    }

    // One frame of one physics step.
    void step(int count = 1) {
        for (int i = 0; i < count; ++i)
            engine.runFrame(Engine::kFixedStep);
    }

    Haptics haptics;
    Engine engine;
};

} // namespace tv::test
