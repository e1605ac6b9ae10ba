// libnotify is loaded the first time a due notification is to be shown on the
// desktop, and a desktop where it cannot show one (no bus, a bus that does not
// answer) costs the game nothing but the pop-up.

#include "EnvGuard.h"
#include "ScratchDir.h"

#include "platform/core/SharedLibrary.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/ManualClock.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using test::EnvGuard;
using test::ScratchDir;

constexpr const char* kNotify = "libnotify.so.4";
constexpr int64_t kNow = 1700000000;

ScheduledNotification dueIn(int64_t seconds) {
    ScheduledNotification n;
    n.channel = "default";
    n.title = "Hearts restored!";
    n.text = "Tarvello is waiting for you!";
    n.fireTime = kNow + seconds;
    return n;
}

struct NotificationsLibrary : ::testing::Test {
    ScratchDir dir;
    ManualClock clock{kNow};

    void SetUp() override {
        if (SharedLibrary::ifLoaded(kNotify))
            GTEST_SKIP() << kNotify << " was loaded by an earlier test in this process";
    }
};

// Headless runs and desktops without a session bus never load it; what falls
// due leaves the schedule only where it would have been shown.
TEST_F(NotificationsLibrary, IsNotLoadedWhereNothingCanBeShown) {
    struct Case {
        const char* name;
        bool showOnDesktop;
        const char* bus;
        size_t leftScheduled;
    };
    const Case cases[] = {
        {"headless", false, "unix:path=/nonexistent/tarvello-bus", 1},
        {"no session bus", true, nullptr, 0},
        {"empty session bus", true, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnvGuard bus("DBUS_SESSION_BUS_ADDRESS", c.bus);
        DesktopNotifications notifications(dir.path(), clock, c.showOnDesktop);
        notifications.cancelAll();
        notifications.schedule(dueIn(0));
        notifications.deliverDue();
        EXPECT_EQ(notifications.scheduled().size(), c.leftScheduled);
        EXPECT_FALSE(SharedLibrary::ifLoaded(kNotify));
    }
}

TEST_F(NotificationsLibrary, IsLoadedForTheFirstDueNotificationAndABusThatDoesNotAnswerIsSurvived) {
    if (!SharedLibrary::open({kNotify}))
        GTEST_SKIP() << kNotify << " is not installed here";
    EnvGuard bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tarvello-bus");
    DesktopNotifications notifications(dir.path(), clock, true);
    notifications.schedule(dueIn(60));
    notifications.deliverDue();
    EXPECT_FALSE(SharedLibrary::ifLoaded(kNotify)) << "nothing was due yet";

    clock.advance(60.0);
    notifications.schedule(dueIn(120));
    notifications.deliverDue();
    EXPECT_TRUE(SharedLibrary::ifLoaded(kNotify));
    ASSERT_EQ(notifications.scheduled().size(), 1u) << "the one shown (or not) leaves, the later one stays";
    EXPECT_EQ(notifications.scheduled()[0].fireTime, kNow + 120);

    // The service failed once: later ones leave the schedule without another try.
    clock.advance(60.0);
    notifications.deliverDue();
    EXPECT_TRUE(notifications.scheduled().empty());
    EXPECT_FALSE(notifications.writeFailed());
}

} // namespace
} // namespace tv
