// One heart reminder at most: a start cancels what an earlier run left, and a
// world that loads while the game is away still cancels the reminder on return.

#include "worlds/SpineWorldFixture.h"

#include "platform/services/LocalClock.h"

namespace tv::test {

namespace {

using ReminderTest = SpineWorldFixture;

TEST_F(ReminderTest, AStartCancelsTheRemindersOfTheLastRun) {
    notifications.pending.push_back(
        {"default", "Hearts restored!", "Tarvello is waiting for you!", "", "", 1});
    start(worldNumber(WorldIndex::MainMenu));
    EXPECT_TRUE(notifications.pending.empty());
    EXPECT_EQ(notifications.cancelCount, 1);
    // Later worlds of the run leave the schedule alone.
    engine.loadWorld(worldNumber(WorldIndex::RoadMap));
    engine.runFrame(1.0 / 60.0);
    engine.runFrame(1.0 / 60.0);
    EXPECT_EQ(notifications.cancelCount, 1);
}

TEST_F(ReminderTest, AWorldLoadedWhileAwayCancelsTheReminderOnTheReturn) {
    store.setInt("Hearts", 2);
    store.setString("LastSessionTime", formatDateTime(clock.now()));
    start(worldNumber(WorldIndex::MainMenu));
    // The player leaves while a fade to the road map runs; it loads while away.
    engine.loadWorld(worldNumber(WorldIndex::RoadMap));
    engine.setFocus(false);
    ASSERT_EQ(notifications.pending.size(), 1u);
    engine.runFrame(1.0 / 60.0);
    engine.runFrame(1.0 / 60.0);
    ASSERT_EQ(engine.activeWorldIndex(), worldNumber(WorldIndex::RoadMap));
    engine.setFocus(true);
    EXPECT_TRUE(notifications.pending.empty()) << "the return cancels it";
    engine.setFocus(false);
    EXPECT_EQ(notifications.pending.size(), 1u) << "leaving again schedules one, not a second";
}

} // namespace

} // namespace tv::test
