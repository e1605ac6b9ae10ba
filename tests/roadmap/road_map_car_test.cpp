// The player's car on the road map: where it stands, how it looks, and the
// drive along the road with its speed profile and its two flags.

#include "RoadMapFixture.h"

#include "driving/CarController.h"
#include "driving/CarVisualController.h"
#include "levels/GameData.h"
#include "platform/render/MeshRenderer.h"

#include <glm/geometric.hpp>

namespace tv::test {

namespace {

// Level, looks and the new-level flag are set before openMap(), which places the car from them.
// Position and MovePointPosition use the same scale as pointPosition(): the car stands
// DistanceToStop short of its point, and the gap between the two values is what is left to drive.
class RoadMapCarTest : public RoadMapFixture {};

TEST_F(RoadMapCarTest, WithoutANewLevelTheCarStandsBeforeTheCurrentPointInThePlayersLooks) {
    store.setInt("Lvl", 7);
    store.setInt("PlayerCarIndex", 2);
    store.setInt("PlayerColorIndex", 3);
    store.setInt("PlayerLampIndex", 2);
    openMap();
    EXPECT_FLOAT_EQ(car->Position, point(7).pointPosition() - car->DistanceToStop);
    // Goal and position are equal, so there is nothing left to drive and the car must not start by
    // itself.
    EXPECT_FLOAT_EQ(car->MovePointPosition, car->Position);
    ASSERT_TRUE(car->carController);
    const CarController& body = *car->carController;
    EXPECT_EQ(body.object().name(), GameData::Shared().carTemplate(2)->name());
    ASSERT_TRUE(body.carVisualController);
    const CarVisualController& looks = *body.carVisualController;
    EXPECT_TRUE(looks.Lamps.at(2)->activeSelf());
    // A negative CustomMaterialIndex is read as slot 0, so the lookup always gets a valid lower
    // bound.
    const Material* paint = looks.SkinMeshes.at(0)->materialForSlot(std::max(looks.CustomMaterialIndex, 0));
    EXPECT_EQ(paint, looks.SkinMaterials.at(3).get());
    EXPECT_TRUE(moover->IsControl) << "taps work at once";

    const glm::vec3 at = body.node().position();
    runFor(2.0);
    EXPECT_FALSE(car->IsMove);
    EXPECT_LT(glm::distance(body.node().position(), at), 0.05f) << "a parked car stays put";
}

TEST_F(RoadMapCarTest, EachStepSpeedsUpUntilSevenUnitsRemainAndTheFlagsComeFromTheDistanceBeforeIt) {
    openMap();
    struct Case {
        float remaining;
        float speed; // before the step
        bool moving;
        float speedAfter;
        bool done1;
        bool done2;
    };
    const float a = car->EffectAcceleration, b = car->EffectBrakes;
    // Speed changes by a fixed amount per step, a when speeding up and b when braking. With 7 to
    // go at 0.2 the car brakes to 0.2 - b and advances by just that much. In the first case the
    // step itself brings the car within 10, yet EffectDone1 stays false, because the flags look at
    // the distance before the step.
    const Case cases[] = {
        {10.0f, 0.0f, true, a, false, false},      // 10 is not within 10
        {9.99f, 0.0f, true, a, true, false},       // more than 7: speeds up
        {7.0f, 0.2f, true, 0.2f - b, true, false}, // 7 is not more than 7: brakes
        {7.0f, 0.0f, false, 0.0f, true, false},    // braking below 0 stops it where it is
        {2.9f, 0.0f, false, 0.0f, true, true},
        {-1.0f, 0.1f, true, 0.1f - b, true, true}, // past the stop it still brakes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.remaining) + " to go at " + std::to_string(c.speed));
        car->Position = 100.0f;
        car->MovePointPosition = 100.0f + c.remaining;
        // Sets the car moving again after a case that stopped it. The speed is written afterwards,
        // so the step starts from the table's value whatever SetMove() leaves there.
        car->SetMove();
        car->Speed = c.speed;
        // One step is run by hand instead of a frame, so exactly one change of speed and one
        // advance lie between the table's values before and after.
        car->physicsStep(Engine::kFixedStep);
        EXPECT_EQ(car->IsMove, c.moving);
        EXPECT_NEAR(car->Speed, c.speedAfter, 1e-6f);
        EXPECT_NEAR(car->Position, 100.0f + c.speedAfter, 1e-4f)
            << "advanced by the new speed, never snapped";
        EXPECT_EQ(car->EffectDone1, c.done1);
        EXPECT_EQ(car->EffectDone2, c.done2);
    }
}

TEST_F(RoadMapCarTest, AfterAWinTheCarDrivesOneSpacingAndStopsWithinThreeUnitsOfTheNextStop) {
    store.setInt("Lvl", 6);
    stars(5, 3);
    // Set before the map opens: together with level 6 it makes the car start at point 5, the level
    // just won, with its goal at point 6. Without it the car would already stand at point 6.
    Profile::IsNewLevel = true;
    openMap();
    ASSERT_FLOAT_EQ(car->Position, point(5).pointPosition() - car->DistanceToStop);
    ASSERT_FLOAT_EQ(car->MovePointPosition, point(6).pointPosition() - car->DistanceToStop);
    float topSpeed = 0.0f;
    bool started = false;
    // Waits for the car to start and then to stop. Testing IsMove alone would end the loop before
    // a car that has not set off yet; the limit of 600 frames ends it if the car never stops.
    for (int frame = 0; frame < 600 && !(started && !car->IsMove); ++frame) {
        engine.runFrame(kFrame);
        started = started || car->IsMove;
        topSpeed = std::max(topSpeed, car->Speed);
        EXPECT_GE(car->Speed, 0.0f);
        // The flag may rise once less than 10 units remain. The extra 0.01 keeps float rounding at
        // that boundary from failing the check.
        if (car->Position < car->MovePointPosition - 10.01f) {
            EXPECT_FALSE(car->EffectDone1);
        }
    }
    ASSERT_TRUE(started);
    EXPECT_FALSE(car->IsMove);
    EXPECT_TRUE(car->EffectDone1);
    EXPECT_TRUE(car->EffectDone2);
    // Braking ends where the speed runs out and the car is not snapped to its goal, so it may rest
    // slightly before or beyond it.
    EXPECT_LT(std::abs(car->Position - car->MovePointPosition), 3.0f);
    EXPECT_GT(topSpeed, 0.2f) << "it gathers speed over the first stretch";
    // The body chased the marker along the road and stands where the marker stopped.
    const glm::vec3 marker = car->CarMoover->node().position();
    // The body follows the marker instead of being fixed to it, hence a tolerance of one unit
    // rather than equal positions.
    EXPECT_LT(glm::distance(car->carController->node().position(), marker), 1.0f);
}

} // namespace

} // namespace tv::test
