// The interface controller's road map in the real world 1: the star total
// and its record event, the set-up for any level number, the celebration of
// a new level step by step, the offer's payout, and the marker drop.

#include "levels/GameData.h"
#include "roadmap/RoadMapFixture.h"

#include "platform/ui/Label.h"
#include "profile/HeartSystemModule.h"
#include "profile/Profile.h"
#include "tuning/MainConfig.h"
#include "ui/NewLevelEffectModule.h"

namespace tv::test {

namespace {

class RoadMapUiTest : public RoadMapFixture {
protected:
    // Stars stored so that they add up to `total`, three per level from level 0.
    void starsAddingUpTo(int total) {
        for (int level = 0; total > 0; ++level, total -= 3)
            stars(level, std::min(total, 3));
    }

    std::vector<std::string> records() const {
        std::vector<std::string> out;
        for (const nlohmann::json& e : analytics.events())
            if (e.value("event", "") == "design_event" && e.value("name", "") == "NewScoreRecord")
                out.push_back(e["dimensions"][0]);
        return out;
    }

    // The one star-total label shown, with its text.
    std::string shownTotal() {
        std::string out;
        for (const Ref<Label>& label : {ui->GlobalStarsText1, ui->GlobalStarsText10, ui->GlobalStarsText100})
            if (label && label->object().activeSelf()) {
                EXPECT_TRUE(out.empty()) << "two star totals at once";
                out = label->object().name() + ": " + label->text();
            }
        return out;
    }
};

TEST_F(RoadMapUiTest, TheStarTotalShowsOnTheLabelForItsNumberOfDigits) {
    struct Case {
        int total;
        const char* label;
    };
    const Case cases[] = {{0, "GlobalStarsText1"},     {9, "GlobalStarsText1"},
                          {10, "GlobalStarsText10"},   {99, "GlobalStarsText10"},
                          {100, "GlobalStarsText100"}, {150, "GlobalStarsText100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        SetUp();
        starsAddingUpTo(c.total);
        openMap();
        // Out of three stars for each point on the map.
        const std::string outOf = std::to_string(3 * ui->rm_LevelPoints.size());
        EXPECT_EQ(shownTotal(), std::string(c.label) + ": " + std::to_string(c.total) + " / " + outOf);
    }
}

TEST_F(RoadMapUiTest, TheMainMenuShowsTheSameTotal) {
    starsAddingUpTo(13);
    start(worldNumber(WorldIndex::MainMenu));
    runFor(0.1);
    ui = &find<UiController>();
    EXPECT_EQ(shownTotal(), "GlobalStarsText10: 13 / " + std::to_string(3 * ui->LevelsOnMap()));
}

TEST_F(RoadMapUiTest, ARecordIsReportedOnlyWhenTheTotalGrowsWithinARun) {
    starsAddingUpTo(6);
    openMap();
    EXPECT_TRUE(records().empty()) << "the first count of a run only sets the mark";
    EXPECT_EQ(Profile::GlobalScoreCount, 6);
    ui->SetGlobalRoadStars();
    EXPECT_TRUE(records().empty()) << "the same total again is no record";
    stars(2, 3);
    ui->SetGlobalRoadStars();
    ui->SetGlobalRoadStars();
    EXPECT_EQ(records(), std::vector<std::string>{"9"});
    EXPECT_EQ(Profile::GlobalScoreCount, 9);
    // Another visit in the same run: no new record without new stars.
    start(worldNumber(WorldIndex::RoadMap));
    runFor(0.1);
    EXPECT_EQ(records().size(), 1u);
}

TEST_F(RoadMapUiTest, TheMapHoldsEveryLevelTheProfileHasReached) {
    struct Case {
        int32_t lvl;
        size_t points;
        int first;      // level of the first point
        size_t current; // the point the car stands before
    };
    const auto n = static_cast<int32_t>(GameData::Shared().LevelsSequence.size());
    const auto size = static_cast<size_t>(n);
    const Case cases[] = {
        {0, size, 0, 0}, // the shipped sequence
        {n - 1, size, 0, size - 1},
        {n, size + 1, 0, size},            // past its last level the road goes on
        {n + 10, size + 11, 0, size + 10}, // however far the player has come
        {-5, size, 0, 0},                  // a broken stored level stands at the first point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lvl);
        SetUp();
        store.setInt("Lvl", c.lvl);
        openMap();
        ASSERT_EQ(ui->rm_LevelPoints.size(), c.points);
        EXPECT_EQ(point(0).index(), c.first);
        EXPECT_EQ(point(0).object().name(), "LevelPoint_" + std::to_string(c.first));
        // The load raises a stored level below the record (0) to it.
        EXPECT_EQ(ui->ChooseLevelIndex, std::max(c.lvl, 0));
        EXPECT_FLOAT_EQ(car->Position, point(c.current).pointPosition() - car->DistanceToStop);
        EXPECT_TRUE(shown(point(c.current).Unlock));
        if (c.current + 1 < c.points) {
            EXPECT_TRUE(shown(point(c.current + 1).Lock));
        }
        // The road holds every point inside the scroll limits.
        for (size_t i = 0; i < c.points; ++i) {
            const float z = point(i).node().position().z;
            EXPECT_TRUE(z > MapMoover::kMinZ && z < moover->MaxZ) << "point " << i << " at " << z;
        }
    }
}

TEST_F(RoadMapUiTest, TheNewLevelIsCelebratedStepByStepAndItsCardOpens) {
    store.setInt("Lvl", 4);
    stars(3, 3);
    Profile::IsNewLevel = true;
    openMap();
    RM_LevelPoint& won = point(3);
    RM_LevelPoint& next = point(4);
    EXPECT_FALSE(Profile::IsNewLevel);
    EXPECT_FALSE(moover->IsControl);
    EXPECT_FALSE(moover->IsMove) << "the rig follows the car";
    EXPECT_EQ(won.Holder->node().localPosition().y, 1.0f);
    EXPECT_TRUE(shown(won.Select));
    for (const Ref<Object>& star : won.Stars)
        EXPECT_FALSE(shown(star));
    EXPECT_TRUE(shown(next.Lock));
    EXPECT_FALSE(shown(next.Select));
    EXPECT_FALSE(car->IsMove);

    // 0.6 seconds in: the holder starts down and the first star pops.
    runFor(0.55);
    EXPECT_TRUE(shown(won.Stars[0]));
    EXPECT_FALSE(shown(won.Stars[1]));
    EXPECT_EQ(pulses("Selection"), 1);
    EXPECT_TRUE(ui->newLevelEffectModule->isMove());
    EXPECT_LT(won.Holder->node().localPosition().y, 1.0f);
    // A quarter of a second later the car sets off and the second star pops, then the third.
    runFor(0.3);
    EXPECT_TRUE(car->IsMove);
    EXPECT_TRUE(shown(won.Stars[1]));
    EXPECT_FALSE(shown(won.Stars[2]));
    runFor(0.25);
    EXPECT_TRUE(shown(won.Stars[2]));
    EXPECT_EQ(pulses("Selection"), 3);
    EXPECT_FALSE(cardShown());

    double waited = 0.0;
    while (!cardShown() && waited < 6.0) {
        runFor(kFrame);
        waited += kFrame;
        if (!cardShown()) {
            EXPECT_FALSE(moover->IsControl) << "no input while the celebration runs";
        }
    }
    ASSERT_TRUE(cardShown());
    EXPECT_TRUE(car->EffectDone2);
    EXPECT_TRUE(shown(next.Unlock));
    EXPECT_TRUE(shown(next.Select));
    EXPECT_EQ(won.Holder->node().localPosition().y, 0.0f) << "the drop has settled";
    EXPECT_EQ(ui->ChooseLevelIndex, 4);
    EXPECT_EQ(ui->levelCardMenu_LevelTxt->text(), "LEVEL 5");
    EXPECT_TRUE(moover->IsControl);
    EXPECT_TRUE(moover->IsMove);
    EXPECT_EQ(pulses("Medium"), 1);
    EXPECT_FALSE(ui->isRoutineRunning("RoadMapEffectIE"));
}

TEST_F(RoadMapUiTest, WithoutHeartsTheCelebrationEndsOnTheHeartsOutPanel) {
    store.setInt("Lvl", 1);
    store.setInt("Hearts", 0);
    // The heart timer has its whole period to run.
    store.setInt("HeartsTime", 600);
    stars(0, 3);
    Profile::IsNewLevel = true;
    openMap();
    runFor(6.0);
    EXPECT_FALSE(cardShown());
    EXPECT_TRUE(shown(ui->heartSystemModule->HeartsOutPanel));
    EXPECT_EQ(ui->ChooseLevelIndex, 1);
    EXPECT_TRUE(moover->IsControl);
}

TEST_F(RoadMapUiTest, TheOffersPayoutCreditsTheMoneyAndHidesTheOffer) {
    stars(0, 3);
    store.setInt("Lvl", 2);
    store.setInt("Money", 40);
    openMap();
    RoadMapOffer* offer = point(2).object().getComponentInChildren<RoadMapOffer>();
    ASSERT_NE(offer, nullptr);
    ui->RewardRoadMapOffer(offer);
    // No ads service in this world: the notice opens, nothing is paid, the offer stays.
    EXPECT_TRUE(shown(ui->AdsNedostupnoPanel));
    EXPECT_EQ(Profile::Money, 40);
    EXPECT_TRUE(shown(offer->ParentObject));
    EXPECT_EQ(pulses("Medium"), 1);

    ui->GetRewardRoadMapOffer();
    EXPECT_EQ(Profile::Money, 40 + ui->mainConfig->RoadMapOfferReward);
    EXPECT_EQ(ui->mainConfig->RoadMapOfferReward, 150);
    EXPECT_FALSE(shown(offer->ParentObject));
    EXPECT_FALSE(shown(ui->UIBlocker));
}

TEST_F(RoadMapUiTest, TheMarkerDropLosesItsSpeedEachStepAndSettlesAtZero) {
    openMap();
    NewLevelEffectModule& drop = *ui->newLevelEffectModule;
    Object* holder = point(1).Holder.get();
    holder->node().setLocalPosition({0.4f, 1.0f, -0.3f});
    drop.Speed = 0.3f;
    drop.SetHolder(holder);
    EXPECT_TRUE(drop.isMove());
    EXPECT_EQ(drop.Y, 1.0f);
    // One step past zero, then it settles there.
    const float heights[] = {0.7f, 0.4f, 0.1f, -0.2f, 0.0f};
    for (float expected : heights) {
        drop.physicsStep(Engine::kFixedStep);
        EXPECT_NEAR(holder->node().localPosition().y, expected, 1e-5f);
        EXPECT_EQ(holder->node().localPosition().x, 0.4f);
        EXPECT_EQ(holder->node().localPosition().z, -0.3f);
    }
    EXPECT_FALSE(drop.isMove());
}

} // namespace

} // namespace tv::test
