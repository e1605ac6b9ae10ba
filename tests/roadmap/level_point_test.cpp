// The road map's level points as the set-up leaves them, the offer beside
// the current point and the offer's amount layouts.

#include "RoadMapFixture.h"
#include "levels/GameData.h"

#include "platform/ui/Label.h"
#include "profile/Profile.h"

namespace tv::test {

namespace {

// Adds counting helpers to the road-map fixture; they read ui, so openMap must have run before
// they are called.
class LevelPointTest : public RoadMapFixture {
protected:
    // Counts the stars visible in the hierarchy, so one under a hidden parent or an unset
    // reference does not count.
    int shownStars(RM_LevelPoint& p) {
        int n = 0;
        for (const Ref<Object>& star : p.Stars)
            n += shown(star) ? 1 : 0;
        return n;
    }
    // Gives null for a point with no offer below it, which the tests use as the sign that none was
    // placed.
    RoadMapOffer* offerAt(size_t i) { return point(i).object().getComponentInChildren<RoadMapOffer>(); }
    // Looks at the whole map and not just the expected point, so a second offer elsewhere is
    // noticed.
    int offers() {
        int n = 0;
        for (size_t i = 0; i < ui->rm_LevelPoints.size(); ++i)
            n += offerAt(i) ? 1 : 0;
        return n;
    }
};

TEST_F(LevelPointTest, EveryLevelShowsItsLookItsStarsAndItsHolder) {
    store.setInt("Lvl", 3);
    // With Lvl 3, levels 0 to 3 are open. Level 5 is past that but has 2 stars and opens too, 6 is
    // held to 3 stars, and the -2 of level 7 counts as none, so it stays locked.
    const int stored[] = {3, 1, 0, 0, 0, 2, 7, -2};
    // The scores have to be stored before the map opens, because the points take their look during
    // set-up.
    for (int level = 0; level < 8; ++level)
        stars(level, stored[level]);
    openMap();
    ASSERT_EQ(ui->rm_LevelPoints.size(), GameData::Shared().LevelsSequence.size())
        << "one point per entry of the shipped sequence";

    struct Expect {
        bool unlocked;
        int stars;
    };
    // Up to the level to play next the points are open; past it only a
    // starred one is. A stored count outside 0..3 counts as the nearest.
    const Expect expected[] = {{true, 3},  {true, 1}, {true, 0}, {true, 0},
                               {false, 0}, {true, 2}, {true, 3}, {false, 0}};
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        RM_LevelPoint& p = point(i);
        EXPECT_EQ(p.object().name(), "LevelPoint_" + std::to_string(i));
        EXPECT_EQ(p.Index, static_cast<int32_t>(i));
        // Indices start at 0 and the printed numbers at 1.
        EXPECT_EQ(p.LvlTxt->text(), std::to_string(i + 1));
        EXPECT_EQ(shown(p.Unlock), expected[i].unlocked);
        EXPECT_EQ(shown(p.Lock), !expected[i].unlocked);
        EXPECT_EQ(shown(p.Select), expected[i].unlocked) << "the highlight goes with the unlocked look";
        EXPECT_EQ(shownStars(p), expected[i].stars);
        // A starred level's holder sits down; the others stand at the laid-out height.
        const bool starred = stored[i] > 0;
        // Decided by a count above zero, so the -2 leaves its holder standing like a plain 0.
        EXPECT_EQ(p.Holder->node().localPosition().y, starred ? 0.0f : 0.35f);
    }
    EXPECT_EQ(point(49).LvlTxt->text(), "50");
}

// No star on the first level means no offer, even at level 2. From one star on it stands at the
// point whose index is Lvl, which may be the first point itself.
TEST_F(LevelPointTest, TheOfferStandsBesideTheCurrentPointOnceLevelOneHasAStar) {
    struct Case {
        int firstLevelStars;
        int lvl;
        int offerAt; // -1: none anywhere
    };
    const Case cases[] = {{0, 2, -1}, {1, 2, 2}, {3, 0, 0}, {3, 49, 49}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.firstLevelStars) + " stars, level " + std::to_string(c.lvl));
        // Each case begins with its own set-up, and its keys are stored after that and before the
        // map opens.
        SetUp();
        stars(0, c.firstLevelStars);
        store.setInt("Lvl", c.lvl);
        openMap();
        EXPECT_EQ(offers(), c.offerAt < 0 ? 0 : 1);
        if (c.offerAt < 0)
            continue;
        RoadMapOffer* offer = offerAt(static_cast<size_t>(c.offerAt));
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->CostText.front()->text(), "150");
        EXPECT_TRUE(shown(offer->CostTextObjects[0]));
        EXPECT_TRUE(offer->object().compareTag("MapRewardOffer"));
    }
}

TEST_F(LevelPointTest, ATakenOfferIsBackOnTheNextVisit) {
    stars(0, 3);
    store.setInt("Lvl", 4);
    openMap();
    RoadMapOffer* offer = offerAt(4);
    ASSERT_NE(offer, nullptr);
    offer->DeactiveObject();
    EXPECT_FALSE(shown(offer->ParentObject));
    Profile::Lvl = 4;
    start(worldNumber(WorldIndex::RoadMap));
    runFor(0.1);
    // The second start brings up another world, so ui is looked up again before offerAt uses it.
    ui = &find<UiController>();
    ASSERT_NE(offerAt(4), nullptr);
    EXPECT_TRUE(shown(offerAt(4)->ParentObject));
}

// The layout follows the text's length: three characters or fewer use 0, "1.5K" uses 1, "15.0K"
// uses 2 and "150.0K" uses 3. Amounts are cut and not rounded, so 999999 reads 999.9K.
TEST_F(LevelPointTest, TheOfferShowsTheLayoutForItsAmountsLength) {
    stars(0, 3);
    openMap();
    RoadMapOffer* offer = offerAt(0);
    ASSERT_NE(offer, nullptr);
    struct Case {
        int32_t cost;
        const char* text;
        int layout;
    };
    const Case cases[] = {{0, "0", 0},         {150, "150", 0},       {1500, "1.5K", 1},
                          {15000, "15.0K", 2}, {150000, "150.0K", 3}, {999999, "999.9K", 3},
                          {1500000, "1.5M", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cost);
        // The same offer is filled again for each case, so the call must also hide the layout of
        // the one before, as when 999999 is followed by 1500000.
        offer->Initialization(c.cost);
        // The labels of the hidden layouts get the text too.
        for (const Ref<Label>& label : offer->CostText)
            EXPECT_EQ(label->text(), c.text);
        for (size_t v = 0; v < offer->CostTextObjects.size(); ++v)
            EXPECT_EQ(offer->CostTextObjects[v]->activeSelf(), static_cast<int>(v) == c.layout);
    }
}

TEST_F(LevelPointTest, TheHolderMovesOnlyUpAndDown) {
    openMap();
    RM_LevelPoint& p = point(1);
    // The sideways values are not zero, so a setter that cleared them would be caught.
    p.Holder->node().setLocalPosition({0.3f, 0.35f, -0.2f});
    p.SetLocalPositionHolder(0.8f);
    EXPECT_EQ(p.Holder->node().localPosition(), glm::vec3(0.3f, 0.8f, -0.2f));
}

// With Lvl 1 points 0 and 1 are open and 5 is locked. The refusal gives exactly one pulse and
// leaves the card closed, so the card seen later belongs to point 1.
TEST_F(LevelPointTest, ALockedPointRefusesWithAFailurePulseAndAnOpenOneOpensItsCard) {
    store.setInt("Lvl", 1);
    openMap();
    point(5).ChooseLevel();
    EXPECT_EQ(pulses("Failure"), 1);
    EXPECT_FALSE(cardShown());
    point(1).ChooseLevel();
    EXPECT_TRUE(cardShown());
    EXPECT_EQ(ui->ChooseLevelIndex, 1);
}

} // namespace

} // namespace tv::test
