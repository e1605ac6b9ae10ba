/*
 * Each test boots a world through the shared fixture, takes the GameController from it, drives it
 * by direct calls and reads back the state it leaves. The play world covers the build of the
 * stored level and the clean restart, the road map covers where earned stars are saved, and the
 * garage covers the preview choices. Values that steer the start-up build go into the store before
 * start, while Profile values are set after it. Analytics events are checked as part of the
 * result, since the start of an attempt has to be reported.
 */
#include "worlds/SpineWorldFixture.h"

#include "driving/CarVisualController.h"
#include "game_flow/GameController.h"
#include "levels/LevelBuilder.h"

namespace tv::test {

namespace {

using GameControllerTest = SpineWorldFixture;

TEST_F(GameControllerTest, PlayWorldBuildsTheStoredLevelAndReportsTheStart) {
    store.setInt("Lvl", 1);
    start(worldNumber(WorldIndex::Play));
    GameController& game = find<GameController>();
    EXPECT_FALSE(game.Lose);
    EXPECT_EQ(game.MoveCount, 0);
    ASSERT_NE(game.levelbult(), nullptr);
    EXPECT_EQ(game.levelbult()->builtLevelIndex(), 1);
    ASSERT_EQ(analytics.events().size(), 2u);
    EXPECT_EQ(analytics.events()[0]["event"], "level_started");
    // The reported level counts from one while the stored index counts from zero, so stored level
    // 1 is reported as 2.
    EXPECT_EQ(analytics.events()[0]["level"], 2);
    EXPECT_EQ(analytics.events()[1]["event"], "gameplay_started");
}

TEST_F(GameControllerTest, RestartClearsTheAttemptAndTheParkedCars) {
    start(worldNumber(WorldIndex::Play));
    GameController& game = find<GameController>();
    Object* parked = engine.world()->createObject("Parked", &game.ParkingCarHolder->node());
    engine.world()->createObject("Parked", &game.ParkingCarHolder->node());
    // The Ref turns false once its object is destroyed, so it can be tested after the reload when
    // the raw pointer may no longer be used.
    Ref<Object> watch = parked;
    game.MoveCount = 1;
    game.Score = 2;
    game.TaskComplete = true;
    game.Lose = true;
    game.ReloadLevel();
    // The parked cars are only required to be gone after one more frame, not at the moment
    // ReloadLevel returns.
    engine.runFrame(1.0 / 60.0);
    EXPECT_EQ(game.ParkingCarHolder->node().childCount(), 0);
    EXPECT_FALSE(watch);
    EXPECT_EQ(game.MoveCount, 0);
    EXPECT_EQ(game.Score, 0);
    EXPECT_FALSE(game.TaskComplete);
    EXPECT_FALSE(game.Lose);
    EXPECT_EQ(analytics.events().back()["event"], "level_started");
}

TEST_F(GameControllerTest, SavedStarsGoToTheLevelJustWon) {
    struct Case {
        bool isNewLevel;
        int32_t starredLevel;
    };
    // With Lvl at 3, a new level means the profile has already moved on, so the stars belong to
    // level 2. On a replay Lvl still names the level played, and they go to 3.
    for (const Case& c : {Case{true, 2}, Case{false, 3}}) {
        SCOPED_TRACE(c.isNewLevel);
        // The framework runs its own SetUp and TearDown around the test body, so both have to
        // tolerate this extra pair for each case.
        SetUp();
        start(worldNumber(WorldIndex::RoadMap));
        Profile::Lvl = 3;
        Profile::IsNewLevel = c.isNewLevel;
        find<GameController>().SaveLevelProgress();
        EXPECT_EQ(SaveSystem::GetPlayerScore(c.starredLevel), 3);
        EXPECT_EQ(SaveSystem::GetPlayerScore(c.isNewLevel ? 3 : 2), 0);
        TearDown();
    }
}

TEST_F(GameControllerTest, GaragePreviewKeepsTheColourAndLampOnANewCar) {
    start(worldNumber(WorldIndex::Garage));
    GameController& game = find<GameController>();
    // Preview cars of its own in place of the garage's, two lamps each.
    game.GarrageCarsObjects.clear();
    // Both lists are emptied and refilled together because one index has to name the same car in
    // each.
    game.GarrageCarVisualControllers.clear();
    std::vector<CarVisualController*> visuals;
    for (int i = 0; i < 3; ++i) {
        Object* car = engine.world()->createObject("PreviewCar" + std::to_string(i));
        visuals.push_back(car->addComponent<CarVisualController>());
        for (int lamp = 0; lamp < 2; ++lamp)
            visuals.back()->Lamps.push_back(engine.world()->createObject("Lamp", &car->node()));
        game.GarrageCarsObjects.push_back(car);
        game.GarrageCarVisualControllers.push_back(visuals.back());
    }
    // Skin and lamp are chosen before the car changes, so car 2 can show lamp 1 only if the choice
    // is carried over.
    game.PreviewSkin(4);
    game.PreviewLamp(1);
    game.PreviewCar(2);
    EXPECT_FALSE(game.GarrageCarsObjects[0]->activeSelf());
    EXPECT_FALSE(game.GarrageCarsObjects[1]->activeSelf());
    EXPECT_TRUE(game.GarrageCarsObjects[2]->activeSelf());
    EXPECT_EQ(game.PreviewSkinIndex, 4);
    EXPECT_FALSE(visuals[2]->Lamps[0]->activeSelf());
    EXPECT_TRUE(visuals[2]->Lamps[1]->activeSelf());
    game.PreviewCar(7);
    EXPECT_EQ(game.PreviewCarIndex, 7) << "an unknown car hides every preview and breaks nothing";
}

} // namespace

} // namespace tv::test
