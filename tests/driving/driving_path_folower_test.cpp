/*
 * Drives a path follower step by step along short routes and compares its speed, distance, aim
 * point, effects and crash handling with values worked out by hand. The fixture lays out a
 * follower rig with round tuning numbers and connects it to two doubles, one recording what the
 * game flow is told and one recording the effect calls made on the car set. A test makes a path
 * current, launches with a start speed given as a share of the path length, then advances physics
 * steps and reads the follower and the records. The path must be set before the launch, because
 * the launch helper divides by its length.
 */
#include "driving/DrivingFixture.h"

#include "driving/LinkDoubles.h"
#include "driving/LookAtToTranform.h"
#include "driving/PathFolower.h"
#include "driving/PlayRig.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tv::test {

namespace {

using Parking = CarSetDouble::Parking;

// The game flow's side of the follower: what it was told, and when.
class FlowLog final : public ComponentOf<FlowLog, GameFlowLink> {
public:
    void Initialization() override {}
    // With a constant false here, the crash state seen in the tests comes from the follower's own
    // flags.
    bool loseBool() const override { return false; }
    // Stores the step number and not just a count, so a test can tell in which step the report
    // came. `steps` must be set before the first call, since it is dereferenced without a check.
    void Wincheck() override { winchecks.push_back(steps->physicsStepCount()); }
    void StaticLose() override { log += "static;"; }
    void DinamycLose() override { log += "dynamic;"; }
    void LoseVoid(float delay) override { reloads.push_back(delay); }
    unsigned phases() const override { return 0; }

    const Engine* steps = nullptr;
    std::vector<long long> winchecks;
    std::vector<float> reloads;
    // Crash calls are appended to one string, so comparing it with "static;" also proves that no
    // second or dynamic call followed.
    std::string log;
};

class PathFolowerTest : public DrivingFixture {
protected:
    PathFolowerTest() {
        DrivingTuning tuning;
        // The aim point starts 4 ahead of its parent and swings in local y. It moves out by 0.1
        // and back by 0.2 times the current speed per step, so at 0.5 per step that is 0.05 out
        // and 0.1 back.
        tuning.DriftRotatorStartPos = {0.0f, 0.0f, 4.0f};
        tuning.DriftSpeedPlus = 0.1f;
        tuning.DriftSpeedMinus = 0.2f;
        tuning.DriftOverDistance = 2.0f;
        rig = layOutPathFolowerRig(world(), nullptr, tuning);
        folower = rig.folower;
        flow = create("GameController")->addComponent<FlowLog>();
        flow->steps = &engine;
        cars = create("PlayerController")->addComponent<CarSetDouble>();
        folower->gameController = flow;
        folower->playerController = cars;
    }

    // What the car set does to make a move current.
    BezierPathComponent* setPath(BezierPathComponent* p) {
        // Tests that loop over cases reuse one follower, which may still be moving from the case
        // before. Stopping it and putting it back at the start keeps the old distance and speed
        // out of the next case.
        folower->IsMoving = false;
        folower->Position = 0.01f;
        folower->Speed = 0.0f;
        folower->SetPath(p);
        return p;
    }
    // Launches at a constant speed per step.
    void launchAt(float speed, float minEffect = 0.0f, float maxEffect = 0.0f) {
        // The division turns metres per step into a share of the path. With both effect limits
        // left at 0 the window stays shut, because length / Position is positive and so can't drop
        // below 0.
        folower->StartMove({.StartSpeed = speed / folower->currentPath->length(),
                            .MinEffectTime = minEffect,
                            .MaxEffectTime = maxEffect},
                           nullptr);
    }
    glm::vec3 aim() const { return rig.DriftRotator->node().localPosition(); }

    PathFolowerRig rig;
    PathFolower* folower = nullptr;
    FlowLog* flow = nullptr;
    CarSetDouble* cars = nullptr;
};

TEST_F(PathFolowerTest, SpeedBrakesLinearlyToItsFloorEveryStep) {
    // Start speed x L = 10, braking 1 per step, floor 2.
    BezierPathComponent* p = setPath(path(playerPathPoints(100.0f), {3.0f, 0.0f, 0.0f}));
    // Both the start speed and the braking scale with the length: 0.1 x 100 = 10 and 0.01 x 100 =
    // 1. The floor is given directly in metres per step.
    folower->StartMove({.StartSpeed = 0.1f, .BreakCoef = 0.01f, .MinSpeed = 2.0f}, nullptr);
    EXPECT_FLOAT_EQ(folower->Breakes, 1.0f);
    // Braking comes before the movement, so the first step already covers 9 and not 10. The ten
    // steps add up to 48, which ends the run at 48.01.
    const float speeds[] = {9, 8, 7, 6, 5, 4, 3, 2, 2, 2};
    float position = 0.01f;
    for (float expected : speeds) {
        step();
        position += expected;
        EXPECT_FLOAT_EQ(folower->speed(), expected);
        EXPECT_NEAR(folower->Position, position, 1e-4f);
        expectNear(folower->node().position(), p->pointAtDistance(position));
    }
}

TEST_F(PathFolowerTest, ParkingIsReportedEveryStepPastTheMark) {
    setPath(path(playerPathPoints(100.0f)));
    launchAt(2.0f);
    // From 0.01 at 2 per step: 98.01 after step 49 is the first past 97.5 %.
    const long long launched = engine.physicsStepCount();
    step(48);
    EXPECT_TRUE(flow->winchecks.empty());
    step();
    ASSERT_EQ(flow->winchecks.size(), 1u);
    EXPECT_EQ(flow->winchecks[0], launched + 49);
    // Past the end the distance stays just short of it.
    step(2);
    EXPECT_FLOAT_EQ(folower->Position, 99.99f);
    EXPECT_TRUE(folower->IsMoving);
    // Also once stopped: the game flow takes the first call only.
    folower->IsMoving = false;
    step(3);
    // One report in step 49, two from the steps that run into the end and three more after
    // `IsMoving` was cleared make six.
    EXPECT_EQ(flow->winchecks.size(), 6u);
    EXPECT_FLOAT_EQ(folower->Position, 99.99f);
}

TEST_F(PathFolowerTest, StaticCrashStopsAtOnceAndAsksForTheReloadOnce) {
    setPath(path(playerPathPoints(100.0f)));
    folower->StartMove({.StartSpeed = 0.1f, .BreakCoef = 0.01f, .MinSpeed = 2.0f}, nullptr);
    step(3);
    const float position = folower->Position;
    // The speed drops to 0 inside the call itself, while switching off the effects and asking for
    // the reload wait for the next physics step. That is why `reloads` is still empty before
    // `step()`.
    folower->StaticLose();
    EXPECT_FLOAT_EQ(folower->Speed, 0.0f);
    EXPECT_TRUE(folower->LoseBool);
    EXPECT_TRUE(folower->StaticLoseBool);
    EXPECT_EQ(flow->log, "static;");
    EXPECT_EQ(haptics.pulses(), std::vector<std::string>{"Failure"});
    EXPECT_TRUE(flow->reloads.empty());

    step();
    EXPECT_FALSE(folower->IsMoving);
    EXPECT_FLOAT_EQ(folower->Position, position);
    EXPECT_EQ(cars->effects, (std::vector<std::string>{"smoke off", "trails off"}));
    EXPECT_EQ(flow->reloads, std::vector<float>{1.0f});

    // Later contacts change nothing.
    folower->StaticLose();
    // The first crash wins: a second one of either kind adds no log entry, no haptic pulse and no
    // reload.
    folower->DinamycLose();
    step(5);
    EXPECT_EQ(flow->log, "static;");
    EXPECT_EQ(haptics.pulses().size(), 1u);
    EXPECT_EQ(flow->reloads.size(), 1u);
}

TEST_F(PathFolowerTest, DynamicCrashSlidesAndBrakesHarder) {
    setPath(path(playerPathPoints(100.0f)));
    // 9.9 at launch, 8.9 after the first step; then 1.75 less per step.
    folower->StartMove({.StartSpeed = 0.099f, .BreakCoef = 0.01f, .MinSpeed = 2.0f}, nullptr);
    step();
    folower->DinamycLose();
    EXPECT_TRUE(folower->DinamycLoseBool);
    EXPECT_EQ(flow->log, "dynamic;");
    EXPECT_EQ(haptics.pulses(), std::vector<std::string>{"Failure"});
    // The floor of 2 no longer holds after a dynamic crash, as the 1.9 shows. The distance covered
    // in a step equals the speed after that step's braking.
    const float speeds[] = {7.15f, 5.4f, 3.65f, 1.9f};
    for (float expected : speeds) {
        const float before = folower->Position;
        step();
        EXPECT_NEAR(folower->Speed, expected, 1e-3f);
        EXPECT_NEAR(folower->Position - before, expected, 1e-3f);
    }
    EXPECT_TRUE(flow->reloads.empty());
    // Below 0.25 per step the reload is asked for, still sliding.
    step();
    // 1.9 - 1.75 leaves 0.15, under the 0.25 threshold. A launch at 10 instead of 9.9 would arrive
    // at exactly 0.25 here and make the result hang on the comparison at the limit.
    EXPECT_NEAR(folower->Speed, 0.15f, 1e-3f);
    EXPECT_TRUE(folower->IsMoving);
    EXPECT_EQ(flow->reloads, std::vector<float>{0.8f});
    step();
    // Another 1.75 off would make the speed negative; it is held at 0, the follower stops, and the
    // reload isn't asked for again.
    EXPECT_FLOAT_EQ(folower->Speed, 0.0f);
    EXPECT_FALSE(folower->IsMoving);
    EXPECT_EQ(flow->reloads.size(), 1u);
}

TEST_F(PathFolowerTest, CrashBeforeLaunchAsksForNoReload) {
    setPath(path(playerPathPoints(100.0f)));
    // The crash flag is set even on a waiting car, but the reload and the effect calls depend on a
    // move being under way, so ten steps bring neither.
    folower->StaticLose();
    step(10);
    EXPECT_TRUE(folower->LoseBool);
    EXPECT_TRUE(flow->reloads.empty());
    EXPECT_TRUE(cars->effects.empty());
}

TEST_F(PathFolowerTest, SetPathStartsTheNextMoveClean) {
    setPath(path(playerPathPoints(100.0f)));
    launchAt(3.0f);
    step(4);
    folower->DinamycLose();
    step(3);
    // The next path differs in length, bend, place and heading, so a position or direction left
    // over from the old path would not match the checks below.
    BezierPathComponent* next = path(playerPathPoints(20.0f, 5.0f), {10.0f, 0.0f, 0.0f}, 90.0f);
    folower->Position = -4.0f;
    // Called directly and not through the helper, so the reset checked below is the work of
    // `SetPath` itself. The negative distance is replaced by the start value 0.01.
    folower->SetPath(next);
    EXPECT_FLOAT_EQ(folower->Position, 0.01f);
    EXPECT_FALSE(folower->LoseBool || folower->StaticLoseBool || folower->DinamycLoseBool ||
                 folower->LoseEvent);
    expectNear(aim(), {0.0f, 0.0f, 4.0f});
    expectNear(folower->node().position(), next->pointAtDistance(0.01f));
    // The look-at node faces the aim point at once: along the start of the path.
    expectNear(rig.lookAt->node().forward(), next->directionAtDistance(0.01f), 1e-3f);
}

TEST_F(PathFolowerTest, WaitingFollowerTracksTheStartOfABentPath) {
    BezierPathComponent* p = setPath(path(playerPathPoints(20.0f)));
    p->movePoint(3, {-8.0f, 0.0f, 10.0f});
    p->rebuild();
    // There is no launch here: a waiting follower samples its path again in each step, so it turns
    // with the new bend while its distance stays at 0.01.
    step();
    expectNear(folower->node().forward(), p->directionAtDistance(0.01f));
    expectNear(rig.lookAt->node().forward(), p->directionAtDistance(0.01f), 1e-3f);
    EXPECT_FLOAT_EQ(folower->Position, 0.01f);
}

TEST_F(PathFolowerTest, GentleBendsTowardsTheSpotDoNotDrift) {
    struct Case {
        float bend;
        float spot;
        bool drifts;
    };
    // A bend towards the side of the spot, or no bend, stays without drift while it is under 4;
    // exactly 4 drifts. A bend away from the spot drifts at any size listed, and so does a spot
    // straight ahead.
    const Case cases[] = {{2, 5, false}, {0, 5, false},   {3.9f, 5, false}, {4, 5, true},
                          {-2, 5, true}, {-2, -5, false}, {0, -5, false},   {-4, -5, true},
                          {2, -5, true}, {0, 0, true},    {-1, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bend " << c.bend << ", spot " << c.spot);
        setPath(path(playerPathPoints(20.0f, c.bend, c.spot)));
        launchAt(0.5f);
        // Three steps reach 1.51 m, well inside the first half of the route where the aim point
        // swings out, so a y of exactly 0 means that no drift was chosen.
        step(3);
        EXPECT_EQ(aim().y != 0.0f, c.drifts);
        EXPECT_FLOAT_EQ(aim().x, 0.0f);
    }
}

TEST_F(PathFolowerTest, AimSwingsByParkingType) {
    // Constant 0.5 per step; over the first half of the path (L / Position >
    // 2) the aim point swings 0.1 x 0.5 per step to the side of the bend.
    struct Case {
        Parking parking;
        float bend;
    };
    const Case cases[] = {{Parking::Usual, -6.0f},   {Parking::Usual, 6.0f},      {Parking::Parallel, -6.0f},
                          {Parking::Parallel, 6.0f}, {Parking::Backfront, -6.0f}, {Parking::Backfront, 6.0f}};
    constexpr float kSpeed = 0.5f;
    constexpr float kSwing = 0.1f * kSpeed;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.parking) << ", bend " << c.bend);
        cars->parking = c.parking;
        BezierPathComponent* p = setPath(path(playerPathPoints(20.0f, c.bend, 0.0f)));
        launchAt(kSpeed);
        const float length = p->length();
        // The aim point swings to positive y for a negative bend and the other way round.
        // Multiplying by `side` lets both directions share the same checks.
        const float side = c.bend < 0.0f ? 1.0f : -1.0f;
        // Steps that end within the first half.
        const int firstHalf = static_cast<int>(std::ceil((length / 2.0f - 0.01f) / kSpeed)) - 1;
        step(firstHalf);
        const float peak = side * kSwing * firstHalf;
        EXPECT_NEAR(aim().y, peak, 1e-3f);
        const int total = firstHalf + 40;
        step(40);
        const glm::vec3 end = aim();
        EXPECT_FLOAT_EQ(end.x, 0.0f);
        switch (c.parking) {
        case Parking::Usual:
            // Back towards 0 at 0.2 x 0.5 per step, ending in the step that crosses it.
            EXPECT_LE(side * end.y, 0.0f);
            // The return ends with the step that crosses 0, so the overshoot is less than one
            // return step of 0.1. From 0.95, ten steps lead to -0.05.
            EXPECT_GT(side * end.y, -0.2f * kSpeed);
            EXPECT_FLOAT_EQ(end.z, 4.0f);
            break;
        case Parking::Parallel:
            // Keeps its swing; pulled in while swinging.
            EXPECT_NEAR(end.y, peak, 1e-3f);
            // With 19 swinging steps the pull leaves 4 - 0.95 = 3.05, and the 40 steps after them
            // change nothing.
            EXPECT_NEAR(end.z, 4.0f - kSwing * firstHalf, 1e-3f);
            break;
        case Parking::Backfront:
            // Swings out and back by the same rate, and is pulled in every step.
            EXPECT_NEAR(end.y, side * kSwing * (firstHalf - (total - firstHalf)), 1e-3f);
            EXPECT_NEAR(end.z, 4.0f - kSwing * total, 1e-3f);
            break;
        }
    }
}

TEST_F(PathFolowerTest, SmokeAndTrailsRunInTheirWindow) {
    struct Case {
        Parking parking;
        // Shares of the path at which trails and smoke go off.
        float trailsOff;
    };
    // Effects from L / Position < 4 (a quarter) to L / Position < 1.25 (80 %);
    // Parallel moves keep the trails to L / Position < 1.125.
    const Case cases[] = {{Parking::Usual, 0.8f}, {Parking::Parallel, 1.0f / 1.125f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.parking));
        cars->parking = c.parking;
        cars->effects.clear();
        BezierPathComponent* p = setPath(path(playerPathPoints(40.0f)));
        const float length = p->length();
        launchAt(0.1f, 4.0f, 1.25f);
        std::vector<std::pair<float, std::string>> changes;
        bool trails = false;
        // Stops at 97 %, before the parking mark at 97.5 %, so that the recorded changes come from
        // the effect window alone.
        while (folower->Position < 0.97f * length) {
            // Emptying the record before each step ties every call found afterwards to the
            // position that this step reached.
            cars->effects.clear();
            step();
            // Trail calls count only when they change the state, so repeated ones are dropped.
            // Smoke calls are all kept, which means the four entries expected below also prove
            // that smoke is switched once each way.
            for (const std::string& e : cars->effects)
                if ((e == "trails on") != trails || e.rfind("smoke", 0) == 0) {
                    changes.emplace_back(folower->Position / length, e);
                    if (e.rfind("trails", 0) == 0)
                        trails = e == "trails on";
                }
        }
        ASSERT_EQ(changes.size(), 4u);
        EXPECT_EQ(changes[0].second, "smoke on");
        EXPECT_EQ(changes[1].second, "trails on");
        // The switch must fall in the first step past the mark, so it may be late by at most one
        // step of 0.1 m. On a 40 m path the mark is 10 m and the step ends at 10.01.
        EXPECT_NEAR(changes[0].first, 0.25f, 0.1f / length + 1e-4f);
        EXPECT_GT(changes[0].first, 0.25f);
        EXPECT_EQ(changes[2].second, "smoke off");
        EXPECT_GT(changes[2].first, 0.8f);
        EXPECT_NEAR(changes[2].first, 0.8f, 0.1f / length + 1e-4f);
        EXPECT_EQ(changes[3].second, "trails off");
        EXPECT_GT(changes[3].first, c.trailsOff);
        EXPECT_NEAR(changes[3].first, c.trailsOff, 0.1f / length + 1e-4f);
    }
}

TEST_F(PathFolowerTest, EffectsNeverStartWithAnEmptyWindowOrAfterACrash) {
    struct Case {
        float minEffect;
        float maxEffect;
        bool crash;
    };
    // Equal limits open and close the window at the same place, and 1.2 with 1.25 would start past
    // 83 % but end past 80 %. The third window is a normal one, held shut by the crash.
    const Case cases[] = {{1.25f, 1.25f, false}, {1.2f, 1.25f, false}, {4.0f, 1.25f, true}};
    for (const Case& c : cases) {
        cars->effects.clear();
        setPath(path(playerPathPoints(40.0f)));
        launchAt(0.5f, c.minEffect, c.maxEffect);
        if (c.crash)
            folower->DinamycLose();
        // At 0.5 per step this is 50 m, enough to take the cars that don't crash over the whole 40
        // m route. Calls that switch effects off are allowed, and so is no call at all.
        step(100);
        for (const std::string& e : cars->effects)
            EXPECT_TRUE(e == "smoke off" || e == "trails off") << e;
    }
}

TEST_F(PathFolowerTest, ReachingTheFloorInTheWindowRestartsTheEffects) {
    setPath(path(playerPathPoints(100.0f)));
    // 2 per step from the start: the floor is hit every step.
    folower->StartMove({.StartSpeed = 0.03f,
                        .BreakCoef = 0.01f,
                        .MinSpeed = 2.0f,
                        .MinEffectTime = 10.0f,
                        .MaxEffectTime = 1.1f},
                       nullptr);
    // The launch speed of 3 falls to the floor of 2 in the first step, so ten steps end at 20.01
    // m. There length / Position is about 5, between the limits of 10 and 1.1.
    step(10);
    ASSERT_TRUE(folower->TrailsEffectActive);
    cars->effects.clear();
    step();
    // The order matters: both effects go off before either comes on again, all within a single
    // step.
    EXPECT_EQ(cars->effects, (std::vector<std::string>{"trails off", "smoke off", "smoke on", "trails on"}));
}

TEST_F(PathFolowerTest, PlayScreenValuesLaunchFastAndDriftIntoTheSpot) {
    // The shipped values on a 25 m route bent 6 m sideways.
    const DrivingTuning tuning;
    // A second rig with the default tuning, since the fixture's follower was built with the round
    // numbers. It reports to the same flow and car doubles, while the fixture's own follower gets
    // no path in this test.
    PathFolowerRig shipped = layOutPathFolowerRig(world(), nullptr, tuning);
    PathFolower& f = *shipped.folower;
    f.gameController = flow;
    f.playerController = cars;
    struct Case {
        Parking parking;
        float minEndAngle;
        float maxEndAngle;
    };
    // The car's nose angle off the path at the spot.
    const Case cases[] = {{Parking::Usual, 0.0f, 3.0f},
                          {Parking::Parallel, 60.0f, 100.0f},
                          {Parking::Backfront, 150.0f, 180.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.parking));
        cars->parking = c.parking;
        // The loop below runs until the first parking report, so a report left from the previous
        // case would end it before its first step.
        flow->winchecks.clear();
        BezierPathComponent* p = path(playerPathPoints(24.0f, -6.0f));
        f.IsMoving = false;
        f.Position = 0.01f;
        f.SetPath(p);
        f.StartMove({.StartSpeed = tuning.StartPlayerSpeed,
                     .BreakCoef = tuning.PlayerBreakCoef,
                     .MinSpeed = tuning.MinPlayerSpeed,
                     .MinEffectTime = tuning.MinEffectTime,
                     .MaxEffectTime = tuning.MaxEffectTime},
                    nullptr);
        float peak = 0.0f;
        float maxAngle = 0.0f;
        int steps = 0;
        // The cap keeps a car that doesn't arrive from hanging the test. 500 steps are 10 s, and
        // 25 m in that time is 2.5 m/s, so the mean speed check would then fail.
        while (flow->winchecks.empty() && steps < 500) {
            step();
            ++steps;
            peak = std::max(peak, f.speed() / Engine::kFixedStep);
            // The follower faces along the path and the look-at node carries the nose direction,
            // so the angle between them is the drift. Rounding can push the dot product just past
            // 1, where `acos` would give NaN, hence the clamp.
            const float cosAngle = glm::dot(shipped.lookAt->node().forward(), f.node().forward());
            maxAngle = std::max(maxAngle, glm::degrees(std::acos(std::clamp(cosAngle, -1.0f, 1.0f))));
        }
        const float seconds = static_cast<float>(steps) * Engine::kFixedStep;
        // The distance is in metres and the time in seconds, so this is a mean in m/s, whereas
        // `speed()` is in metres per step and needs dividing by the step time.
        const float mean = f.Position / seconds;
        EXPECT_GE(mean, 12.0f);
        EXPECT_LE(mean, 18.0f);
        EXPECT_LE(peak, 25.0f);
        // Braking into the spot.
        EXPECT_LE(f.speed() / Engine::kFixedStep, 8.0f);
        EXPECT_GE(maxAngle, 30.0f);
        const float cosEnd = glm::dot(shipped.lookAt->node().forward(), f.node().forward());
        const float endAngle = glm::degrees(std::acos(std::clamp(cosEnd, -1.0f, 1.0f)));
        EXPECT_GE(endAngle, c.minEndAngle);
        EXPECT_LE(endAngle, c.maxEndAngle);
    }
}

} // namespace

} // namespace tv::test
