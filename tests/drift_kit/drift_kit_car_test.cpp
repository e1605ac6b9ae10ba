// The free-driving car on real physics: its skid marks, its gearbox and
// handbrake, its sound, and drifts scored from its wheels.
#include "drift_kit/DriftKitFixture.h"

#include "drift_kit/DriftCollision.h"
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <set>

using namespace tv;
using namespace tv::test;

namespace {

class DriftCarTest : public DriftKitFixture {
protected:
    // The larger sideways slip of the two rear wheels, whichever way they slide. A wheel off the
    // ground adds nothing, so the result is 0 when both are in the air.
    float rearSlip(const DriftCar& car) {
        float slip = 0.0f;
        for (int i = 2; i < 4; ++i) {
            WheelHit hit;
            if (car.wheels[i]->getGroundHit(hit))
                slip = std::max(slip, std::fabs(hit.sidewaysSlip));
        }
        return slip;
    }
    // Full throttle from rest for the given physics steps.
    void accelerate(int count) {
        // Only the throttle is let go at the end, so the car is still rolling when the caller goes
        // on.
        key(kKeyUp, true);
        steps(count);
        key(kKeyUp, false);
    }
};

TEST_F(DriftCarTest, SkidMarksFollowTheirWheelOnTheGround) {
    // Bullet's rays hit a large box a little short of its face: a small one
    // keeps the measure exact.
    ground("Untagged", glm::vec3(0.0f), 40.0f);
    DriftCar car = makeCar();
    steps(60);
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 at = car.skids[i]->node().position();
        const glm::vec3 centre = car.wheels[i]->node().position();
        EXPECT_NEAR(at.x, centre.x, 1e-3f) << i;
        EXPECT_NEAR(at.z, centre.z, 1e-3f) << i;
        // Standing on the ground: one radius above it.
        EXPECT_NEAR(at.y, 0.35f, 0.01f) << i;
    }
    // Lifted off the ground: hung at full extension below the wheel's centre.
    car.body->setKinematic(true);
    car.root->node().setPosition({0, 5, 0});
    steps(2);
    // Mount height less the full suspension travel: 5 - 0.1 - 0.3 = 4.6. The kinematic body keeps
    // the car from falling meanwhile.
    EXPECT_NEAR(car.skids[0]->node().position().y, 5.0f - 0.1f - 0.3f, 1e-3f);
}

TEST_F(DriftCarTest, SlidingPastTheThresholdLaysTrailsAndSmoke) {
    ground();
    DriftCar car = makeCar();
    steps(40);
    // Shoved sideways at 10 m/s forward by each of these sideways speeds.
    std::set<bool> seen;
    // The list does not say which speeds count as sliding. The slip is read back from each wheel
    // and the marks must agree with it.
    for (float sideways : {0.0f, 0.6f, 1.0f, 1.4f, 1.8f, 2.5f, 4.0f}) {
        car.body->setVelocity({sideways, 0.0f, 10.0f});
        // Clears the spin left by the previous shove, which would add to the sideways slip.
        car.body->setAngularVelocity(glm::vec3(0.0f));
        // One step only, so the slip read below is the one the marks have just reacted to.
        steps(1);
        for (int i = 0; i < 4; ++i) {
            WheelHit hit;
            ASSERT_TRUE(car.wheels[i]->getGroundHit(hit));
            const bool sliding = std::fabs(hit.sidewaysSlip) > 0.14f;
            seen.insert(sliding);
            SkidMarks* s = car.skids[i];
            EXPECT_EQ(s->isDrifting, sliding) << sideways << " slip " << hit.sidewaysSlip;
            EXPECT_EQ(s->skidMarkTemplate->emitting(), sliding) << sideways;
            EXPECT_EQ(s->smoke->emissionEnabled(), sliding) << sideways;
        }
        car.body->setVelocity({0, 0, 0});
        steps(30);
    }
    EXPECT_EQ(seen.size(), 2u); // both sides of the threshold were met
}

TEST_F(DriftCarTest, SlidingLiftsTheEnginePitchTowards1Point4) {
    ground();
    DriftCar car = makeCar();
    steps(40);
    car.body->setVelocity({6.0f, 0.0f, 6.0f});
    steps(1);
    // The figure below takes four sliding wheels. Each closes a fifth of the gap to 1.4 in turn:
    // 1.08, 1.144, 1.1952, 1.2362.
    ASSERT_TRUE(car.skids[3]->isDrifting);
    // Each sliding wheel moves it a fifth of the way in a 0.02 s frame.
    EXPECT_NEAR(car.audio->pitchMultiplier, 1.4f - 0.4f * std::pow(0.8f, 4.0f), 1e-4f);
    car.body->setVelocity({0, 0, 0});
    // Once the slide is over the multiplier eases back to 1, and 120 steps are enough for that.
    steps(120);
    EXPECT_NEAR(car.audio->pitchMultiplier, 1.0f, 1e-3f);
}

TEST_F(DriftCarTest, GearsClimbOneByOneAtTheirShiftPoints) {
    ground();
    DriftCar car = makeCar();
    VehicleController2017& c = *car.controller;
    steps(30);
    EXPECT_EQ(c.CurrentGear(), 1);
    key(kKeyUp, true);
    std::vector<int> gears{1};
    // The limit ends the loop should a gear not be reached, and the comparison of the whole list
    // then fails.
    for (int i = 0; i < 1500 && gears.back() < 4; ++i) {
        steps(1);
        if (c.CurrentGear() != gears.back()) {
            gears.push_back(c.CurrentGear());
            // The new gear is already in the list, so back() - 1 is the gear just left, whose
            // shift point the car should have reached.
            EXPECT_NEAR(c.ForwardSpeed(), c.GearTopSpeed(gears.back() - 1) * c.shiftUpRevs, 2.0f);
        }
        if (c.IsShifting()) {
            EXPECT_EQ(car.wheels[2]->motorTorque, 0.0f) << "drive is cut while shifting";
        }
    }
    EXPECT_EQ(gears, (std::vector<int>{1, 2, 3, 4}));
    // Drive is cut during a shift, so the torque can be measured only once the shift is over.
    while (c.IsShifting())
        steps(1);
    steps(1);
    // The fourth gear pulls by its ratio's share of the first gear's torque.
    EXPECT_FLOAT_EQ(car.wheels[2]->motorTorque, c.maxMotorTorque * c.gearRatios[3] / c.gearRatios[0]);
    EXPECT_EQ(car.wheels[0]->motorTorque, 0.0f); // rear-driven

    // Braking, it shifts back down while still rolling forward, and backs
    // up only once it has stopped.
    key(kKeyUp, false);
    key(kKeyDown, true);
    // Stops at the first downshift, while the car is still fast. That shows the brake pedal does
    // not select reverse at speed.
    for (int i = 0; i < 300 && c.CurrentGear() == 4; ++i)
        steps(1);
    EXPECT_EQ(c.CurrentGear(), 3);
    EXPECT_GT(c.ForwardSpeed(), 10.0f);
    EXPECT_EQ(car.wheels[0]->brakeTorque, c.brakeTorque);
    // The first gear at or below zero ends the loop. It must be reverse, entered with the car
    // almost at a standstill.
    for (int i = 0; i < 300 && c.CurrentGear() > 0; ++i)
        steps(1);
    EXPECT_EQ(c.CurrentGear(), -1);
    EXPECT_LT(c.ForwardSpeed(), 2.0f);
    EXPECT_GT(c.ForwardSpeed(), -2.0f);
}

TEST_F(DriftCarTest, GearTopSpeedsFollowTheRatiosAndBadRatiosLeaveOneGear) {
    // Attached to no object: these sums need nothing but the ratios and the maximum speed.
    VehicleController2017 c;
    c.gearRatios = {4.0f, 2.0f, 1.0f};
    c.maxSpeed = 120.0f;
    EXPECT_EQ(c.GearCount(), 3);
    // Top speed is maxSpeed times the last ratio over the gear's own: 120 x 1 / 4 = 30, then 120 x
    // 1 / 2 = 60.
    EXPECT_FLOAT_EQ(c.GearTopSpeed(1), 30.0f);
    EXPECT_FLOAT_EQ(c.GearTopSpeed(2), 60.0f);
    EXPECT_FLOAT_EQ(c.GearTopSpeed(3), 120.0f);
    // A negative, a zero and a NaN ratio are all unusable, so one gear covering the full speed
    // range is left.
    c.gearRatios = {-1.0f, 0.0f, std::nanf("")};
    EXPECT_EQ(c.GearCount(), 1);
    EXPECT_FLOAT_EQ(c.GearTopSpeed(1), 120.0f);
}

TEST_F(DriftCarTest, TopSpeedIsHeld) {
    ground();
    DriftCar car = makeCar();
    // A single gear keeps shift pauses out of the run up to top speed.
    car.controller->gearRatios = {1.0f};
    car.controller->maxSpeed = 20.0f;
    steps(30);
    key(kKeyUp, true);
    float fastest = 0.0f;
    // The peak is kept over the run, so a brief overshoot would be caught too.
    for (int i = 0; i < 500; ++i) {
        steps(1);
        fastest = std::max(fastest, car.controller->ForwardSpeed());
    }
    EXPECT_GT(fastest, 19.0f);
    EXPECT_LT(fastest, 21.0f);
}

TEST_F(DriftCarTest, FewerGearsLaidOutInAHighGearDropToTheTopOne) {
    ground();
    DriftCar car = makeCar();
    steps(30);
    key(kKeyUp, true);
    steps(200);
    ASSERT_GT(car.controller->CurrentGear(), 2);
    // Shortened while the car is in third or higher, so the current gear no longer exists in the
    // list.
    car.controller->gearRatios = {3.0f, 1.0f};
    steps(1);
    EXPECT_EQ(car.controller->CurrentGear(), 2);
    // The ratio share is 1 / 3, and it is applied in the same step, with no shift pause.
    EXPECT_FLOAT_EQ(car.wheels[2]->motorTorque, car.controller->maxMotorTorque / 3.0f);
}

TEST_F(DriftCarTest, BrakePedalAtRestReversesAndThrottleTakesItBack) {
    ground();
    DriftCar car = makeCar();
    VehicleController2017& c = *car.controller;
    steps(30);
    key(kKeyDown, true);
    // Eight seconds: long enough to pass 25 backwards and to show that maxReverseSpeed holds.
    steps(400);
    EXPECT_EQ(c.CurrentGear(), -1);
    EXPECT_LT(c.ForwardSpeed(), -25.0f);
    EXPECT_GT(c.ForwardSpeed(), -c.maxReverseSpeed - 1.0f);
    EXPECT_LT(car.root->node().position().z, -10.0f);
    key(kKeyDown, false);
    key(kKeyUp, true);
    steps(5); // the throttle brakes first while rolling back
    EXPECT_EQ(c.CurrentGear(), -1);
    EXPECT_GT(car.wheels[2]->brakeTorque, 0.0f);
    steps(200);
    EXPECT_GE(c.CurrentGear(), 1);
    EXPECT_GT(c.ForwardSpeed(), 5.0f);
}

TEST_F(DriftCarTest, HandbrakeBreaksTheRearLoose) {
    // The same right turn at speed, with and without the handbrake.
    float slip[2] = {0.0f, 0.0f};
    for (int handbrake = 0; handbrake < 2; ++handbrake) {
        // Reloaded so that both passes start from the same empty world. Only the handbrake
        // differs.
        engine.loadWorldNow(0);
        ground();
        DriftCar car = makeCar();
        steps(30);
        accelerate(250);
        ASSERT_GT(car.controller->currentSpeed, 50.0f);
        key(kKeyRight, true);
        key(kKeySpace, handbrake == 1);
        for (int i = 0; i < 60; ++i) {
            steps(1);
            // Keeps the peak over the turn, since slip varies from step to step.
            slip[handbrake] = std::max(slip[handbrake], rearSlip(car));
            if (handbrake) {
                EXPECT_TRUE(car.controller->Handbrake());
                // The rear wheels get the handbrake torque and lose their drive, while the front
                // wheels must be braked less.
                EXPECT_EQ(car.wheels[2]->brakeTorque, car.controller->handbrakeTorque);
                EXPECT_EQ(car.wheels[3]->motorTorque, 0.0f);
                EXPECT_LT(car.wheels[0]->brakeTorque, car.controller->handbrakeTorque);
            }
        }
        // Key states belong to the engine and outlast the world, so they are released before the
        // next pass.
        key(kKeyRight, false);
        key(kKeySpace, false);
    }
    // Without the handbrake the rear stays under 0.14, the slip beyond which skid marks appear.
    EXPECT_LT(slip[0], 0.14f);
    EXPECT_GT(slip[1], 0.3f);
}

TEST_F(DriftCarTest, TouchControlsSteerAndDriveLikeTheKeys) {
    ground();
    DriftCar car = makeCar();
    VehicleController2017& c = *car.controller;
    steps(30);
    c.SetTouchSteer(0.5f);
    steps(5); // steering travels at 5 a second: 0.1 per step
    // Five steps of 0.1 reach the requested 0.5, which is half of the maximum angle.
    EXPECT_NEAR(car.wheels[0]->steerAngle, 0.5f * c.maxSteerAngle, 1e-3f);
    EXPECT_EQ(car.wheels[2]->steerAngle, 0.0f);
    key(kKeyRight, true); // key and touch add up, to full lock at most
    steps(10);
    // Touch 0.5 plus key 1 would be 1.5 and is held at 1. The missing half takes five steps, so
    // ten are plenty.
    EXPECT_NEAR(car.wheels[1]->steerAngle, c.maxSteerAngle, 1e-3f);
    key(kKeyRight, false);
    c.SetTouchSteer(std::nanf(""));
    steps(20);
    // NaN counts as no steering. Coming back from full lock takes ten of the twenty steps.
    EXPECT_NEAR(car.wheels[0]->steerAngle, 0.0f, 1e-3f);

    c.SetTouchThrottle(3.0f); // clamped to the full pedal
    steps(100);
    EXPECT_FLOAT_EQ(c.Throttle(), 1.0f);
    EXPECT_GT(c.ForwardSpeed(), 15.0f);
    c.SetTouchThrottle(0.0f);
    c.SetTouchHandbrake(true);
    steps(1);
    EXPECT_TRUE(c.Handbrake());
    EXPECT_EQ(car.wheels[3]->brakeTorque, c.handbrakeTorque);
    // Released first, so that the front brake torque below comes from the pedal alone. The car
    // still rolls forward, so the pedal brakes and does not reverse.
    c.SetTouchHandbrake(false);
    c.SetTouchBrake(1.0f);
    steps(1);
    EXPECT_EQ(car.wheels[0]->brakeTorque, c.brakeTorque);
}

TEST_F(DriftCarTest, EngineNoteFollowsTheSpeedAndTheScreechTheSlide) {
    ground();
    DriftCar car = makeCar();
    steps(30);
    ASSERT_TRUE(audio.loops().count(sounds::kEngine));
    const float idle = audio.loops().at(sounds::kEngine).pitch;
    EXPECT_NEAR(idle, car.audio->minPitch, 0.01f); // barely rolling
    EXPECT_FALSE(audio.loops().count(sounds::kScreech));
    accelerate(120);
    const float moving = audio.loops().at(sounds::kEngine).pitch;
    EXPECT_GT(moving, idle + 0.2f);
    // The running loop is updated to the pitch the component reports, not restarted with it.
    EXPECT_FLOAT_EQ(audio.loops().at(sounds::kEngine).pitch, car.audio->enginePitch());

    // Equal forward and sideways speeds slide the car at 45 degrees, far past the threshold.
    car.body->setVelocity({8.0f, 0.0f, 8.0f});
    steps(1);
    ASSERT_TRUE(audio.loops().count(sounds::kScreech));
    EXPECT_GT(audio.loops().at(sounds::kScreech).volume, 0.0f);
    car.body->setVelocity({0, 0, 0});
    steps(60);
    // The loop is gone from the list, not merely turned down to zero volume.
    EXPECT_FALSE(audio.loops().count(sounds::kScreech));
    // Only the loops' starts are recorded, not every change of pitch.
    const auto played = audio.played();
    EXPECT_EQ(std::count(played.begin(), played.end(), sounds::kEngine), 1);

    // The car leaving the world silences it.
    world().destroy(car.root);
    // One step lets the removal take effect before the loops are checked.
    steps(1);
    EXPECT_TRUE(audio.loops().empty());
}

TEST_F(DriftCarTest, HittingAWallHardCrashesAndTouchingItBumps) {
    ground();
    Object* wall = create("Wall");
    wall->setTag("Wall");
    wall->node().setPosition({0, 1, 12});
    wall->addComponent<BoxCollider>()->setSize({20, 2, 1});
    DriftCar car = makeCar();
    steps(30);
    car.body->setVelocity({0, 0, 15});
    steps(80);
    // The exact list also shows that a single hit gives one crash, with no bump or second crash
    // while the car rests against the wall.
    EXPECT_EQ(audio.played(), (std::vector<std::string>{sounds::kEngine, sounds::kCrash}));

    audio.clearRecords();
    // The wall's face is at z = 11.5 and the nose 2 m ahead of the car's centre, which leaves 1.5
    // m: about one second at 1.5 m/s, within the 80 steps.
    car.root->node().setPosition({0, 0.8f, 8});
    car.body->setVelocity({0, 0, 0});
    steps(30);
    car.body->setVelocity({0, 0, 1.5f});
    steps(80);
    // The engine loop has been running since before the records were cleared, so only the bump is
    // listed.
    EXPECT_EQ(audio.played(), (std::vector<std::string>{sounds::kBump}));
}

TEST_F(DriftCarTest, HandbrakeTurnScoresADriftAndStoresIt) {
    ground();
    DriftManager* m = makeManager(DriftMode::Normal);
    DriftCar car = makeCar();
    car.root->addComponent<DriftCollision>();
    steps(30);
    accelerate(250);
    // Full throttle in a straight line must not count as a drift.
    EXPECT_FALSE(m->isDrifting);
    key(kKeyRight, true);
    key(kKeySpace, true);
    steps(40);
    EXPECT_TRUE(m->isDrifting);
    EXPECT_TRUE(m->driftScoreMenu->activeSelf());
    EXPECT_GT(m->driftScore, 5.0f);
    EXPECT_FLOAT_EQ(m->speed, car.controller->currentSpeed);
    key(kKeyRight, false);
    key(kKeySpace, false);
    // With the keys released the wheels grip again. The drift then ends and its score goes into
    // the total.
    steps(400);
    EXPECT_FALSE(m->isDrifting);
    EXPECT_GT(m->totalDriftScore, 5.0f);
    // The total keeps its fraction in memory but is stored as a whole number, rounded down.
    EXPECT_EQ(store.getInt("TotalScores"), static_cast<int>(std::floor(m->totalDriftScore)));
}

TEST_F(DriftCarTest, OnlyAWallWipesTheRunningDrift) {
    const struct {
        const char* tag;
        bool wiped;
    } cases[] = {{"Wall", true}, {"Untagged", false}, {"Road", false}};
    for (const auto& c : cases) {
        engine.loadWorldNow(0);
        ground();
        Object* block = create("Block");
        block->setTag(c.tag);
        block->node().setPosition({0, 1, 8});
        block->addComponent<BoxCollider>()->setSize({20, 2, 1});
        DriftManager* m = makeManager(DriftMode::Normal);
        m->driftTime = 5.0f; // the gripping wheels do not end it meanwhile
        DriftCar car = makeCar();
        auto* wipe = car.root->addComponent<DriftCollision>();
        steps(30);
        // The collision component finds the manager by itself. The test does not connect them.
        EXPECT_EQ(wipe->manager.get(), m);
        // The banked total and the running score get different values, so the test can tell which
        // of them a hit clears.
        m->totalDriftScore = 500.0f;
        m->driftScore = 75.0f;
        m->isDriftingTemp = true;
        m->StartDrfit();
        car.body->setVelocity({0, 0, 6});
        steps(60);
        // The block's face is at z = 7.5, so the car's centre stops near 5.5. Unhindered, 60 steps
        // at 6 m/s would take it to about 7.2.
        EXPECT_LT(car.root->node().position().z, 6.0f) << c.tag; // it did hit the block
        // Compared both ways: a wall must bring the score to 0, and the other tags must leave it
        // above or below 0.
        EXPECT_EQ(m->driftScore == 0.0f, c.wiped) << c.tag;
        EXPECT_TRUE(m->isDrifting) << c.tag; // the drift itself goes on
        EXPECT_FLOAT_EQ(m->totalDriftScore, 500.0f) << c.tag;
    }
}

} // namespace
