/*
 * Checks a path component that hangs on a child node of a prefab: its control points are edited
 * locally, baked by a rebuild, and then queried by distance in world space. The fixture starts
 * from a straight 10 m path, so expected positions can be worked out by hand. Edits follow one
 * order throughout, moving points first and rebuilding after, because length and distance queries
 * answer from the last rebuild. The last case instantiates the prefab in a world and edits the
 * copy to see that the template stays as it was.
 */
#include "platform/bezier/BezierPathComponent.h"
#include "platform/core/Engine.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace tv {
namespace {

// Every component must be within eps; on failure both vectors are printed.
void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
        << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

// Seven points along local +z, 10 m long.
BezierPath straightTen() {
    // Evenly spaced, about 1.67 m apart, so point 3 lies at z = 5 and point 6 at z = 10. The
    // result of create is dereferenced unchecked, so the points must form a valid path.
    std::vector<glm::vec3> points;
    for (int i = 0; i < 7; ++i)
        points.emplace_back(0.0f, 0.0f, 10.0f * static_cast<float>(i) / 6.0f);
    return *BezierPath::create(points);
}

struct BezierPathComponentTest : ::testing::Test {
    // Declared first because the members below are made from it, each using the ones before.
    Prefab prefab;
    Object& holder = *prefab.createObject("Holder");
    Object& pathObject = *prefab.createObject("Path", &holder.node());
    BezierPathComponent& path = *pathObject.addComponent<BezierPathComponent>(straightTen());
};

TEST_F(BezierPathComponentTest, QueriesFollowTheNodePlacement) {
    // Yaw 90 turns local +z to world +x; the parent's offset carries over.
    holder.node().setPosition({5, 0, 0});
    pathObject.node().setLocalPosition({0, 1, 2});
    pathObject.node().setLocalEulerAngles({0, 90, 0});

    EXPECT_NEAR(path.length(), 10.0f, 1e-3f);
    expectNear(path.pointAtDistance(0.0f), {5, 1, 2});
    // The path starts at (5, 0, 0) + (0, 1, 2) = (5, 1, 2), and 4 m along world +x leads to x = 9.
    expectNear(path.pointAtDistance(4.0f), {9, 1, 2});
    expectNear(path.directionAtDistance(4.0f), {1, 0, 0});
    expectNear(path.rotationAtDistance(4.0f) * glm::vec3(0, 0, 1), {1, 0, 0});
    // Loop wraps past the end, Stop clamps.
    expectNear(path.pointAtDistance(12.0f, EndOfPath::Loop), {7, 1, 2});
    // On a 10 m path a distance of 12 wraps to 2, giving x = 7 above, while Stop holds it at 10,
    // giving x = 15.
    expectNear(path.pointAtDistance(12.0f, EndOfPath::Stop), {15, 1, 2});
}

// The pose is what the separate queries give, to the bit: movers switched
// to it must stand exactly where they stood.
TEST_F(BezierPathComponentTest, PoseIsThePointAndRotationAtTheDistance) {
    // Bends the path so that direction changes along it; on a straight one a wrong rotation could
    // go unnoticed. The distances below also go before the start and past the end.
    path.movePoint(3, {3, 0, 5});
    path.movePoint(4, {0, 1, 7});
    path.rebuild();
    pathObject.node().setLocalPosition({1, 0, -2});
    pathObject.node().setLocalEulerAngles({0, 30, 0});
    for (const EndOfPath end : {EndOfPath::Loop, EndOfPath::Stop, EndOfPath::Reverse})
        for (const float d : {-3.0f, 0.0f, 0.37f, 4.2f, 9.99f, path.length(), 17.5f}) {
            const VertexPath::Pose pose = path.poseAtDistance(d, end);
            const glm::vec3 point = path.pointAtDistance(d, end);
            const glm::quat rotation = path.rotationAtDistance(d, end);
            EXPECT_EQ(pose.point, point) << d;
            EXPECT_EQ(pose.rotation, rotation) << d;
        }
    // A path without vertices must agree with itself too, whatever it answers.
    const VertexPath empty;
    EXPECT_EQ(empty.poseAtDistance(2.0f).point, empty.pointAtDistance(2.0f));
    EXPECT_EQ(empty.poseAtDistance(2.0f).rotation, empty.rotationAtDistance(2.0f));
}

TEST_F(BezierPathComponentTest, EditsShowAfterRebuildOnly) {
    path.movePoint(6, {0, 0, 20});
    expectNear(path.point(6), {0, 0, 20});
    // The moved point is readable at once, but the length is still that of the old bake.
    EXPECT_NEAR(path.length(), 10.0f, 1e-3f);
    path.rebuild();
    EXPECT_GT(path.length(), 10.5f);
    expectNear(path.pointAtDistance(path.length(), EndOfPath::Stop), {0, 0, 20});
}

TEST_F(BezierPathComponentTest, TemplateCopiesOwnTheirPoints) {
    Engine engine;
    engine.registerWorld(0, [](World&) {});
    engine.loadWorldNow(0);
    Object* copy = engine.world()->instantiate(holder);
    // The component sits on the child of the instantiated holder, hence the search through
    // children.
    auto* copied = copy->getComponentInChildren<BezierPathComponent>();
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied, &path);

    copied->movePoint(3, {4, 0, 5});
    copied->rebuild();
    // Sharing points between copy and template would show here as x = 4.
    expectNear(path.point(3), {0, 0, 5});
    EXPECT_NEAR(path.length(), 10.0f, 1e-3f);
    EXPECT_GT(copied->length(), 10.5f);
}

} // namespace
} // namespace tv
