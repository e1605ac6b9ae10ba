// Traffic cars on their routes, barrier arms, trains and cones.

#include "hazards/HazardLotFixture.h"

#include "driving/PathElementController.h"
#include "hazards/HazardRigs.h"
#include "hazards/KonusController.h"
#include "hazards/ObstacleCarPathMooving.h"
#include "hazards/TrafficBarierScript.h"
#include "hazards/TrainController.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tv::test {

namespace {

// Builds one traffic car on a straight route from a described level. Speed and brakes are amounts
// per physics step, so the tests can work out positions by counting steps.
class MovingHazardsTest : public HazardLotFixture {
protected:
    // A straight route of `length` metres along +z from the origin.
    static TrafficCarDesc straightTraffic(float length, float speed, float brakes) {
        TrafficCarDesc t;
        // The start is moved back by half the length and the four points follow in even thirds. A
        // length of 30 gives a start at z = -15 and points at 0, 10, 20 and 30.
        t.path = {{{0.0f, 0.0f, -length / 2}, 0.0f},
                  {{0, 0, 0}, {0, 0, length / 3}, {0, 0, 2 * length / 3}, {0, 0, length}}};
        t.speed = speed;
        t.brakes = brakes;
        t.gain = 50.0f;
        return t;
    }
    ObstacleCarPathMooving* traffic(const TrafficCarDesc& t) {
        // The lot is 60 deep, so the routes used here, at most 30 long, fit inside it.
        LevelDesc level = lot({30.0f, 60.0f});
        level.traffic.push_back(t);
        return first<ObstacleCarPathMooving>(build(level));
    }
    // The markers hang under the route's object and not under the car, so the search starts there.
    static std::vector<PathElementController*> markers(const ObstacleCarPathMooving& car) {
        return car.Path->object().getComponentsInChildren<PathElementController>(true);
    }
};

} // namespace

// Speed 0.5, brakes 0.25: full speed until the last 2.7 units, then 0.25, then
// 0 (standing but still driving), then stopped for good.
TEST_F(MovingHazardsTest, ATrafficCarBrakesInTheLastStretchOfItsRoute) {
    ObstacleCarPathMooving* car = traffic(straightTraffic(20.0f, 0.5f, 0.25f));
    const float length = car->Path->length();
    car->StartMove();
    std::vector<float> speeds;
    std::vector<bool> moving;
    // At 0.5 units a step the 20 units take 40 steps, so the limit of 60 only ends the loop for a
    // car that fails to stop.
    for (int i = 0; i < 60 && car->IsMove; ++i) {
        step();
        speeds.push_back(car->Speed);
        moving.push_back(car->IsMove);
    }
    const size_t n = speeds.size();
    ASSERT_GE(n, 3u);
    // Everything but the last three samples is full speed. Those three are the braking itself:
    // 0.25, then 0 while driving, then stopped.
    for (size_t i = 0; i + 3 < n; ++i)
        EXPECT_FLOAT_EQ(speeds[i], 0.5f) << i;
    EXPECT_FLOAT_EQ(speeds[n - 3], 0.25f);
    EXPECT_FLOAT_EQ(speeds[n - 2], 0.0f);
    // Braking that lands exactly on zero leaves the car driving for one more step. It stops when
    // the next reduction would go below zero.
    EXPECT_TRUE(moving[n - 2]) << "standing, but still driving";
    EXPECT_FLOAT_EQ(speeds[n - 1], 0.0f);
    EXPECT_FALSE(moving[n - 1]);
    EXPECT_GT(car->Position, length - ObstacleCarPathMooving::kBrakeZone);
    EXPECT_FALSE(car->markersShown());
    // The mask drops the vertical part, so only movement over the ground counts.
    EXPECT_NEAR(glm::length(car->CarBody->velocity() * glm::vec3(1, 0, 1)), 0.0f, 1e-3f);
}

TEST_F(MovingHazardsTest, ABrakeOrderBeforeTheStartHidesTheMarkersAndTheCarBrakesFromItsFirstStep) {
    ObstacleCarPathMooving* car = traffic(straightTraffic(30.0f, 0.1f, 0.04f));
    step();
    car->BrakesEnabled();
    EXPECT_FALSE(car->markersShown());
    // The brake order alone moves nothing: without StartMove the position stays at zero through
    // these steps.
    step(5);
    EXPECT_FALSE(car->IsMove);
    EXPECT_FLOAT_EQ(car->Position, 0.0f);
    car->StartMove();
    EXPECT_TRUE(car->markersShown());
    step();
    // The brakes act before the move, so the very first step already runs at 0.1 - 0.04 = 0.06.
    EXPECT_NEAR(car->Speed, 0.06f, 1e-6f);
    // The first of these steps runs at 0.02. The second would fall to -0.02, so the car stops
    // there.
    step(2);
    EXPECT_FALSE(car->IsMove);
    // 0.1 is the full-speed distance, 0.06 and 0.02 the two braked steps, which makes 0.18 in all.
    EXPECT_NEAR(car->Position, 0.1f + 0.06f + 0.02f, 1e-5f);
}

TEST_F(MovingHazardsTest, ABumpedTrafficCarNeverStartsAgain) {
    ObstacleCarPathMooving* car = traffic(straightTraffic(30.0f, 0.1f, 0.04f));
    car->StartMove();
    step(5);
    car->StopMove();
    EXPECT_TRUE(car->Crash);
    EXPECT_FALSE(car->markersShown());
    const float at = car->Position;
    // Crash outlasts the stop, so a later start order has to be ignored and the position stays
    // where the bump left it.
    car->StartMove();
    step(10);
    EXPECT_FALSE(car->IsMove);
    EXPECT_FLOAT_EQ(car->Position, at);
}

// Fifteen markers a fifteenth of the route apart, running at 2 units per
// second, shown only ahead of the car.
TEST_F(MovingHazardsTest, TheRoutesMarkersRunAheadOfTheCar) {
    ObstacleCarPathMooving* car = traffic(straightTraffic(30.0f, 0.2f, 0.01f));
    std::vector<PathElementController*> row = markers(*car);
    ASSERT_EQ(row.size(), static_cast<size_t>(ObstacleCarPathMooving::kMarkerCount));
    // Fifteen markers on about 30 units stand 2 apart, at 0, 2, 4 and so on up to 28.
    const float spacing = car->Path->length() / ObstacleCarPathMooving::kMarkerCount;
    for (size_t i = 0; i < row.size(); ++i) {
        EXPECT_NEAR(row[i]->MyDistanceTraveled, spacing * static_cast<float>(i), 1e-3f);
        EXPECT_FLOAT_EQ(row[i]->Speed, ObstacleCarPathMooving::kMarkerSpeed);
        EXPECT_EQ(row[i]->obstacleCarPathMooving.get(), car);
    }
    EXPECT_FALSE(car->markersShown()) << "hidden until the car starts";
    car->StartMove();
    // Fifty steps at 0.2 take the car about 10 units along, past some markers and short of others.
    step(50);
    int ahead = 0;
    for (const PathElementController* m : row) {
        const bool shown = m->meshRenderer->enabled();
        EXPECT_EQ(shown, m->MyDistanceTraveled >= car->carPosition());
        ahead += shown;
    }
    // Both bounds are needed: if all markers were shown or all hidden, the loop would not have
    // tested the rule on both sides of the car.
    EXPECT_GT(ahead, 0);
    EXPECT_LT(ahead, ObstacleCarPathMooving::kMarkerCount);
    // The car drives its route: the body is where the mover says.
    EXPECT_LT(glm::distance(car->node().position(), car->PathMover->node().position()), 0.5f);
}

TEST_F(MovingHazardsTest, AnArmPausesAtTheTopOfItsSwingForItsTimerButNotInItsFirstHalfSecond) {
    LevelDesc level = lot();
    level.barriers.push_back({{{0.0f, 0.0f, 0.0f}, 0.0f}, 5.0f, 1.5f});
    auto* barrier = first<TrafficBarierScript>(build(level));
    ASSERT_TRUE(barrier->animator);
    // A stop order this early must be ignored, or the arm would freeze before its swing has begun.
    barrier->StopAnim();
    EXPECT_FALSE(barrier->paused()) << "not ready yet";
    step(26);
    ASSERT_TRUE(barrier->Initialization);
    // Watch a whole cycle: every pause holds the arm up for the timer.
    const Object* pivot = barrier->object().findChild("Pivot");
    double pauseStart = -1.0;
    int pauses = 0;
    for (int i = 0; i < 500; ++i) {
        // Comparing the state before and after each step finds the step where a pause begins and
        // the one where it ends.
        const bool before = barrier->paused();
        step();
        if (!before && barrier->paused()) {
            pauseStart = engine.time();
            EXPECT_NEAR(pivot->node().localEulerAngles().z, 80.0f, 1.0f) << "paused up";
        }
        if (before && !barrier->paused()) {
            // The times are read once per physics step, so the measured pause may miss the 1.5 s
            // timer slightly.
            EXPECT_NEAR(engine.time() - pauseStart, 1.5, 0.03);
            ++pauses;
        }
        if (barrier->paused()) {
            EXPECT_FLOAT_EQ(barrier->animator->speed(), 0.0f);
        }
    }
    // Without one complete pause the checks inside the loop might never have run.
    EXPECT_GE(pauses, 1);
}

TEST_F(MovingHazardsTest, BarriersOfALevelSwingOutOfStep) {
    LevelDesc level = lot();
    // All three barriers get the same settings, so a difference between them can only come from
    // the offset drawn for each.
    for (float x : {-8.0f, 0.0f, 8.0f})
        level.barriers.push_back({{{x, 0.0f, 0.0f}, 0.0f}, 4.0f, 3.0f});
    Object* built = build(level);
    std::vector<float> offsets;
    for (TrafficBarierScript* b : built->getComponentsInChildren<TrafficBarierScript>())
        offsets.push_back(b->animator->GetFloat(TrafficBarierScript::kCycleOffset));
    ASSERT_EQ(offsets.size(), 3u);
    for (float o : offsets) {
        EXPECT_GE(o, 0.0f);
        EXPECT_LE(o, 1.0f);
    }
    // Two equal offsets are accepted and only three equal ones fail. The fixture's fixed random
    // seed keeps the result the same from run to run.
    EXPECT_FALSE(offsets[0] == offsets[1] && offsets[1] == offsets[2]);
}

TEST_F(MovingHazardsTest, ATrainRunsAlongItsTrackAndStartsOverAtTheSameHeight) {
    Object* holder = create("Trains");
    TrainController& train =
        hazard_rig::train(world(), holder->node(), {0.0f, 0.0f, 0.0f}, 90.0f, 20.0f, 10.0f, 1, 5.0f, 15.0f);
    Node& body = train.ObjectToMove->node();
    const float height = body.position().y;
    // Progress is measured in local z, because the track is turned by 90 degrees and its own z
    // axis points along world x.
    float lastZ = body.localPosition().z;
    int restarts = 0;
    for (int i = 0; i < 450; ++i) {
        step();
        const float z = body.localPosition().z;
        // An ordinary step moves forward, so a drop of more than one unit can only be the jump
        // back to the start.
        if (z < lastZ - 1.0f) {
            ++restarts;
            // It comes back to Pos1 once it has passed Pos2, height unchanged,
            // and runs on from there in the same step.
            EXPECT_GE(lastZ, train.Pos2->node().localPosition().z);
            EXPECT_NEAR(z, 10.0f * Engine::kFixedStep, 1e-3f);
            EXPECT_NEAR(body.position().y, height, 1e-3f);
        } else {
            // On the first step the value is compared with itself, which exempts that step from
            // the distance check.
            EXPECT_NEAR(z - lastZ, i == 0 ? z - lastZ : 10.0f * Engine::kFixedStep, 0.02f);
        }
        lastZ = z;
    }
    EXPECT_GE(restarts, 4);
    // It runs along the track's z axis, which faces +x.
    EXPECT_NEAR(body.position().z, 0.0f, 1e-3f);
}

TEST_F(MovingHazardsTest, ConesStandAtWholeRandomHeadingsAndTumbleWhenHit) {
    LevelDesc level = lot();
    // The eight cones stand in a row at z = 6, from x = -4 to x = 3, one unit apart across the
    // car's way.
    for (int i = 0; i < 8; ++i)
        level.cones.push_back({{-4.0f + 1.0f * static_cast<float>(i), 0.0f, 6.0f}});
    Object* built = build(level);
    std::vector<KonusController*> cones = built->getComponentsInChildren<KonusController>();
    ASSERT_EQ(cones.size(), 8u);
    std::vector<float> headings;
    for (KonusController* c : cones) {
        const float yaw = c->MyNode->node().eulerAngles().y;
        EXPECT_FLOAT_EQ(yaw, std::round(yaw));
        EXPECT_EQ(c->object().tag(), tag::kKonus);
        headings.push_back(yaw);
    }
    // A single shared heading would mean they were not drawn separately, so at least one has to
    // differ from the first.
    EXPECT_NE(std::count(headings.begin(), headings.end(), headings.front()), 8);

    CarController* car = playerCar();
    Object* driver = create("Driver");
    step(10);
    // The drive ends early once the car's IsMove is cleared, so 100 steps is only an upper limit.
    drive(*car, *driver, 12.0f, 100);
    // Gives the struck cones time to fall before their tilt is read.
    step(50);
    // The crash is reported once, however many cones the car touches.
    EXPECT_EQ(flow->count("DinamycLose"), 1);
    int knocked = 0;
    // An up vector with y below 0.7 means a lean of more than about 45 degrees. Each such cone
    // adds one.
    for (KonusController* c : cones)
        knocked += c->object().node().up().y < 0.7f;
    EXPECT_GE(knocked, 1) << "a hit cone falls over";
}

} // namespace tv::test
