// What stands around the lot: one mesh per level, lit and glowing parts in
// two submeshes, the same look for the same level, kept off the lines that
// trains and traffic drive in on, and a different look underground.

#include "levels/LotSurroundings.h"
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tv::test {

namespace {

LevelDesc lot(const std::string& name, bool underground = false) {
    LevelDesc level;
    level.name = name;
    level.lotSize = {20.0f, 34.0f};
    level.IsUndergroundParking = underground;
    return level;
}

// How high the surroundings stand within radius of a point on the ground.
float tallestNear(const Mesh& mesh, glm::vec2 at, float radius) {
    float top = -1.0f;
    for (const Vertex& v : mesh.vertices())
        if (glm::length(glm::vec2(v.position.x, v.position.z) - at) < radius)
            top = std::max(top, v.position.y);
    return top;
}

TEST(LotSurroundings, AreOneMeshWithLitAndGlowingPartsTheSameForTheSameLevel) {
    for (const bool underground : {false, true}) {
        SCOPED_TRACE(underground ? "underground" : "daylight");
        const auto a = buildSurroundingsMesh(lot("Corner Shop", underground));
        const auto b = buildSurroundingsMesh(lot("Corner Shop", underground));
        ASSERT_EQ(a->slotCount(), 2);
        EXPECT_GT(a->submeshes()[0].indexCount, 0u);
        EXPECT_GT(a->submeshes()[1].indexCount, 0u) << "lamps or strip lights";
        ASSERT_EQ(a->vertices().size(), b->vertices().size());
        EXPECT_EQ(a->vertices().back().position, b->vertices().back().position);
        // Nothing inside the lot rises above its floor.
        EXPECT_LE(tallestNear(*a, {0.0f, 0.0f}, 9.0f), 0.1f);
    }
}

TEST(LotSurroundings, VaryFromLevelToLevelAndDifferUnderground) {
    const auto corner = buildSurroundingsMesh(lot("Corner Shop"));
    const auto station = buildSurroundingsMesh(lot("Station Yard"));
    const auto basement = buildSurroundingsMesh(lot("Corner Shop", true));
    EXPECT_NE(corner->vertices().size(), station->vertices().size());
    EXPECT_NE(corner->vertices().size(), basement->vertices().size());
    // Buildings by day, a low basement ceiling below.
    EXPECT_GT(corner->bounds().max.y, 6.0f);
    EXPECT_LT(basement->bounds().max.y, 3.5f);
}

TEST(LotSurroundings, KeepClearOfTheLineATrainDrivesInOn) {
    LevelDesc level = lot("Level Crossing");
    TrainDesc train;
    train.pose.position = {-60.0f, 0.0f, 6.0f};
    train.pose.yaw = 90.0f;
    train.length = 120.0f;
    level.trains.push_back(train);
    const auto mesh = buildSurroundingsMesh(level);
    for (const float x : {-40.0f, -25.0f, 25.0f, 40.0f}) {
        SCOPED_TRACE(x);
        EXPECT_LE(tallestNear(*mesh, {x, 6.0f}, 3.0f), 0.25f) << "only the ground, streets and kerbs";
    }
}

} // namespace

} // namespace tv::test
