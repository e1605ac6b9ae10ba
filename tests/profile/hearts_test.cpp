/*
 * Checks how hearts come back, are lost, bought and shown, by running the module inside a started
 * road map. The startWith helper stores the hearts state before it starts the world; later changes
 * go through Profile, SaveSystem or the module's own fields. Time away is the distance between a
 * stored text and the fixture's clock, while the running countdown advances with engine frames.
 * Tests that loop over cases call SetUp and TearDown for each one, so no hearts or timer carry
 * over.
 */
#include "worlds/SpineWorldFixture.h"

#include "platform/services/LocalClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "profile/HeartSystemModule.h"
#include "tuning/MainConfig.h"

namespace tv::test {

namespace {

// Seconds that one heart takes to come back; a new period has already lost a second to the first
// tick when a test looks at it.
constexpr int32_t kPeriod = 600;

class HeartsTest : public SpineWorldFixture {
protected:
    // The hearts module of the road map, started with the given stored state.
    HeartSystemModule& startWith(int32_t hearts, int32_t heartsTime, const std::string& lastSession) {
        // The three keys must be in the store before start, because the module takes its state
        // from them while the world comes up.
        store.setInt("Hearts", hearts);
        store.setInt("HeartsTime", heartsTime);
        store.setString("LastSessionTime", lastSession);
        start(worldNumber(WorldIndex::RoadMap));
        return find<HeartSystemModule>();
    }
    // A negative argument gives a moment in the future, which is how a clock that was set back is
    // played.
    std::string ago(int64_t seconds) const { return formatDateTime(clock.now() - seconds); }
    std::string countLabel() { return find<HeartSystemModule>().HeartsValueTxt.front()->text(); }
};

// With 120 s left and 50 s away the timer simply drops to 70. Being away for -300 s adds to it,
// 100 + 300 = 400, and costs no heart. Three days hold 432 whole periods, yet the count stops at
// five.
TEST_F(HeartsTest, CatchUpOnReturnCountsTheTimeAway) {
    struct Case {
        int32_t hearts;
        int32_t timer;
        int64_t away;
        int32_t heartsAfter;
        int32_t timerAfter;
    };
    // Away inside a period, across periods, long enough to fill up, a clock set back.
    const Case cases[] = {
        {2, 100, 1000, 4, 200}, {3, 120, 50, 3, 70},    {0, 300, 3 * 86400, 5, 300},
        {4, 100, 100, 5, 500},  {2, 100, -300, 2, 400}, {1, 250, 599, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hearts " << c.hearts << " away " << c.away);
        SetUp();
        // Starting full keeps the timer idle, so the case's values can be put in place afterwards
        // and CheckTime is the one call that acts on them.
        HeartSystemModule& hearts = startWith(5, 0, ago(0));
        Profile::Hearts = c.hearts;
        SaveSystem::SetHeartsTime(c.timer);
        SaveSystem::SetLastSessionTime(ago(c.away));
        hearts.CheckTime();
        EXPECT_EQ(Profile::Hearts, c.heartsAfter);
        EXPECT_EQ(hearts.Timer, c.timerAfter);
        EXPECT_EQ(hearts.TimerStarted, false) << "CheckTime never starts the timer";
        TearDown();
    }
}

// 5000 s hold more than eight periods, but a full count gains nothing from them, and a bought
// surplus such as 7 is not cut back to five.
TEST_F(HeartsTest, FullOrMoreHeartsAreLeftAlone) {
    for (const int32_t count : {5, 7}) {
        SCOPED_TRACE(count);
        SetUp();
        HeartSystemModule& hearts = startWith(count, 100, ago(5000));
        EXPECT_EQ(Profile::Hearts, count);
        EXPECT_FALSE(hearts.TimerStarted);
        EXPECT_EQ(countLabel(), count == 5 ? "FULL" : "7 / 5");
        EXPECT_FALSE(hearts.HeartsTimerObjects.front()->activeSelf());
        TearDown();
    }
}

TEST_F(HeartsTest, UnparsableLastSessionCountsAsNoTimeAway) {
    HeartSystemModule& hearts = startWith(2, 100, "garbage");
    EXPECT_EQ(Profile::Hearts, 2);
    EXPECT_EQ(hearts.ts, 0);
    // The timer starts at once and has ticked once.
    EXPECT_TRUE(hearts.TimerStarted);
    EXPECT_EQ(hearts.Timer, 99);
    // The tick puts the remaining seconds into the store itself; nothing here calls Save.
    EXPECT_EQ(store.getInt("HeartsTime"), 99);
    EXPECT_EQ(countLabel(), "2 / 5");
    EXPECT_TRUE(hearts.HeartsTimerObjects.front()->activeSelf());
}

// A stored timer of 0 means no period is running, so the missing hearts get a whole one: 600, then
// 599 after the first tick, shown as 09:59.
TEST_F(HeartsTest, StartWithoutStoredTimerBeginsAFullPeriod) {
    HeartSystemModule& hearts = startWith(3, 0, ago(0));
    EXPECT_EQ(hearts.HearthsLifeTime, kPeriod);
    EXPECT_EQ(hearts.Timer, kPeriod - 1);
    EXPECT_EQ(hearts.HeartTimerTxt.front()->text(), "09:59");
}

// Seventy frames last about 1.17 s, enough for one further one-second tick and too short for a
// second.
TEST_F(HeartsTest, TimerRegeneratesOneHeartPerPeriodAndStopsWhenFull) {
    HeartSystemModule& hearts = startWith(3, 2, ago(0));
    // Ticks at start (1 left) and after 1 s (0: a heart and a full new period).
    for (int i = 0; i < 70; ++i)
        engine.runFrame(1.0 / 60.0);
    EXPECT_EQ(Profile::Hearts, 4);
    EXPECT_EQ(hearts.Timer, kPeriod);
    hearts.Timer = 1;
    for (int i = 0; i < 70; ++i)
        engine.runFrame(1.0 / 60.0);
    EXPECT_EQ(Profile::Hearts, 5);
    EXPECT_FALSE(hearts.TimerStarted);
    // The flag and the routine are checked separately, since a cleared flag alone would not prove
    // that the countdown ended.
    EXPECT_FALSE(engine.world()->routines().isRunning(&hearts, "TimerIE"));
}

// The count goes 5, 4, 3, 4, 7. The timer stops only when the last purchase lifts it to five or
// more, and a loss at zero must not make it negative.
TEST_F(HeartsTest, LosingFromFullStartsAPeriodOnceAndBuyingKeepsIt) {
    HeartSystemModule& hearts = startWith(5, 0, ago(0));
    hearts.MinusHearts();
    EXPECT_EQ(Profile::Hearts, 4);
    EXPECT_TRUE(hearts.TimerStarted);
    EXPECT_EQ(hearts.Timer, kPeriod - 1);
    hearts.Timer = 300;
    hearts.MinusHearts();
    EXPECT_EQ(hearts.Timer, 300) << "a second loss does not restart the period";
    hearts.AddHearts(true, 1);
    EXPECT_EQ(hearts.Timer, 300) << "bought hearts leave the period running";
    hearts.AddHearts(true, 3);
    EXPECT_EQ(Profile::Hearts, 7);
    EXPECT_FALSE(hearts.TimerStarted);
    Profile::Hearts = 0;
    hearts.MinusHearts();
    EXPECT_EQ(Profile::Hearts, 0);
}

// Minutes are rounded down, so -1 is minus one minute plus 59 seconds and -61 is minus two minutes
// plus 59.
TEST_F(HeartsTest, TextsAndPriceFrames) {
    struct TimerCase {
        int32_t seconds;
        const char* text;
    };
    // A negative time (a clock set back) reads as the level card reads it.
    for (const TimerCase& c : {TimerCase{59, "00:59"},
                               {600, "10:00"},
                               {61, "01:01"},
                               {0, "00:00"},
                               {-1, "-01:59"},
                               {-61, "-02:59"}})
        EXPECT_EQ(HeartSystemModule::TimerText(c.seconds), c.text);
    struct FrameCase {
        size_t length;
        int variant;
    };
    // The length is that of the price text; lengths 4 to 6 have a frame of their own and the other
    // lengths tried here fall back to 0.
    for (const FrameCase& c : {FrameCase{6, 3}, {5, 2}, {4, 1}, {3, 0}, {7, 0}, {0, 0}})
        EXPECT_EQ(HeartSystemModule::CostFrameVariant(c.length), c.variant) << c.length;
}

TEST_F(HeartsTest, ShopKeepsTheSliderAtOneAndPricesTheChoice) {
    HeartSystemModule& hearts = startWith(0, 100, ago(0));
    MainConfig::Shared().HeartsCost = 500;
    // One heart at 500 is within 999 and two at 1000 are not, so a single amount shows the button
    // both on and off.
    Profile::Money = 999;
    hearts.SetHeartsOutPanel();
    EXPECT_TRUE(hearts.HeartsOutPanel->activeSelf());
    EXPECT_EQ(hearts.HeartsPanelMainTxt->text(), "You've run out of hearts");
    // Set silently, so that the direct call below is what raises the zero to one; the later
    // setValue notifies and needs no such call.
    hearts.LivesCountSlider->setValueWithoutNotify(0.0f);
    hearts.ChangeLivesToBuy();
    EXPECT_EQ(hearts.LivesCountSlider->value(), 1.0f);
    EXPECT_EQ(hearts.LivesCountToBuyTxt->text(), "1");
    EXPECT_EQ(hearts.HeartsCostText.front()->text(), "500");
    EXPECT_TRUE(hearts.HeartsBuyButton->interactable);
    hearts.LivesCountSlider->setValue(2.0f);
    EXPECT_EQ(hearts.HeartsCostText.front()->text(), Profile::CostToString(1000));
    EXPECT_FALSE(hearts.HeartsBuyButton->interactable);
    // BuyHeart checks the money on its own and does not rely on the button being disabled.
    hearts.BuyHeart();
    EXPECT_EQ(Profile::Hearts, 0) << "999 money does not buy two hearts at 500";
    Profile::Money = 1000;
    hearts.BuyHeart();
    EXPECT_EQ(Profile::Money, 0);
    EXPECT_EQ(Profile::Hearts, 2);
    EXPECT_FALSE(hearts.HeartsOutPanel->activeSelf());
}

} // namespace

} // namespace tv::test
