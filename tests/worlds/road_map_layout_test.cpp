// The road map's layout: a road as long as its points need that never folds
// back, the scroll limit and the ground that follow it, points at their
// distances along it, and the same countryside for the same road.

#include "roadmap/RoadMapFixture.h"

#include "driving/EditorPathFolower.h"
#include "platform/bezier/BezierPath.h"
#include "platform/bezier/BezierPathComponent.h"
#include "platform/physics/Colliders.h"
#include "platform/render/MeshRenderer.h"
#include "worlds/RoadMapLayout.h"

#include <glm/geometric.hpp>

namespace tv::test {

namespace {

// The helper copies positions out of the meshes instead of keeping pointers, so a result taken
// from one world can still be compared after that world has been replaced.
class RoadMapLayoutTest : public RoadMapFixture {
protected:
    // Every mesh of the countryside, in order, as its vertex positions.
    std::vector<std::vector<glm::vec3>> scenery() {
        std::vector<std::vector<glm::vec3>> out;
        // Renderers are gathered in the order the world lists its active objects, and that order
        // is part of the result: the same meshes listed in another order compare as different.
        for (Object* o : engine.world()->activeObjects())
            if (o->name().rfind("RoadMapScenery", 0) == 0 || o->name() == "RoadMapMeadow")
                if (const MeshRenderer* r = o->getComponent<MeshRenderer>()) {
                    // This reference is used only until the next emplace_back, which may move the
                    // outer vector's elements.
                    std::vector<glm::vec3>& v = out.emplace_back();
                    for (const Vertex& vertex : r->mesh->vertices())
                        v.push_back(vertex.position);
                }
        return out;
    }
};

TEST_F(RoadMapLayoutTest, TheRoadHoldsAnyCountOfPointsWithoutFoldingBack) {
    for (int32_t count : {1, 10, 50, 51, 80, 210, 500}) {
        SCOPED_TRACE(count);
        const std::optional<BezierPath> road = roadFor(count);
        ASSERT_TRUE(road);
        const VertexPath& path = road->vertexPath();
        // Distance of the last point along the road: the gaps number one less than the points, so
        // a count of 1 gives kFirstPoint alone and 10 gives kFirstPoint plus nine spacings.
        const float last =
            RoadMapBuilder::kFirstPoint + RoadMapBuilder::kPointSpacing * static_cast<float>(count - 1);
        EXPECT_GT(path.length(), last + 10.0f) << "room for every point and the road beyond the last";
        // Starting from 0 also makes the road's first sample lie no further back than z = -0.001.
        float previousZ = 0.0f;
        glm::vec3 previousDirection = path.directionAtDistance(0.0f, EndOfPath::Stop);
        for (float d = 0.0f; d <= path.length(); d += 1.0f) {
            const glm::vec3 p = path.pointAtDistance(d, EndOfPath::Stop);
            EXPECT_GT(p.z, MapMoover::kMinZ);
            EXPECT_LE(std::abs(p.x), 9.0f) << "the road stays in the middle of the view";
            EXPECT_GE(p.z, previousZ - 1e-3f) << "it winds but never turns back";
            // No hairpin: a metre of road turns a few degrees at most.
            const glm::vec3 direction = path.directionAtDistance(d, EndOfPath::Stop);
            // For unit directions the dot product is the cosine of the angle between them, so
            // staying above cos 6° (about 0.9945) means turning less than 6° since the last
            // sample. The first pass compares the start direction with itself.
            EXPECT_GT(glm::dot(direction, previousDirection), std::cos(glm::radians(6.0f))) << d;
            previousZ = p.z;
            previousDirection = direction;
        }
    }
}

TEST_F(RoadMapLayoutTest, TheScrollLimitAndTheGroundFollowALongRoad) {
    // Levels count from 0, so 499 makes the map lay out 500 points, the last at index 499. It is
    // stored before the map opens.
    store.setInt("Lvl", 499);
    openMap();
    ASSERT_EQ(ui->rm_LevelPoints.size(), 500u);
    const float lastZ = point(499).node().position().z;
    EXPECT_GT(moover->MaxZ, lastZ) << "the map scrolls to its last point";
    const Object* ground = nullptr;
    for (Object* o : engine.world()->activeObjects())
        if (o->name() == "RoadMapGround")
            ground = o;
    ASSERT_NE(ground, nullptr);
    const auto* box = ground->getComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    // Position plus half the box's depth gives the far edge, taking the box as centred on its
    // object.
    EXPECT_GT(ground->node().position().z + box->size().z / 2, lastZ) << "the car has ground to the end";
}

TEST_F(RoadMapLayoutTest, PointsStandOnTheRoadOneSpacingApartAsTappableTriggers) {
    store.setInt("Lvl", 60);
    openMap();
    const BezierPathComponent& road = *point(0).editorPathFolower->Path;
    for (size_t i = 0; i < ui->rm_LevelPoints.size(); ++i) {
        SCOPED_TRACE(i);
        RM_LevelPoint& p = point(i);
        const float distance =
            RoadMapBuilder::kFirstPoint + RoadMapBuilder::kPointSpacing * static_cast<float>(i);
        EXPECT_FLOAT_EQ(p.pointPosition(), distance);
        // Compares addresses: the points must share one path object, not hold equal copies.
        EXPECT_EQ(p.editorPathFolower->Path.get(), &road);
        glm::vec3 onRoad = road.pointAtDistance(distance, EndOfPath::Stop);
        // Points stand at height 0, so the road's own height is dropped before measuring the
        // distance.
        onRoad.y = 0.0f;
        EXPECT_LT(glm::distance(p.node().position(), onRoad), 1e-3f);
        EXPECT_TRUE(p.object().compareTag("MapLevelPoint"));
        const Collider* zone = p.object().getComponent<Collider>();
        ASSERT_NE(zone, nullptr);
        EXPECT_TRUE(zone->isTrigger()) << "the road-map car drives through it";
    }
}

TEST_F(RoadMapLayoutTest, TheSameRoadGrowsTheSameCountryside) {
    openMap();
    const auto first = scenery();
    // Without a minimum, two empty countrysides would compare equal and the test would prove
    // nothing.
    ASSERT_GT(first.size(), 3u);
    start(worldNumber(WorldIndex::RoadMap));
    runFor(0.1);
    // Positions are compared exactly, with no tolerance, so the rebuilt scenery must repeat each
    // coordinate.
    EXPECT_EQ(scenery(), first);
}

} // namespace

} // namespace tv::test
