/*
 * Drives an engine run and checks what starting up, losing focus and regaining it do to the stored
 * profile and the heart reminder. A test seeds the preference store before it starts a world,
 * because the load reads the store at start-up. It then moves the clock and the focus, and reads
 * the outcome from the notification records, the store's flushed entries and the static profile.
 */
#include "worlds/SpineWorldFixture.h"

#include "platform/services/LocalClock.h"
#include "profile/HeartSystemModule.h"
#include "tuning/MainConfig.h"

namespace tv::test {

namespace {

class LoadingSystemTest : public SpineWorldFixture {
protected:
    void startWithHearts(int32_t hearts) {
        store.setInt("Hearts", hearts);
        // The last session ends at the current time, so no time away is credited at the start.
        store.setString("LastSessionTime", formatDateTime(clock.now()));
        start(worldNumber(WorldIndex::RoadMap));
    }
    // Looks only at flushed entries, so a value that was set but not flushed is not found. The
    // pointer leads into flushedCopy and dangles after the next call.
    const std::pair<std::string, PrefValue>* flushed(const std::string& key) {
        flushedCopy = store.flushedEntries();
        for (const auto& entry : flushedCopy)
            if (entry.first == key)
                return &entry;
        return nullptr;
    }
    std::vector<std::pair<std::string, PrefValue>> flushedCopy;
};

TEST_F(LoadingSystemTest, StartUpRegistersTheChannelOnceAndLoadsTheProfile) {
    start(worldNumber(WorldIndex::MainMenu));
    EXPECT_TRUE(SaveSystem::IsInit);
    EXPECT_EQ(MainConfig::Shared().HeartsSpawnTime, 600);
    ASSERT_EQ(notifications.channels.size(), 1u);
    EXPECT_EQ(notifications.channels[0].id, "default");
    EXPECT_EQ(notifications.channels[0].name, "Default");
    EXPECT_EQ(notifications.channels[0].description, "Notifications");
    EXPECT_EQ(notifications.channels[0].importance, 4);
    engine.loadWorld(worldNumber(WorldIndex::Play));
    engine.runFrame(1.0 / 60.0);
    engine.runFrame(1.0 / 60.0);
    EXPECT_EQ(engine.activeWorldIndex(), worldNumber(WorldIndex::Play));
    EXPECT_EQ(notifications.channels.size(), 1u) << "once per run";
}

TEST_F(LoadingSystemTest, LeavingSchedulesTheReminderForFullHearts) {
    struct Case {
        int32_t hearts;
        // Five hearts are a full set: 3 hearts need the 120 s left plus one period, 720, and 0
        // hearts need 120 + 4 * 600 = 2520.
        int64_t fireIn; // 120 s left on the timer, a period of 600 s
    };
    for (const Case& c : {Case{4, 120}, Case{3, 720}, Case{0, 2520}}) {
        SCOPED_TRACE(c.hearts);
        // Called by hand so that each case gets its own run; the framework's own calls come on top
        // of these.
        SetUp();
        startWithHearts(c.hearts);
        SaveSystem::SetHeartsTime(120);
        engine.setFocus(false);
        ASSERT_EQ(notifications.pending.size(), 1u);
        const ScheduledNotification& n = notifications.pending[0];
        EXPECT_EQ(n.fireTime, clock.now() + c.fireIn);
        EXPECT_EQ(n.channel, "default");
        EXPECT_EQ(n.title, "Hearts restored!");
        EXPECT_EQ(n.text, "Tarvello is waiting for you!");
        EXPECT_EQ(n.smallIcon, "small_icon");
        EXPECT_EQ(n.largeIcon, "large_icon");
        const auto* hearts = flushed("Hearts");
        ASSERT_NE(hearts, nullptr) << "the profile is stored on leaving";
        EXPECT_EQ(std::get<int32_t>(hearts->second), c.hearts);
        TearDown();
    }
}

TEST_F(LoadingSystemTest, LeavingWithFullHeartsStoresButSchedulesNothing) {
    startWithHearts(5);
    // Moves the time away from the seeded one, so a session time left over from the start would
    // fail the last check.
    clock.jump(42);
    engine.setFocus(false);
    EXPECT_TRUE(notifications.pending.empty());
    ASSERT_NE(flushed("Hearts"), nullptr);
    const auto* last = flushed("LastSessionTime");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(std::get<std::string>(last->second), formatDateTime(clock.now()));
}

TEST_F(LoadingSystemTest, ReturningCancelsTheReminderAndCatchesUp) {
    startWithHearts(2);
    // The start of the run has cancelled what an earlier run left.
    const int atStart = notifications.cancelCount;
    SaveSystem::SetHeartsTime(100);
    engine.setFocus(false);
    ASSERT_EQ(notifications.pending.size(), 1u);
    clock.jump(1000);
    engine.setFocus(true);
    EXPECT_TRUE(notifications.pending.empty());
    EXPECT_EQ(notifications.cancelCount, atStart + 1);
    EXPECT_EQ(Profile::Hearts, 4);
    EXPECT_EQ(find<HeartSystemModule>().Timer, 200);
    engine.setFocus(false);
    engine.setFocus(true);
    EXPECT_EQ(notifications.cancelCount, atStart + 2);
}

TEST_F(LoadingSystemTest, FocusBeforeStartUpIsIgnored) {
    store.setInt("Hearts", 1);
    engine.loadWorldNow(worldNumber(WorldIndex::RoadMap));
    // Storing here, before any load, would write the profile's initial values over the stored
    // single heart.
    engine.setFocus(false);
    engine.setFocus(true);
    EXPECT_EQ(store.flushCount(), 0);
    EXPECT_TRUE(notifications.pending.empty());
    EXPECT_EQ(notifications.cancelCount, 0);
}

} // namespace

} // namespace tv::test
