#include "driving/DrivingFixture.h"

#include "driving/EllementCollector.h"
#include "driving/PathElementController.h"
#include "hazards/ObstacleCarPathMooving.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>

namespace tv::test {

namespace {

class MarkersTest : public DrivingFixture {
protected:
    // A row of markers on a straight path along world +z.
    std::vector<PathElementController*> row(BezierPathComponent* p, int count, float speed,
                                            ObstacleCarPathMooving* car = nullptr) {
        std::vector<PathElementController*> out;
        for (int i = 0; i < count; ++i) {
            Object* o = create("PathElement", &p->node().child(0)->object());
            auto* m = o->addComponent<PathElementController>();
            m->meshRenderer = o->addComponent<MeshRenderer>();
            m->Initialization(p, speed, i, count, car);
            m->SetupPath();
            out.push_back(m);
        }
        return out;
    }
    static float along(const PathElementController* m) { return m->node().position().z; }
};

TEST_F(MarkersTest, PlayerRowStaysEvenlySpacedAndWrapsTogether) {
    // 20 m path, 4 markers 5 m apart, 9 m/s: 0.18 m per frame.
    BezierPathComponent* p = path(playerPathPoints(20.0f));
    const auto markers = row(p, 4, 9.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(along(markers[i]), 5.0f * i, 1e-3f);

    step(10);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(along(markers[i]), 1.8f + 5.0f * i, 1e-3f);

    // Ahead of the shared distance the markers loop past the end.
    step(101);
    EXPECT_NEAR(markers[0]->MyDistanceTraveled, 19.98f, 1e-3f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(markers[i]->MyPosition, 19.98f + 5.0f * i, 1e-3f);
        EXPECT_NEAR(along(markers[i]), std::fmod(19.98f + 5.0f * i, 20.0f), 1e-2f);
    }

    // Past 20 m the shared distance restarts from 0: the whole row steps
    // back by that frame's overshoot and keeps its spacing.
    step();
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(markers[i]->MyDistanceTraveled, 0.0f);
        EXPECT_NEAR(along(markers[i]), 5.0f * i, 1e-3f);
    }
}

TEST_F(MarkersTest, PlayerRowFollowsAPathWhileItIsBent) {
    BezierPathComponent* p = path(playerPathPoints(20.0f));
    const auto markers = row(p, 5, 0.0f);
    p->movePoint(3, {6.0f, 0.0f, 10.0f});
    p->rebuild();
    step();
    const float spacing = p->length() / 5.0f;
    EXPECT_GT(spacing, 4.0f);
    for (int i = 0; i < 5; ++i) {
        expectNear(markers[i]->node().position(), p->pointAtDistance(spacing * i));
        expectNear(markers[i]->node().forward(), p->directionAtDistance(spacing * i));
    }
}

TEST_F(MarkersTest, TrafficMarkersShowOnlyAheadOfTheirCar) {
    BezierPathComponent* p = path(playerPathPoints(20.0f));
    auto* car = create("TrafficCar")->addComponent<ObstacleCarPathMooving>();
    car->Position = 7.0f;
    // Each traffic marker keeps its own distance, starting a quarter apart;
    // 9 m/s is 0.18 m per frame.
    const auto markers = row(p, 4, 9.0f, car);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(markers[i]->MyDistanceTraveled, 5.0f * i, 1e-3f);
    step();
    const bool shown[] = {false, false, true, true};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(along(markers[i]), 5.0f * i + 0.18f, 1e-3f);
        EXPECT_EQ(markers[i]->meshRenderer->enabled(), shown[i]) << i;
    }
    // The last marker wraps to the start, behind the car, and disappears;
    // it shows again once it is ahead of the car.
    car->Position = 3.0f;
    step(27);
    EXPECT_FLOAT_EQ(markers[3]->MyDistanceTraveled, 0.0f);
    EXPECT_FALSE(markers[3]->meshRenderer->enabled());
    step(16);
    EXPECT_NEAR(markers[3]->MyDistanceTraveled, 2.88f, 1e-3f);
    EXPECT_FALSE(markers[3]->meshRenderer->enabled());
    step();
    EXPECT_TRUE(markers[3]->meshRenderer->enabled());
}

// Frames nobody draws leave the markers where they were drawn last; the next
// drawn frame puts each where it would have been all along, and the traffic
// markers still show and hide in the frames between.
TEST_F(MarkersTest, MarkersMoveOnlyInFramesThatAreDrawn) {
    BezierPathComponent* p = path(playerPathPoints(20.0f));
    auto* car = create("TrafficCar")->addComponent<ObstacleCarPathMooving>();
    car->Position = 3.0f;
    const auto player = row(p, 2, 9.0f);
    const auto traffic = row(p, 4, 9.0f, car);
    bool drawn = false;
    engine.setDrawnFrames([&drawn] { return drawn; });
    step(30);
    EXPECT_NEAR(along(player[1]), 10.0f, 1e-3f);
    EXPECT_NEAR(along(traffic[3]), 15.0f, 1e-3f);
    // Wrapped past the end two frames ago, now behind the car.
    EXPECT_NEAR(traffic[3]->MyDistanceTraveled, 0.36f, 1e-3f);
    EXPECT_FALSE(traffic[3]->meshRenderer->enabled());
    drawn = true;
    step();
    EXPECT_NEAR(along(player[0]), 31 * 0.18f, 1e-3f);
    EXPECT_NEAR(along(player[1]), 10.0f + 31 * 0.18f, 1e-3f);
    EXPECT_NEAR(along(traffic[3]), 0.54f, 1e-3f);
}

TEST_F(MarkersTest, AMarkerWithoutAPathStaysPut) {
    auto* m = create("PathElement")->addComponent<PathElementController>();
    m->node().setPosition({1.0f, 2.0f, 3.0f});
    m->Initialization(nullptr, 10.0f, 0, 0, nullptr);
    m->SetupPath();
    step(3);
    EXPECT_FLOAT_EQ(m->MyDistanceTraveled, 0.0f);
    expectNear(m->node().position(), {1.0f, 2.0f, 3.0f});
}

TEST_F(MarkersTest, CollectorPutsItsMarkersBackInPlace) {
    BezierPathComponent* p = path(playerPathPoints(20.0f));
    const auto markers = row(p, 3, 10.0f);
    auto* collector = create("Collector")->addComponent<EllementCollector>();
    collector->SetupCollector(3);
    collector->AddEllement(markers[0], 0);
    collector->AddEllement(markers[2], 2);
    collector->AddEllement(markers[1], 3);
    collector->AddEllement(markers[1], -1);
    ASSERT_EQ(collector->pathElementController.size(), 3u);
    EXPECT_FALSE(collector->pathElementController[1]);

    step(5);
    for (PathElementController* m : markers)
        m->node().setPosition({50.0f, 0.0f, 0.0f});
    collector->ResetVoid();
    EXPECT_NEAR(along(markers[0]), markers[0]->MyPosition, 1e-3f);
    EXPECT_NEAR(along(markers[2]), markers[2]->MyPosition, 1e-3f);
    // Not stored in a slot: left where it was.
    expectNear(markers[1]->node().position(), {50.0f, 0.0f, 0.0f});

    collector->SetupCollector(-2);
    EXPECT_TRUE(collector->pathElementController.empty());
}

} // namespace

} // namespace tv::test
