// Parked and circling cars: signal lamps, the bump chain, the circle.

#include "hazards/HazardLotFixture.h"

#include "hazards/CarCircleDrifter.h"
#include "hazards/DynamicMover.h"
#include "hazards/ObstacleCarPathMooving.h"
#include "hazards/StaticCarController.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace tv::test {

namespace {

// Shared helpers of the parked and circling car cases: one builds a lot with parked cars, the
// other fetches their controllers, so the cases assert on live components and not on level data.
class ObstacleCarsTest : public HazardLotFixture {
protected:
    // The pose angle and the {0, 3} pair are the same for each car, so two cases differ only in
    // where the cars stand and in whether they signal from the start.
    LevelDesc parkedAt(std::vector<glm::vec3> places, bool signal = false) {
        LevelDesc level = lot();
        for (const glm::vec3& p : places)
            level.parkedCars.push_back({{p, 0.0f}, {0, 3}, signal});
        return level;
    }
    std::vector<StaticCarController*> cars(Object* level) {
        return level->getComponentsInChildren<StaticCarController>(true);
    }
};

// Seconds between the lamps' switches, each about 0.33 s.
void expectBlinking(const std::vector<double>& switches) {
    // Four switches give at least three gaps to measure. Without this stop, lamps that never
    // switch would pass, as the loop below would have nothing to compare.
    ASSERT_GE(switches.size(), 4u);
    // A switch is noticed only at the end of a 0.02 s step, so a gap may be one step off. The
    // tolerance of 0.021 is that step plus a little for rounding.
    for (size_t i = 1; i < switches.size(); ++i)
        EXPECT_NEAR(switches[i] - switches[i - 1], StaticCarController::kSignalHalfPeriod, 0.021) << i;
}

} // namespace

TEST_F(ObstacleCarsTest, AParkedCarBumpedByThePlayersCarBlinksAndASecondBumpChangesNothing) {
    Object* level = build(parkedAt({{0.0f, 0.0f, 10.0f}}));
    StaticCarController* parked = cars(level).front();
    EXPECT_EQ(parked->wheelColliders.size(), 4u);
    EXPECT_EQ(parked->SignalLamp.size(), 4u);
    EXPECT_FALSE(parked->lampsShown());
    CarController* car = playerCar();
    Object* driver = create("Driver");
    // Ten steps make 0.2 s, which takes the parked car past its first tenth of a second, when it
    // still ignores bumps.
    step(10);
    drive(*car, *driver, 8.0f, 200);
    EXPECT_EQ(flow->count("StaticLose"), 1);
    EXPECT_TRUE(parked->IsSignal);
    // The parked car keeps the object that bumped it, here the root object that carries the
    // player's controller.
    EXPECT_EQ(parked->CollisionNode.get(), &car->object());
    // 120 steps are 2.4 s, room for about seven switches at 0.33 s each, well above the four that
    // the check demands.
    expectBlinking(switches([parked] { return parked->lampsShown(); }, 120));

    // Another bump: the blinking goes on as it was, no second routine.
    parked->Collision();
    // The names cover the whole world, but the lot holds a single parked car, so a count of one
    // speaks for that car. A second routine would switch the same lamps in its own rhythm and
    // break the even gaps.
    const std::vector<std::string> running = engine.world()->routines().runningNames();
    EXPECT_EQ(std::count(running.begin(), running.end(), "SignalIE"), 1);
}

TEST_F(ObstacleCarsTest, ATrafficCarThatRunsIntoAParkedCarStopsAndTheParkedCarBlinks) {
    LevelDesc level = parkedAt({{0.0f, 0.0f, 6.0f}});
    TrafficCarDesc t;
    // Four points form one cubic segment, and as they lie on a line it is straight. It runs along
    // z through the parked car at z = 6, so the contact does not hang on steering.
    t.path = {{{0.0f, 0.0f, -6.0f}, 0.0f}, {{0, 0, 0}, {0, 0, 8}, {0, 0, 16}, {0, 0, 24}}};
    t.speed = 0.16f;
    t.brakes = 0.004f;
    t.gain = 50.0f;
    level.traffic.push_back(t);
    Object* built = build(level);
    auto* traffic = first<ObstacleCarPathMooving>(built);
    StaticCarController* parked = cars(built).front();
    // With no traffic mover of its own, the bumped car falls through the chain in Collision to the
    // lamps, which is why it is expected to blink.
    ASSERT_FALSE(parked->obstacleCarPathMooving);
    step(10);
    traffic->StartMove();
    step(150);
    EXPECT_TRUE(parked->IsSignal) << "bumped by a car tagged StaticCar";
    EXPECT_TRUE(traffic->Crash) << "the traffic car's own controller stopped it for good";
    EXPECT_FALSE(traffic->IsMove);
    // Crash latches: a later StartMove must not set IsMove again, or a wrecked car would drive on.
    traffic->StartMove();
    EXPECT_FALSE(traffic->IsMove);
}

TEST_F(ObstacleCarsTest, CarsSetToBlinkFromTheStartBeginWithinFourTenthsOfASecondOutOfStep) {
    Object* level = build(parkedAt({{-4.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}}, true));
    std::vector<double> firstOn;
    std::vector<StaticCarController*> parked = cars(level);
    for (StaticCarController* car : parked)
        EXPECT_TRUE(car->IsSignal);
    // One flag per car, so that only its first lit step is recorded. The times in firstOn
    // therefore stand in the order of lighting, not in the order of the cars.
    std::vector<bool> seen(parked.size(), false);
    const double start = engine.time();
    // Thirty steps are 0.6 s, longer than the greatest start delay of 0.4 s plus one step, so each
    // car has had its chance to light.
    for (int i = 0; i < 30; ++i) {
        step();
        for (size_t c = 0; c < parked.size(); ++c)
            if (!seen[c] && parked[c]->lampsShown()) {
                seen[c] = true;
                firstOn.push_back(engine.time() - start);
            }
    }
    // This also guards the fixed indices 0 to 2 used below.
    ASSERT_EQ(firstOn.size(), parked.size());
    for (double t : firstOn)
        EXPECT_LE(t, StaticCarController::kSignalStartDelay + 0.021);
    // Two cars may well light within the same 0.02 s step by chance, so the check fails only when
    // all three coincide.
    EXPECT_FALSE(firstOn[0] == firstOn[1] && firstOn[1] == firstOn[2]) << "all in step";
    expectBlinking(switches([car = parked[1]] { return car->lampsShown(); }, 100));
}

TEST_F(ObstacleCarsTest, BumpsCountOnlyFromCarsAndOnlyAfterTheFirstTenthOfASecond) {
    Object* level = build(parkedAt({{0.0f, 0.0f, 0.0f}}));
    StaticCarController* parked = cars(level).front();
    Object* other = create("OtherCar");
    other->setTag(tag::kPlayerCar);
    Collision bump;
    // The bump is made by hand and given straight to the handler. Its tag is a field apart from
    // the other object's tag, which stays kPlayerCar throughout, so the outcome follows otherTag
    // alone.
    bump.other = other;
    bump.otherTag = other->tag();
    parked->onContactBegin(bump);
    EXPECT_FALSE(parked->IsSignal) << "not ready yet";
    // Six steps are 0.12 s, just past the tenth of a second in which bumps are ignored.
    step(6);
    bump.otherTag = tag::kStaticObstacle;
    parked->onContactBegin(bump);
    EXPECT_FALSE(parked->IsSignal) << "walls do not bump";
    bump.otherTag = tag::kStaticCar;
    parked->onContactBegin(bump);
    EXPECT_TRUE(parked->IsSignal);
}

// A car with several movers answers a bump with the first that applies:
// the lane, else the traffic route, else the circle, else the lamps.
TEST_F(ObstacleCarsTest, ABumpStopsTheFirstMoverOfTheChain) {
    // The lane and the circle sit on the holder, while the traffic mover shares the car's object
    // with the controller. The chain goes by the controller's links, not by where the movers sit.
    Object* holder = create("Holder");
    Object* car = create("Car", holder);
    auto* controller = car->addComponent<StaticCarController>();
    auto* lane = holder->addComponent<DynamicMover>();
    auto* traffic = car->addComponent<ObstacleCarPathMooving>();
    auto* circle = holder->addComponent<CarCircleDrifter>();
    // The circle is moving after this without being told to, whereas the lane and the traffic
    // mover get their flags by hand below.
    step(2);
    lane->IsMove = true;
    traffic->IsMove = true;
    controller->obstacleCarPathMooving = traffic;
    controller->circleDrifter = circle;
    // Hands the lane to the controller and marks the car as lane-driven. That mark, IsMove, is
    // what puts the lane first in the chain.
    controller->IsMoveObject(lane);
    controller->Collision();
    EXPECT_FALSE(lane->IsMove);
    EXPECT_TRUE(traffic->IsMove);
    EXPECT_TRUE(circle->IsMove);

    // Clearing the mark is enough to take the lane out of the chain, so the next bump reaches the
    // traffic mover.
    controller->IsMove = false;
    controller->Collision();
    EXPECT_TRUE(traffic->Crash) << "the traffic mover, not the circle";
    EXPECT_TRUE(circle->IsMove);

    // The traffic mover leaves the chain by losing its link, not by having crashed.
    controller->obstacleCarPathMooving = nullptr;
    controller->Collision();
    EXPECT_FALSE(circle->IsMove);
    EXPECT_FALSE(controller->IsSignal) << "a stopped mover does not blink";

    // With the last link gone nothing is left to stop, and the lamps become the answer.
    controller->circleDrifter = nullptr;
    controller->Collision();
    EXPECT_TRUE(controller->IsSignal);
}

TEST_F(ObstacleCarsTest, ACirclingCarWobblesRoundItsCircleUntilHitThenItsSmokeAndTrailsStop) {
    LevelDesc level = lot();
    level.circlingCars.push_back({{{0.0f, 0.0f, 0.0f}, 0.0f}, {4, 2}, 4.0f, 8.0f, 2.29f});
    Object* built = build(level);
    auto* rig = first<CarCircleDrifter>(built);
    StaticCarController* car = cars(built).front();
    ASSERT_TRUE(rig->Ps1 && rig->Ps2 && rig->Tr1 && rig->Tr2);
    step();
    EXPECT_TRUE(rig->Ps1->isPlaying() && rig->Ps2->isPlaying());
    EXPECT_TRUE(rig->Tr1->emitting() && rig->Tr2->emitting());
    // The speed range starts from the present speed and the nearest distance from 100, so the
    // first sample already narrows them to real values.
    float minSpeed = rig->RbGane, maxSpeed = rig->RbGane, farthest = 0.0f, nearest = 100.0f;
    for (int i = 0; i < 300; ++i) {
        step();
        minSpeed = std::min(minSpeed, rig->RbGane);
        maxSpeed = std::max(maxSpeed, rig->RbGane);
        // Distance on the ground plane from the origin, where the circle was placed; height does
        // not count.
        const float r = glm::length(glm::vec2(car->node().position().x, car->node().position().z));
        farthest = std::max(farthest, r);
        nearest = std::min(nearest, r);
        EXPECT_LE(std::abs(rig->RotateSpeed - rig->StartRotateSpeed), CarCircleDrifter::kRotateSwing + 0.01f);
    }
    // The speed swings about a unit either way, and the car keeps to its circle.
    EXPECT_NEAR(maxSpeed, rig->StartRbGane + CarCircleDrifter::kGaneSwing, 0.05f);
    // Both ends of the swing must be reached, not merely kept within, so a speed that stands still
    // or swings one way fails.
    EXPECT_NEAR(minSpeed, rig->StartRbGane - CarCircleDrifter::kGaneSwing, 0.05f);
    EXPECT_GT(nearest, 2.0f);
    EXPECT_LT(farthest, 6.5f);

    step(6);
    // The bump is given to the car, and it must pass through the controller to the rig that turns
    // it.
    car->Collision();
    EXPECT_FALSE(rig->IsMove);
    EXPECT_FALSE(rig->Ps1->isPlaying() || rig->Ps2->isPlaying());
    EXPECT_FALSE(rig->Tr1->emitting() || rig->Tr2->emitting());
    EXPECT_FALSE(car->IsSignal);
    // The pivot's own angle is compared exactly after twenty more steps, as a stopped rig must not
    // write to it at all.
    const float pivotYaw = rig->Rotater->node().localEulerAngles().y;
    step(20);
    EXPECT_FLOAT_EQ(rig->Rotater->node().localEulerAngles().y, pivotYaw);
}

TEST_F(ObstacleCarsTest, VisualWheelsSitOnThePhysicsWheels) {
    Object* level = build(parkedAt({{0.0f, 0.0f, 0.0f}}));
    StaticCarController* parked = cars(level).front();
    step(30);
    // Both lists are read with one index below, so differing lengths have to end the case here.
    ASSERT_EQ(parked->wheelsNodes.size(), parked->wheelColliders.size());
    for (size_t i = 0; i < parked->wheelsNodes.size(); ++i) {
        glm::vec3 at;
        glm::quat turn;
        // The call fills in the position and the rotation together; only the position is compared.
        parked->wheelColliders[i]->getWorldPose(at, turn);
        expectNear(parked->wheelsNodes[i]->node().position(), at, 0.02f);
        EXPECT_GT(parked->wheelColliders[i]->brakeTorque, 0.0f) << "parked cars stand braked";
    }
}

} // namespace tv::test
