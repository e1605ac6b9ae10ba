/*
 * Takes a PlayerController, wired to a follower, an input controller and a camera, through a level
 * from laying out the cars to parking, reverting or restarting. SetCar chooses the current path
 * and CarSetup builds one car per path under the level. As the world steps, the camera arrives,
 * after which the current car sits in CarHolder and input has control. StartMove then launches
 * that car along its path, and DropCar or RevertCar decides what becomes of it. Tests that need
 * control early put the camera follow point near the path before setup.
 */
#include "driving/CarsFixture.h"

#include "cameras/CameraController.h"
#include "driving/CarVisualController.h"
#include "driving/LookAtToTranform.h"
#include "driving/PathController.h"
#include "driving/PlayerController.h"
#include "levels/LevelController.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "profile/Profile.h"

namespace tv::test {

namespace {

class CarSet : public CarsFixture {
protected:
    // The wiring runs both ways: the set points at the follower and the input, and each of them
    // points back at the set through its own playerController. Tests may therefore call the set
    // directly or through either link and reach the same object.
    CarSet() {
        car = buildCarTemplate("sedan", 0, paints);
        Object* setObject = create("PlayerController");
        set = setObject->addComponent<PlayerController>();
        set->CarHolder = create("CarHolder");
        set->ArrowTranform = create("ArrowTranform");
        // The marker needs this child: the marker itself goes to the start of the path, while
        // child 0 goes to the parking spot.
        create("Spot", set->ArrowTranform.get());
        cameraFollower = create("CameraFollower");
        // This is 15 units from the origin (12 up, 9 back), far enough that a path starting there
        // has to wait for the camera glide. Tests that want input at once move the follower first.
        cameraFollower->node().setPosition({0.0f, 12.0f, -9.0f});
        set->CameraFollower = cameraFollower;
        camera = create("CameraController")->addComponent<CameraController>();
        set->cameraController = camera;
        set->Player = &folower->object();
        set->DriftLookAtNode = &rig.lookAt->object();
        const DrivingTuning tuning;
        set->StartPlayerSpeed = tuning.StartPlayerSpeed;
        set->PlayerBreakCoef = tuning.PlayerBreakCoef;
        set->MinPlayerSpeed = tuning.MinPlayerSpeed;
        set->MinEffectTime = tuning.MinEffectTime;
        set->MaxEffectTime = tuning.MaxEffectTime;
        set->CarBodySpeed = tuning.CarBodySpeed;
        input = create("PathController")->addComponent<PathController>();
        set->PlayerPathFolower = folower;
        set->pathController = input;
        folower->playerController = set;
        input->playerController = set;
    }

    std::vector<Ref<BezierPathComponent>> paths(const std::vector<std::pair<glm::vec3, float>>& starts) {
        std::vector<Ref<BezierPathComponent>> out;
        for (const auto& [position, yaw] : starts)
            out.emplace_back(path(playerPathPoints(25.0f), position, yaw));
        return out;
    }
    // The first path becomes the current one, so the list must not be empty. The car count comes
    // from the list's size, which keeps one car to each path.
    void setUpLevel(const std::vector<Ref<BezierPathComponent>>& levelPaths) {
        set->SetCar(levelPaths[0].get(), 0, ParkingType::Usual);
        set->CarSetup(&car->root(), level, static_cast<int32_t>(levelPaths.size()), levelPaths);
    }
    CarController* carOf(size_t i) { return set->carControllers.at(i).get(); }

    // Owns the template that CarSetup receives as a bare root pointer, so it has to stay alive for
    // as long as a test may set up cars.
    std::unique_ptr<Prefab> car;
    PlayerController* set = nullptr;
    Object* cameraFollower = nullptr;
    CameraController* camera = nullptr;
    PathController* input = nullptr;
};

// Cars whose paths begin at the same position line up 6.5 units apart, backwards from the start.
// At yaw 90 the cars face +x, so from (4, 0, 2) the second stands at (-2.5, 0, 2) and the third at
// (-9, 0, 2).
TEST_F(CarSet, CarsSharingAStartSpotQueueBehindIt) {
    struct Row {
        float yaw;
        glm::vec3 back;
    };
    // The direction follows the yaw at the exact quarter turns; the last two rows, 269.9 and 45,
    // fall back to -z, as yaw 0 does. 269.9 shows that a near miss is not rounded to 270.
    const Row rows[] = {
        {0.0f, {0.0f, 0.0f, -1.0f}},  {90.0f, {-1.0f, 0.0f, 0.0f}},  {180.0f, {0.0f, 0.0f, 1.0f}},
        {270.0f, {1.0f, 0.0f, 0.0f}}, {269.9f, {0.0f, 0.0f, -1.0f}}, {45.0f, {0.0f, 0.0f, -1.0f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.yaw);
        const glm::vec3 spot(4.0f, 0.0f, 2.0f), other(-30.0f, 0.0f, 40.0f);
        const auto levelPaths = paths({{spot, row.yaw}, {spot, row.yaw}, {spot, row.yaw}, {other, 0.0f}});
        setUpLevel(levelPaths);
        // Each row sets up the level again without clearing it, so a count of four also shows that
        // a new setup replaces the old list instead of adding to it.
        ASSERT_EQ(set->carControllers.size(), 4u);
        expectNear(carOf(0)->node().position(), spot);
        expectNear(carOf(1)->node().position(), spot + row.back * 6.5f);
        expectNear(carOf(2)->node().position(), spot + row.back * 13.0f);
        // A new start spot starts a new queue.
        expectNear(carOf(3)->node().position(), other);
        // No step has run yet, so even the current car is still under the level and not in
        // CarHolder.
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(carOf(i)->object().parentObject(), level);
            EXPECT_TRUE(carOf(i)->IsPlayerCar);
            EXPECT_EQ(carOf(i)->object().tag(), "PlayerCar");
            EXPECT_EQ(carOf(i)->pathFolower.get(), folower);
        }
        EXPECT_NEAR(carOf(1)->node().eulerAngles().y, levelPaths[1]->node().eulerAngles().y, 1e-3f);
    }
}

TEST_F(CarSet, CarsWearTheChosenColourAndLamp) {
    Profile::PlayerColorIndex = 5;
    Profile::PlayerLampIndex = 2;
    setUpLevel(paths({{glm::vec3(0.0f), 0.0f}, {{10.0f, 0.0f, 0.0f}, 0.0f}}));
    for (size_t i = 0; i < 2; ++i) {
        const CarVisualController& visual = *carOf(i)->carVisualController;
        // The paint is compared by pointer: the car must wear the shared paint itself, not a copy
        // of the same colour.
        EXPECT_EQ(visual.SkinMeshes[0]->materials[static_cast<size_t>(visual.CustomMaterialIndex)],
                  paints[5]);
        EXPECT_TRUE(visual.Lamps[2]->activeSelf());
        EXPECT_FALSE(visual.Lamps[0]->activeSelf());
    }
    // The profile's choices are static and outlive the fixture, so they go back to zero for the
    // tests that follow.
    Profile::PlayerColorIndex = 0;
    Profile::PlayerLampIndex = 0;
}

TEST_F(CarSet, SetCarPlacesTheMarkerAndWaitsForTheCameraBeforeInput) {
    const auto levelPaths = paths({{{0.0f, 0.0f, 30.0f}, 90.0f}});
    setUpLevel(levelPaths);
    BezierPathComponent& first = *levelPaths[0];
    EXPECT_TRUE(set->IsUsualParking);
    EXPECT_EQ(set->currentPath.get(), &first);
    EXPECT_EQ(folower->currentPath.get(), &first);
    EXPECT_FALSE(folower->IsMoving);
    // The follower starts slightly along the path, at 0.01, and not at zero.
    EXPECT_NEAR(folower->Position, 0.01f, 1e-6f);
    expectNear(set->ArrowTranform->node().position(), first.node().position());
    // The child's position is local to the marker, which stands at the path's origin, so it can be
    // compared with the path's own point 6 without a conversion.
    expectNear(set->ArrowTranform->node().child(0)->localPosition(), first.point(6));
    expectNear(set->CarHolder->node().position(), folower->node().position());
    EXPECT_TRUE(camera->CamMove);
    EXPECT_TRUE(set->ArrowTranform->activeSelf());

    // The camera follow point is far from the path: a second's glide first.
    for (int i = 0; i < 45; ++i)
        step();
    // Fifty steps make a second: 45 steps are 0.9 s, just short of the glide's end, and the ten
    // after them reach 1.1 s, just past it.
    EXPECT_FALSE(input->IsControl);
    step(10);
    EXPECT_TRUE(input->IsControl);
    EXPECT_EQ(carOf(0)->object().parentObject(), set->CarHolder.get());
}

// With the follow point half a unit from the start there is no glide to wait for, so two steps are
// enough for both the hand-over and the input.
TEST_F(CarSet, InputComesAtOnceWhenTheCameraIsThere) {
    const auto levelPaths = paths({{glm::vec3(0.0f), 0.0f}});
    cameraFollower->node().setPosition({0.5f, 0.0f, 0.0f});
    setUpLevel(levelPaths);
    step(2);
    EXPECT_TRUE(input->IsControl);
    EXPECT_EQ(carOf(0)->object().parentObject(), set->CarHolder.get());
}

TEST_F(CarSet, ARestartHandsTheNewCarToTheHolder) {
    const auto first = paths({{glm::vec3(0.0f), 0.0f}});
    cameraFollower->node().setPosition({0.0f, 0.0f, 0.0f});
    setUpLevel(first);
    step(2);
    // Kept for comparing addresses. The car it points to does not survive the second setup, so it
    // must not be dereferenced after that.
    CarController* old = carOf(0);
    ASSERT_EQ(old->object().parentObject(), set->CarHolder.get());
    // As a rebuild does: the level goes, the move is set, then the cars.
    input->SetIsControl(false);
    // The old car already hangs under CarHolder, so destroying the level does not take it along.
    // The single child expected below shows that the new setup clears the holder too.
    world().destroy(level);
    level = create("Level2");
    const auto second = paths({{glm::vec3(0.0f), 0.0f}});
    setUpLevel(second);
    step(3);
    ASSERT_TRUE(carOf(0));
    EXPECT_NE(carOf(0), old);
    EXPECT_EQ(set->CarHolder->node().childCount(), 1);
    EXPECT_EQ(carOf(0)->object().parentObject(), set->CarHolder.get());
    EXPECT_TRUE(input->IsControl);
}

// Exactly one flag holds for each value. Numbers outside the known types, here 7 and -1, count as
// usual parking, so a bad value still leaves the car with a mode.
TEST_F(CarSet, ParkingTypeFlags) {
    struct Row {
        int32_t type;
        bool usual, parallel, backFront;
    };
    const Row rows[] = {{0, true, false, false},
                        {1, false, true, false},
                        {2, false, false, true},
                        {7, true, false, false},
                        {-1, true, false, false}};
    const auto levelPaths = paths({{glm::vec3(0.0f), 0.0f}});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        set->SetCar(levelPaths[0].get(), 0, static_cast<ParkingType>(row.type));
        EXPECT_EQ(set->isUsualParking(), row.usual);
        EXPECT_EQ(set->isParallelParking(), row.parallel);
        EXPECT_EQ(set->isBackFrontParking(), row.backFront);
        // The follower asks through its own link, which must give the same answer as the set.
        EXPECT_EQ(folower->playerController->isParallelParking(), row.parallel);
    }
}

TEST_F(CarSet, LaunchDrivesTheCarAndRollsItsQueueUp) {
    const glm::vec3 spot(0.0f), other(20.0f, 0.0f, 0.0f);
    const auto levelPaths = paths({{spot, 0.0f}, {spot, 0.0f}, {spot, 0.0f}, {other, 0.0f}, {other, 0.0f}});
    cameraFollower->node().setPosition(spot);
    setUpLevel(levelPaths);
    step(30);
    ASSERT_TRUE(input->IsControl);
    // Drops pulses recorded during setup, so the list checked below holds the launch's single
    // pulse and nothing earlier.
    haptics.clearRecords();
    input->playerController->StartMove();

    EXPECT_TRUE(folower->IsMoving);
    // Speed grows with the length of the route: a path twice as long launches the car twice as
    // fast, so at launch speed both would take the same time.
    EXPECT_NEAR(folower->Speed, levelPaths[0]->length() * set->StartPlayerSpeed, 1e-4f);
    EXPECT_EQ(folower->carController.get(), carOf(0));
    EXPECT_FALSE(set->ArrowTranform->activeSelf());
    EXPECT_FALSE(input->IsControl);
    EXPECT_TRUE(carOf(0)->IsMove);
    EXPECT_TRUE(set->IsMove);
    EXPECT_EQ(haptics.pulses(), std::vector<std::string>{"Medium"});
    // Cars 1 and 2 share the launched car's start spot and get their push at once; cars 3 and 4
    // belong to another spot and must not react.
    for (size_t i : {1u, 2u})
        expectNear(carOf(i)->MyBody->velocity(), {0.0f, 0.0f, 13.6f}, 0.01f);
    for (size_t i : {3u, 4u})
        EXPECT_LT(glm::length(carOf(i)->MyBody->velocity()), 0.5f) << "the next queue stays";

    // The driven car keeps pace with the follower; the queue rolls one place.
    step(50);
    EXPECT_NEAR(carOf(0)->node().position().z, folower->node().position().z, 0.3f);
    EXPECT_NEAR(carOf(0)->node().position().x, folower->node().position().x, 0.3f);
    step(150);
    // One place is 6.5 units: car 1 rolls from -6.5 to about 0 and car 2 from -13 to about -6.5.
    // Car 4 began at -6.5 in its own queue and is still there.
    EXPECT_NEAR(carOf(1)->node().position().z, -0.0f, 0.8f);
    EXPECT_NEAR(carOf(2)->node().position().z, -6.5f, 0.8f);
    EXPECT_NEAR(carOf(4)->node().position().z, -6.5f, 0.1f);
}

TEST_F(CarSet, ParkedCarStaysAsAnObstacle) {
    const auto levelPaths = paths({{glm::vec3(0.0f), 0.0f}, {glm::vec3(0.0f), 0.0f}});
    cameraFollower->node().setPosition(glm::vec3(0.0f));
    setUpLevel(levelPaths);
    step(5);
    set->StartMove();
    step(100);
    Object* parked = create("ParkingCarHolder");
    // The effect belongs to the current car and takes its place from the marker's child, so it is
    // played before DropCar gives the car away. The launch has hidden the marker, but its position
    // still counts.
    set->ParkingEffect(level);
    CarController& first = *carOf(0);
    EXPECT_TRUE(first.ParkingEffect->activeSelf());
    expectNear(first.ParkingEffect->node().position(), set->ArrowTranform->node().child(0)->position());
    // Passing true keeps the car visible. It loses the player's tag and flags and changes parent,
    // while its trails stay attached to it.
    set->DropCar(parked, true);
    EXPECT_EQ(first.object().parentObject(), parked);
    EXPECT_EQ(first.object().tag(), "StaticCar");
    EXPECT_FALSE(first.IsPlayerCar);
    EXPECT_FALSE(first.IsMove);
    EXPECT_TRUE(first.object().activeSelf());
    EXPECT_EQ(first.Trails[0]->object().parentObject(), &first.object());
    // Undriven now, it rolls out instead of running on.
    step(100);
    EXPECT_LT(glm::length(first.MyBody->velocity()), 0.5f);

    set->SetCar(levelPaths[1].get(), 1, ParkingType::Usual);
    step(5);
    EXPECT_EQ(carOf(1)->object().parentObject(), set->CarHolder.get());
    EXPECT_EQ(first.object().parentObject(), parked) << "the parked car is no longer the player's";
}

// Passing false hides the car. Its trails would vanish with it, so they move to the parking
// holder, and RevertCar has to fetch them back.
TEST_F(CarSet, AHiddenDropLeavesTheSkidMarksAndRevertBringsTheCarBack) {
    const auto levelPaths = paths({{glm::vec3(0.0f), 0.0f}, {{5.0f, 0.0f, 0.0f}, 0.0f}});
    cameraFollower->node().setPosition(glm::vec3(0.0f));
    setUpLevel(levelPaths);
    step(5);
    CarController& first = *carOf(0);
    // Changing parents can rewrite a local position, so the original is noted here to check that
    // the trail returns to the same place on the car.
    const glm::vec3 trailLocal = first.Trails[1]->node().localPosition();
    Object* parked = create("ParkingCarHolder");
    set->DropCar(parked, false);
    EXPECT_FALSE(first.object().activeSelf());
    EXPECT_EQ(first.Trails[0]->object().parentObject(), parked);
    EXPECT_EQ(first.Trails[1]->object().parentObject(), parked);

    set->SetCar(levelPaths[1].get(), 1, ParkingType::Usual);
    step(5);
    // RevertCar puts the returning car at this offset inside CarHolder, with no rotation of its
    // own. A value other than zero shows that the offset is really applied.
    input->StartCarPos = {0.0f, 0.0f, -0.5f};
    set->RevertCar(false);
    EXPECT_FALSE(carOf(1)->object().activeSelf()) << "the current car makes way";
    EXPECT_TRUE(first.object().activeSelf());
    EXPECT_EQ(set->CarHolder->node().child(0), &first.node());
    expectNear(first.node().localPosition(), {0.0f, 0.0f, -0.5f});
    expectNear(first.node().localEulerAngles(), glm::vec3(0.0f));
    EXPECT_EQ(first.object().tag(), "PlayerCar");
    EXPECT_TRUE(first.IsPlayerCar);
    EXPECT_EQ(first.Trails[1]->object().parentObject(), &first.object());
    expectNear(first.Trails[1]->node().localPosition(), trailLocal);
}

// The rest height is measured after 60 steps of settling instead of being assumed. The lowest and
// highest points of the whole drive are then kept, so a brief dip fails the test even if the body
// recovers.
TEST_F(CarSet, ADrivenCarRidesOnItsWheelsAtItsRestHeight) {
    const auto levelPaths = paths({{glm::vec3(0.0f), 0.0f}});
    cameraFollower->node().setPosition(glm::vec3(0.0f));
    setUpLevel(levelPaths);
    step(60);
    CarController& car = *carOf(0);
    const float rest = car.node().position().y;
    set->StartMove();
    float low = rest, high = rest;
    for (int i = 0; i < 150; ++i) {
        step();
        low = std::min(low, car.node().position().y);
        high = std::max(high, car.node().position().y);
    }
    EXPECT_GT(car.node().position().z, 20.0f) << "the car has driven its route";
    EXPECT_NEAR(low, rest, 0.05f) << "the body sank below its rest height";
    EXPECT_NEAR(high, rest, 0.05f);
}

TEST_F(CarSet, TheCarComesToRestOnItsSpotWhileItsParkingIsConfirmed) {
    struct Case {
        ParkingType type;
        float bend, spotX;
    };
    for (const Case& c :
         {Case{ParkingType::Usual, 6.0f, 0.0f}, Case{ParkingType::Usual, -5.0f, 3.0f},
          Case{ParkingType::Parallel, 6.0f, 0.0f}, Case{ParkingType::Backfront, -6.0f, 0.0f}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " bend " + std::to_string(c.bend));
        // The car of the previous case went to its own holder, so the level and that holder are
        // destroyed separately. Otherwise the parked car would stand in the way of the next case.
        world().destroy(level);
        level = create("Level");
        BezierPathComponent* route =
            path(playerPathPoints(25.0f, c.bend, c.spotX), {3.0f, 0.0f, -10.0f}, 90.0f);
        const std::vector<Ref<BezierPathComponent>> levelPaths{route};
        cameraFollower->node().setPosition(route->node().position());
        set->SetCar(route, 0, c.type);
        set->CarSetup(&car->root(), level, 1, levelPaths);
        step(5);
        ASSERT_TRUE(set->currentCar());
        set->StartMove();
        ASSERT_TRUE(folower->IsMoving);
        // Both loops draw on this one budget of 300 steps, six seconds: the first runs until the
        // follower passes the parked share of the route, the second until it is within 0.02 of the
        // end.
        int steps = 0;
        while (folower->Position / route->length() <= PathFolower::kParkedShare && steps++ < 300)
            step();
        ASSERT_LT(steps, 300) << "the car never reached its parking mark";
        while (folower->Position < route->length() - 0.02f && steps++ < 300)
            step();
        step();
        const float yawAtTheEnd = carOf(0)->node().eulerAngles().y;
        // The confirmation's half second, with the follower and its drift aim still running.
        step(25);
        EXPECT_NEAR(carOf(0)->node().eulerAngles().y, yawAtTheEnd, 0.5f) << "the standing car turned";
        // Point 6 is local to the route, so it is turned and shifted into the world by hand. At
        // yaw 90 the route's +z becomes world +x.
        const glm::vec3 spot = route->node().position() + route->node().rotation() * route->point(6);
        CarController& parked = *carOf(0);
        EXPECT_LT(glm::distance(parked.node().position(), spot), 0.3f);
        Object* holder = create("ParkingCarHolder");
        set->DropCar(holder, true);
        step(50);
        EXPECT_LT(glm::distance(parked.node().position(), spot), 0.3f) << "the parked car stays on its spot";
        const glm::vec3 v = parked.MyBody->velocity();
        // Height is left out, so a small bob on the suspension does not count as rolling away.
        EXPECT_LT(glm::length(glm::vec2(v.x, v.z)), 0.1f);
        world().destroy(holder);
    }
}

// No step runs here, so the current car is still under the level: the effects follow the current
// index and do not depend on the car being in CarHolder.
TEST_F(CarSet, DriveEffectsReachTheCurrentCar) {
    const auto levelPaths = paths({{glm::vec3(0.0f), 0.0f}, {{5.0f, 0.0f, 0.0f}, 0.0f}});
    setUpLevel(levelPaths);
    folower->playerController->SetTrails(true);
    folower->playerController->SetDriftParticle(true);
    EXPECT_TRUE(carOf(0)->Trails[0]->emitting());
    EXPECT_TRUE(carOf(0)->WheelParticles[0]->isPlaying());
    EXPECT_FALSE(carOf(1)->Trails[0]->emitting());
    EXPECT_FALSE(carOf(1)->WheelParticles[0]->isPlaying());
}

} // namespace

} // namespace tv::test
