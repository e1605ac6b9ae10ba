// The drift score: its modes, bars, factor, the total's label and its store.
#include "drift_kit/DriftKitFixture.h"

#include <cmath>
#include <limits>

using namespace tv;
using namespace tv::test;

namespace {

class DriftManagerTest : public DriftKitFixture {
protected:
    // A wheel slides this frame, as the skid marks report it.
    void slide(DriftManager* m, float speed) {
        m->isDriftingTemp = true;
        m->speed = speed;
        m->StartDrfit();
    }
    // Every wheel grips again.
    void grip(DriftManager* m) {
        m->isDriftingTemp = false;
        m->StopDrift();
    }
    void slideFrames(DriftManager* m, float speed, int count) {
        for (int i = 0; i < count; ++i) {
            slide(m, speed);
            frames(1);
        }
    }
};

TEST(DriftTexts, TotalIsGroupedInThreesAndEmptyAtZero) {
    const struct {
        double total;
        const char* text;
    } cases[] = {
        {0.0, ""},
        {0.9, ""},
        {7.0, "7"},
        {999.99, "999"},
        {1000.0, "1,000"},
        {1234.8, "1,234"},
        {451.8, "451"},
        {1234567.0, "1,234,567"},
        {2147483647.0, "2,147,483,647"},
        {-1234.0, "-1,234"},
        {std::nan(""), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(groupedScoreText(c.total), c.text) << c.total;
}

TEST(DriftTexts, FactorInShortestForm) {
    EXPECT_EQ(factorLabelText(1.0f), "1x");
    EXPECT_EQ(factorLabelText(3.0f), "3x");
    EXPECT_EQ(factorLabelText(12.0f), "12x");
    EXPECT_EQ(factorLabelText(2.5f), "2.5x");
}

TEST_F(DriftManagerTest, PanelsByMode) {
    const struct {
        DriftMode mode;
        bool heatBar;
        bool delayBar;
    } cases[] = {
        {DriftMode::Normal, false, false},
        {DriftMode::Power, true, false},
        {DriftMode::Delay, false, true},
        {DriftMode::DelayPower, true, true},
    };
    for (const auto& c : cases) {
        engine.loadWorldNow(0);
        DriftManager* m = makeManager(c.mode);
        m->maxHealth = 120.0f;
        m->damageIcon->setActive(true);
        frames(1);
        const int mode = static_cast<int>(c.mode);
        EXPECT_EQ(m->healthSlider->object().activeSelf(), c.heatBar) << mode;
        EXPECT_FALSE(m->damageIcon->activeSelf()) << mode;
        EXPECT_FLOAT_EQ(m->healthSlider->maxValue(), 120.0f) << mode;
        EXPECT_FALSE(m->driftScoreMenu->activeSelf()) << mode;
        // The delay bar shows only while a drift runs.
        EXPECT_FALSE(m->delaySliderImage->object().activeSelf()) << mode;
        slideFrames(m, 60.0f, 1);
        EXPECT_EQ(m->delaySliderImage->object().activeSelf(), c.delayBar) << mode;
    }
}

// Switching the mode while the arena runs: the bars start over and show as
// the new mode has them; the running drift and its points go on.
TEST_F(DriftManagerTest, SwitchingTheModeMidDriftStartsTheBarsOver) {
    DriftManager* m = makeManager(DriftMode::DelayPower);
    frames(1);
    slideFrames(m, 100.0f, 40); // the delay has run out, the heat climbs
    ASSERT_TRUE(m->canDrift);
    ASSERT_GT(m->heat(), 0.0f);
    const float points = m->driftScore;
    ASSERT_GT(points, 0.0f);

    m->SetDriftMode(DriftMode::Normal);
    EXPECT_EQ(m->driftMode, DriftMode::Normal);
    EXPECT_FALSE(m->healthSlider->object().activeSelf());
    EXPECT_FALSE(m->delaySliderImage->object().activeSelf());
    EXPECT_FLOAT_EQ(m->heat(), 0.0f);
    EXPECT_FALSE(m->canDrift);
    slideFrames(m, 100.0f, 1);
    EXPECT_TRUE(m->isDrifting);
    EXPECT_NEAR(m->driftScore, points + 1.0f, 1e-3f) << "Normal scores at once";

    m->SetDriftMode(DriftMode::Delay);
    EXPECT_FLOAT_EQ(m->delayFill(), 1.0f);
    slideFrames(m, 100.0f, 1);
    EXPECT_TRUE(m->delaySliderImage->object().activeSelf());
    EXPECT_NEAR(m->driftScore, points + 1.0f, 1e-3f) << "the delay drains again before scoring";

    m->SetDriftMode(DriftMode::Power);
    EXPECT_TRUE(m->healthSlider->object().activeSelf());
    EXPECT_FALSE(m->delaySliderImage->object().activeSelf());
    slideFrames(m, 100.0f, 5);
    EXPECT_FLOAT_EQ(m->heat(), 5.0f);
}

TEST_F(DriftManagerTest, DriftAddsItsPointsTimesItsFactorToTheTotal) {
    store.setInt("TotalScores", 783);
    DriftManager* m = makeManager(DriftMode::Normal);
    m->driftFactorDelay = 2.4f;
    frames(1);
    EXPECT_FLOAT_EQ(m->totalDriftScore, 783.0f);
    EXPECT_EQ(m->totalDriftScoreText->text(), "783");

    // 300 frames at 50.2 km/h earn 0.502 points each: 150.6.
    slideFrames(m, 50.2f, 1);
    EXPECT_TRUE(m->driftScoreMenu->activeSelf());
    EXPECT_EQ(m->driftFactorText->text(), "1x");
    slideFrames(m, 50.2f, 299);
    EXPECT_NEAR(m->driftScore, 150.6f, 0.01f);
    EXPECT_EQ(m->driftScoreText->text(), "150");
    EXPECT_FLOAT_EQ(m->driftFactor, 3.0f); // climbed at 2.4 s and 4.8 s
    EXPECT_EQ(m->driftFactorText->text(), "3x");
    EXPECT_FALSE(m->saved);

    // Gripping again, the drift runs on for driftTime without points.
    grip(m);
    frames(54);
    EXPECT_TRUE(m->isDrifting);
    EXPECT_NEAR(m->driftScore, 150.6f, 0.01f);
    frames(12);
    EXPECT_FALSE(m->isDrifting);
    EXPECT_NEAR(m->totalDriftScore, 783.0f + 451.8f, 0.05f);
    EXPECT_EQ(m->totalDriftScoreText->text(), "1,234");
    EXPECT_FLOAT_EQ(m->driftScore, 0.0f);
    EXPECT_TRUE(m->saved);
    EXPECT_FALSE(m->driftScoreMenu->activeSelf());
    EXPECT_FLOAT_EQ(m->driftFactor, 1.0f);
    EXPECT_FALSE(m->isRoutineRunning("DriftFactor"));

    // The next drift starts again at 1x.
    slideFrames(m, 30.0f, 1);
    EXPECT_EQ(m->driftFactorText->text(), "1x");
}

TEST_F(DriftManagerTest, TheEarliestUncancelledEndDecides) {
    DriftManager* m = makeManager(DriftMode::Normal);
    frames(1);
    slideFrames(m, 40.0f, 10);
    grip(m); // an end in 1 s ...
    frames(30);
    slideFrames(m, 40.0f, 1); // ... called off by sliding again
    grip(m);
    frames(40); // 70 frames after the first end was asked for
    EXPECT_TRUE(m->isDrifting);
    // More ends asked for every frame: the one asked 40 frames ago decides.
    auto gripFrames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            grip(m);
            frames(1);
        }
    };
    gripFrames(18);
    EXPECT_TRUE(m->isDrifting);
    gripFrames(4);
    EXPECT_FALSE(m->isDrifting);
}

TEST_F(DriftManagerTest, AnEndFindingTheCarSlidingDoesNotApply) {
    DriftManager* m = makeManager(DriftMode::Normal);
    frames(1);
    slideFrames(m, 40.0f, 10);
    grip(m);
    m->isDriftingTemp = true; // sliding again, though nobody restarted the drift
    frames(70);
    EXPECT_TRUE(m->isDrifting);
}

TEST_F(DriftManagerTest, TotalIsStoredEveryThreeSeconds) {
    store.setInt("TotalScores", 40);
    DriftManager* m = makeManager(DriftMode::Normal);
    frames(1);
    m->totalDriftScore = 123.9f;
    frames(170); // 2.85 s
    EXPECT_EQ(store.getInt("TotalScores"), 40);
    frames(10);
    EXPECT_EQ(store.getInt("TotalScores"), 123);
    m->totalDriftScore = 5000.5f;
    frames(170);
    EXPECT_EQ(store.getInt("TotalScores"), 123);
    frames(10);
    EXPECT_EQ(store.getInt("TotalScores"), 5000);
    // A total past what the key holds is kept at its largest value.
    m->totalDriftScore = 3e9f;
    seconds(3.0);
    EXPECT_EQ(store.getInt("TotalScores"), std::numeric_limits<int32_t>::max());
}

TEST_F(DriftManagerTest, BrokenStoredTotalStartsFromZero) {
    store.setString("TotalScores", "lots");
    DriftManager* m = makeManager(DriftMode::Normal);
    frames(1);
    EXPECT_FLOAT_EQ(m->totalDriftScore, 0.0f);
    EXPECT_EQ(m->totalDriftScoreText->text(), "");
    slideFrames(m, 100.0f, 10);
    grip(m);
    seconds(3.5);
    // 10 points, at 2x by the time the drift ended.
    EXPECT_EQ(store.getInt("TotalScores"), 20);
}

TEST_F(DriftManagerTest, PowerHeatClimbsWhileSlidingAndStopsAtItsEnds) {
    DriftManager* m = makeManager(DriftMode::Power);
    m->maxHealth = 50.0f;
    frames(1);
    EXPECT_FLOAT_EQ(m->heat(), 0.0f);
    const glm::vec4 green(0, 1, 0, 1), yellow(1, 0.92156863f, 0.015686275f, 1), red(1, 0, 0, 1);

    slideFrames(m, 60.0f, 35); // 35 of 50: 70 %
    EXPECT_FLOAT_EQ(m->heat(), 35.0f);
    EXPECT_FLOAT_EQ(m->healthSlider->value(), 35.0f);
    slideFrames(m, 60.0f, 1); // coloured from the heat the frame starts with
    EXPECT_EQ(m->healthSliderImage->color, green);
    slideFrames(m, 60.0f, 1);
    EXPECT_EQ(m->healthSliderImage->color, yellow);
    EXPECT_FALSE(m->damageIcon->activeSelf());
    slideFrames(m, 60.0f, 10); // past 90 %
    EXPECT_EQ(m->healthSliderImage->color, red);
    EXPECT_TRUE(m->damageIcon->activeSelf());
    slideFrames(m, 60.0f, 30);
    EXPECT_FLOAT_EQ(m->heat(), 50.0f);

    // Gripping inside the drift cools by one a frame; the icon stays until
    // the heat is down to 70 %.
    m->isDriftingTemp = false;
    m->StopDrift();
    frames(10);
    EXPECT_FLOAT_EQ(m->heat(), 40.0f);
    EXPECT_TRUE(m->damageIcon->activeSelf());
    EXPECT_TRUE(m->isDrifting);
    frames(60); // the drift ends, the heat keeps falling to 0 and stops there
    EXPECT_FALSE(m->isDrifting);
    EXPECT_FLOAT_EQ(m->heat(), 0.0f);
    EXPECT_FALSE(m->damageIcon->activeSelf());
    EXPECT_EQ(m->healthSliderImage->color, green);
}

TEST_F(DriftManagerTest, DelayBarDrainsWithSpeedBeforeTheDriftScores) {
    DriftManager* m = makeManager(DriftMode::Delay);
    frames(1);
    // At rest the bar never drains and nothing scores.
    slideFrames(m, 0.0f, 120);
    EXPECT_FLOAT_EQ(m->delayFill(), 1.0f);
    EXPECT_FALSE(m->canDrift);
    EXPECT_FLOAT_EQ(m->driftScore, 0.0f);
    EXPECT_FALSE(m->driftScoreMenu->activeSelf());
    EXPECT_TRUE(m->delaySliderImage->object().activeSelf());

    // At 50 km/h the fill falls by frame time x 0.1 x 10 x 0.5 x 2: one second.
    slideFrames(m, 50.0f, 30);
    EXPECT_NEAR(m->delayFill(), 0.5f, 1e-3f);
    EXPECT_NEAR(m->delaySliderImage->fillAmount, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(m->driftScore, 0.0f);
    slideFrames(m, 50.0f, 31);
    EXPECT_TRUE(m->canDrift);
    EXPECT_FLOAT_EQ(m->delayFill(), 0.0f);
    slideFrames(m, 50.0f, 10);
    EXPECT_NEAR(m->driftScore, 5.0f, 1e-3f);
    EXPECT_TRUE(m->driftScoreMenu->activeSelf());

    grip(m);
    seconds(1.1);
    EXPECT_FALSE(m->isDrifting);
    EXPECT_FALSE(m->canDrift);
    EXPECT_FLOAT_EQ(m->delayFill(), 1.0f);
    EXPECT_FALSE(m->delaySliderImage->object().activeSelf());
    EXPECT_NEAR(m->totalDriftScore, 5.0f * 2.0f, 1e-2f); // factor 2 by the end
}

TEST_F(DriftManagerTest, DelayPowerHeatsOnlyOnceTheDelayHasRunOut) {
    DriftManager* m = makeManager(DriftMode::DelayPower);
    frames(1);
    slideFrames(m, 100.0f, 29); // half a second drains it at 100 km/h
    EXPECT_FALSE(m->canDrift);
    EXPECT_FLOAT_EQ(m->heat(), 0.0f);
    slideFrames(m, 100.0f, 1); // drained: the drift scores from the next frame
    EXPECT_TRUE(m->canDrift);
    EXPECT_FLOAT_EQ(m->heat(), 0.0f);
    slideFrames(m, 100.0f, 20);
    EXPECT_FLOAT_EQ(m->heat(), 20.0f);
    grip(m);
    seconds(1.1);
    EXPECT_FALSE(m->isDrifting);
    EXPECT_LT(m->heat(), 5.0f);
    EXPECT_FALSE(m->delaySliderImage->object().activeSelf());
}

TEST_F(DriftManagerTest, OffTheRoadTheDriftShowsButGainsNothing) {
    Object* road = ground("Road", {0, 0, 0}, 20.0f);
    Object* grass = ground("Untagged", {0, -0.01f, 60}, 80.0f);
    (void)road;
    (void)grass;
    DriftManager* m = makeManager(DriftMode::Normal);
    m->roadDetection = true;
    m->showDebug = true; // the ground ray turns it off
    Object* spot = create("raycastSpot");
    spot->node().setPosition({0, 2, 0});
    m->raycastSpot = spot;
    frames(1);
    EXPECT_FALSE(m->showDebug);
    EXPECT_TRUE(m->isRoutineRunning("RayscastUpdate"));
    frames(10);
    EXPECT_TRUE(m->isOnRoad);
    EXPECT_EQ(m->hit.object, road);
    slideFrames(m, 100.0f, 10);
    EXPECT_NEAR(m->driftScore, 10.0f, 1e-3f);

    spot->node().setPosition({0, 2, 60});
    frames(7); // the next ray
    EXPECT_FALSE(m->isOnRoad);
    const float before = m->driftScore;
    slideFrames(m, 100.0f, 70);
    EXPECT_FLOAT_EQ(m->driftScore, before);
    EXPECT_TRUE(m->driftScoreMenu->activeSelf());
    EXPECT_EQ(m->driftFactorText->text(), "2x");

    // A ray that hits nothing keeps the last answer.
    spot->node().setPosition({500, 2, 0});
    frames(12);
    EXPECT_FALSE(m->isOnRoad);
    spot->node().setPosition({0, 2, 0});
    frames(12);
    EXPECT_TRUE(m->isOnRoad);
    spot->node().setPosition({500, 2, 0});
    frames(12);
    EXPECT_TRUE(m->isOnRoad);
}

} // namespace
