// Hearts and their timer stay within what the game can show and count down,
// whatever the store held or the clock did while the game was away.

#include "worlds/SpineWorldFixture.h"

#include "common/Limits.h"
#include "platform/services/LocalClock.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "profile/HeartSystemModule.h"
#include "tuning/MainConfig.h"

#include <climits>

namespace tv::test {

namespace {

constexpr int32_t kPeriod = 600;

class HeartsLimitsTest : public SpineWorldFixture {
protected:
    // The store has to be filled before start(), because the module takes up these values while
    // the world starts. Stderr is captured around it and dropped, so anything written there stays
    // out of the test output.
    HeartSystemModule& startWith(int32_t hearts, int32_t heartsTime, const std::string& lastSession) {
        store.setInt("Hearts", hearts);
        store.setInt("HeartsTime", heartsTime);
        store.setString("LastSessionTime", lastSession);
        ::testing::internal::CaptureStderr();
        start(worldNumber(WorldIndex::RoadMap));
        ::testing::internal::GetCapturedStderr();
        return find<HeartSystemModule>();
    }
    std::string timerLabel() { return find<HeartSystemModule>().HeartTimerTxt.front()->text(); }
};

TEST_F(HeartsLimitsTest, TheTimerNeverHoldsMoreThanAPeriodAndCountsDown) {
    struct Case {
        const char* what;
        int32_t storedTimer;
        int64_t lastSessionOffset; // from now; positive is the future
    };
    // A last session later than now makes the time away negative, which lengthens the timer: 100 +
    // 86400 would be far above 600 and is cut to a full period. The 1e10 offset does not fit in 32
    // bits, so the difference needs 64.
    const Case cases[] = {
        {"clock set back a day", 100, 86400},
        {"clock set back 1e10 s", 100, 10'000'000'000},
        {"stored timer at the 32-bit limit", INT_MAX, 0},
        {"last session in the last year there is", 100, kLatestClock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh store and world, hence the fixture's own steps called by hand.
        SetUp();
        HeartSystemModule& hearts =
            startWith(2, c.storedTimer, formatDateTime(clock.now() + c.lastSessionOffset));
        // Held to a full period, and the start has ticked once.
        EXPECT_EQ(Profile::Hearts, 2);
        EXPECT_EQ(hearts.Timer, kPeriod - 1);
        EXPECT_EQ(timerLabel(), "09:59");
        // 61 frames are just over one second, enough for one more tick even if the sum of the
        // sixtieths falls slightly short.
        for (int i = 0; i < 61; ++i)
            engine.runFrame(1.0 / 60.0);
        EXPECT_EQ(hearts.Timer, kPeriod - 2) << "it counts down";
        TearDown();
    }
}

TEST_F(HeartsLimitsTest, AddedHeartsStopAtTheMostAProfileHolds) {
    HeartSystemModule& hearts = startWith(5, 0, formatDateTime(clock.now()));
    hearts.AddHearts(true, limits::kMaxHearts);
    EXPECT_EQ(Profile::Hearts, limits::kMaxHearts);
    // 99 + INT_MAX exceeds 32 bits, so the cap has to hold without that sum being formed in an
    // int.
    hearts.AddHearts(true, INT_MAX);
    EXPECT_EQ(Profile::Hearts, limits::kMaxHearts);
    EXPECT_EQ(hearts.HeartsValueTxt.front()->text(), "99 / 5");
}

TEST_F(HeartsLimitsTest, TheShopSellsNoHeartPastTheMost) {
    HeartSystemModule& hearts = startWith(limits::kMaxHearts - 1, 0, formatDateTime(clock.now()));
    MainConfig::Shared().HeartsCost = 10;
    Profile::Money = 1000;
    // 98 + 2 would be 100, one above the cap of 99. The purchase is refused as a whole instead of
    // selling the one heart that still fits.
    hearts.LivesCountSlider->setValue(2.0f);
    hearts.BuyHeart();
    EXPECT_EQ(Profile::Hearts, limits::kMaxHearts - 1);
    EXPECT_EQ(Profile::Money, 1000) << "nothing is paid for hearts that cannot be held";
    hearts.LivesCountSlider->setValue(1.0f);
    hearts.BuyHeart();
    EXPECT_EQ(Profile::Hearts, limits::kMaxHearts);
    EXPECT_EQ(Profile::Money, 990);
}

TEST_F(HeartsLimitsTest, LeavingWithACountBelowZeroSchedulesWithoutWrapping) {
    HeartSystemModule& hearts = startWith(0, 0, formatDateTime(clock.now()));
    (void)hearts;
    // A count no load gives, as a faulty caller might leave it.
    Profile::Hearts = INT_MIN;
    // Losing focus schedules a notification. The hearts missing, 5 + 2147483648, already exceed 32
    // bits, and the delay is held at INT_MAX seconds.
    engine.setFocus(false);
    ASSERT_EQ(notifications.pending.size(), 1u);
    EXPECT_EQ(notifications.pending[0].fireTime, clock.now() + INT_MAX);
    Profile::Hearts = 0;
}

} // namespace

} // namespace tv::test
