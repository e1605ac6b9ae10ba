/*
 * Builds levels from a synthetic catalogue and checks which one the builder picks from the saved
 * level numbers. The fixture loads a world holding a builder and its level holder; each test then
 * sets the static Profile fields and calls build(), which runs one frame and returns the built
 * level's BeatTime. That value equals the catalogue index, so a test can tell which level it got.
 * Profile outlives the fixture, hence the resets before and after each test.
 */
#include "levels/LevelBuilder.h"
#include "platform/core/Engine.h"
#include "profile/Profile.h"

#include <gtest/gtest.h>

#include <set>

namespace tv {
namespace {

// A catalogue of `count` tiny levels named "L<i>", each with a controller.
GameData syntheticCatalogue(int count) {
    GameData data;
    for (int i = 0; i < count; ++i) {
        LevelDesc level;
        // BeatTime doubles as the index, so level 12 reports 12 once built.
        level.BeatTime = i;
        data.putLevel(static_cast<size_t>(i), level, std::string("L").append(std::to_string(i)));
    }
    return data;
}

struct LevelBuilderTest : ::testing::Test {
    Engine engine;
    Random random{7};
    // Valid indices are 0 to 34, so Lvl 35 is the first number past the end.
    GameData data = syntheticCatalogue(35);
    LevelBuilder* builder = nullptr;

    void SetUp() override {
        engine.services().random = &random;
        engine.registerWorld(2, [this](World& w) {
            Object* holder = w.createObject("LevelHolder");
            builder = w.createObject("LevelBuilder")->addComponent<LevelBuilder>();
            builder->gameData = &data;
            builder->LevelHolder = holder;
        });
        // Loading the world runs the callback above, which sets builder; before this call it is
        // still null.
        engine.loadWorldNow(2);
        Profile::Lvl = 0;
        Profile::LvlRandom = 0;
    }
    void TearDown() override {
        Profile::Lvl = 0;
        Profile::LvlRandom = 0;
    }
    int build(bool isRestart) {
        builder->BuildLevel(isRestart);
        // The holder is counted only after a full frame, when one level alone may remain under it.
        engine.runFrame(0.02);
        EXPECT_EQ(builder->LevelHolder->node().childCount(), 1);
        EXPECT_EQ(builder->levelController(), builder->LvlObject->getComponent<LevelController>());
        return builder->levelController()->BeatTime;
    }
};

TEST_F(LevelBuilderTest, ChoosesTheLevelFromTheProfile) {
    struct Case {
        int lvl, lvlRandom;
        bool isRestart;
        int expected, randomAfter;
    };
    const Case cases[] = {
        {0, 0, false, 0, 0},  {34, 0, false, 34, 0},
        {34, 9, true, 34, 9}, {40, 12, true, 12, 12}, // a restart on a random level keeps it
        {35, 0, true, 0, 0},                          // past the end with no random level drawn yet
        {-3, 5, false, 0, 5},                         // a broken level number builds the first level
    };
    for (const Case& c : cases) {
        Profile::Lvl = c.lvl;
        // Set again for each case, since a build may write LvlRandom.
        Profile::LvlRandom = c.lvlRandom;
        EXPECT_EQ(build(c.isRestart), c.expected) << "Lvl " << c.lvl;
        EXPECT_EQ(builder->builtLevelIndex(), c.expected);
        EXPECT_EQ(Profile::LvlRandom, c.randomAfter) << "Lvl " << c.lvl;
    }
}

TEST_F(LevelBuilderTest, RandomLevelsSkipTheFirstFourAndNeverRepeat) {
    Profile::Lvl = 35;
    std::set<int> seen;
    int previous = build(false);
    EXPECT_GE(previous, 4);
    EXPECT_LT(previous, 35);
    EXPECT_EQ(Profile::LvlRandom, previous);
    // Lvl stays past the end throughout, so each build draws again. The candidates are 4 to 34, 31
    // in all, and the fixed seed makes the 200 draws repeatable.
    for (int i = 0; i < 200; ++i) {
        Profile::Lvl = 36 + i;
        const int index = build(false);
        EXPECT_GE(index, 4);
        EXPECT_LT(index, 35);
        EXPECT_NE(index, previous);
        EXPECT_EQ(Profile::LvlRandom, index);
        seen.insert(index);
        previous = index;
    }
    // Every candidate turns up over many draws.
    EXPECT_EQ(seen.size(), 31u);
}

TEST_F(LevelBuilderTest, ReplacesTheLevelAndAdoptsOneLaidOutByHand) {
    World& w = *engine.world();
    // Must be under the holder before Initialization() runs, because that call is what adopts it.
    Object* handMade = w.createObject("HandMade", &builder->LevelHolder->node());
    builder->Initialization();
    EXPECT_EQ(builder->LvlObject.get(), handMade);

    Profile::Lvl = 3;
    EXPECT_EQ(build(false), 3);
    EXPECT_EQ(builder->LvlObject->name(), "L3");
    EXPECT_EQ(w.find("HandMade"), nullptr);
}

} // namespace
} // namespace tv
