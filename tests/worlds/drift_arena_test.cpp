// The drift arena as laid out: the car leaves its garage, drifts and scores.
#include "drift_kit/DriftKitFixture.h"

#include "platform/ui/Canvas.h"
#include "worlds/ArenaLayout.h"
#include "worlds/WorldLayout.h"

using namespace tv;
using namespace tv::test;

namespace {

// Builds the drift arena from its layout code inside the drift kit's fixture and checks it in two
// ways: that the kit's references are filled in, and that a car driven by simulated keys leaves
// its garage, drifts and scores. Each test lays the arena out first, then advances the world in
// steps and reads the DriftManager, the shutter, the store and the audio record.
class DriftArenaTest : public DriftKitFixture {
protected:
    // The canvas must exist before the arena, which is handed it as an argument. Nothing can be
    // found by name until this has run.
    void layOut(DriftMode mode) {
        Layout l(world());
        Object* canvas = l.node("Canvas");
        canvas->addComponent<Canvas>();
        layOutDriftArena(l, canvas, mode);
    }
    Object* find(const std::string& name) { return world().find(name); }
};

TEST_F(DriftArenaTest, EveryFieldOfTheKitIsLaidOut) {
    layOut(DriftMode::DelayPower);
    steps(2);
    DriftManager* m = DriftManager::FirstIn(world());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->driftMode, DriftMode::DelayPower);
    EXPECT_TRUE(m->roadDetection);
    EXPECT_TRUE(m->driftScoreText && m->totalDriftScoreText && m->driftFactorText && m->driftScoreMenu);
    EXPECT_TRUE(m->healthSlider && m->healthSliderImage && m->damageIcon && m->delaySliderImage);
    EXPECT_EQ(m->raycastSpot.get(), find("RaycastSpot"));
    // The names must match the layout exactly, as the result of the search is used without a null
    // check.
    for (const char* wheel : {"SkidFrontLeft", "SkidFrontRight", "SkidRearLeft", "SkidRearRight"}) {
        const SkidMarks* s = find(wheel)->getComponent<SkidMarks>();
        EXPECT_TRUE(s->CorrespondingCollider && s->skidMarkTemplate && s->smoke) << wheel;
        EXPECT_EQ(s->manager.get(), m) << wheel;
        EXPECT_TRUE(s->vehicleController && s->vehicleAudio) << wheel;
        EXPECT_TRUE(s->smoke->isPlaying()) << wheel;
    }
    EXPECT_EQ(find("Car")->getComponent<VehicleController2017>()->wheels.size(), 4u);
}

// The phases build on each other: the door has to open before the car can leave, and the car needs
// speed before the turn can become a drift.
TEST_F(DriftArenaTest, TheCarDrivesOutOfItsGarageAndDrifts) {
    layOut(DriftMode::Normal);
    Object* car = find("Car");
    Object* shutter = find("Shutter");
    DriftManager* m = DriftManager::FirstIn(world());
    steps(50); // the car stands inside the door's zone: it opens
    EXPECT_GT(shutter->node().localPosition().y, 1.5f);
    EXPECT_TRUE(m->isOnRoad);

    key(kKeyUp, true);
    steps(220);
    EXPECT_GT(car->node().position().z, 0.0f);
    EXPECT_NEAR(shutter->node().localPosition().y, 0.0f, 1e-3f); // shut behind it
    // The up key is still held, so the car turns and brakes under power for 40 steps.
    key(kKeyRight, true);
    key(kKeySpace, true);
    steps(40);
    key(kKeyRight, false);
    key(kKeySpace, false);
    key(kKeyUp, false);
    // No step runs after the keys are let go, so this is still the state of the last driven step.
    EXPECT_TRUE(m->isDrifting);
    EXPECT_TRUE(m->driftScoreMenu->activeSelf());
    // Long enough for the drift to end and its score to pass into the total.
    steps(400);
    EXPECT_FALSE(m->isDrifting);
    EXPECT_GT(m->totalDriftScore, 10.0f);
    EXPECT_EQ(m->totalDriftScoreText->text(), groupedScoreText(m->totalDriftScore));
    // The store keeps whole points only: a total of 153.7 would be saved as 153.
    EXPECT_EQ(store.getInt("TotalScores"), static_cast<int>(m->totalDriftScore));
    const auto played = audio.played();
    EXPECT_NE(std::find(played.begin(), played.end(), "screech"), played.end());
}

} // namespace
