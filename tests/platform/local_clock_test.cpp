/*
 * Checks the conversion between epoch seconds and US-style local date text, then the clocks that
 * supply such seconds. The text tests fix the time zone first, because the same text names
 * different instants in different zones. Formatting and parsing are checked against known pairs
 * and against each other, and parsing also against a long list of near misses. The manual clock is
 * moved by hand, while the system clock is held against the C library's time.
 */
#include "ZoneGuard.h"

#include "platform/services/LocalClock.h"
#include "platform/services/ManualClock.h"
#include "platform/services/SystemClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>

namespace tv {
namespace {

using test::ZoneGuard;

// Used both ways: the text is the expected output for the epoch and the input that must parse back
// to it.
struct KnownInstant {
    const char* text;
    int64_t epoch;
};

// Instants worked out independently of the code (UTC calendar arithmetic).
TEST(DateTimeText, MatchesKnownInstantsInUtc) {
    ZoneGuard zone("UTC");
    // Picked for their edges: midnight and noon both written as 12 and 43200 seconds apart, a leap
    // day, both sides of the epoch, and the last second of a four-digit year.
    const KnownInstant known[] = {
        {"12/23/2026 2:05:09 PM", 1798034709},
        {"1/5/2027 12:00:00 AM", 1799107200},
        {"1/5/2027 12:00:00 PM", 1799150400},
        {"2/29/2028 11:59:59 PM", 1835481599},
        {"1/1/1970 12:00:00 AM", 0},
        {"12/31/1969 11:59:59 PM", -1},
        {"12/31/9999 11:59:59 PM", 253402300799},
    };
    for (const KnownInstant& k : known) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(formatDateTime(k.epoch), k.text);
        EXPECT_EQ(parseDateTime(k.text), k.epoch);
    }
}

TEST(DateTimeText, UsesTheLocalZone) {
    {
        // In this notation the offset counts hours west of UTC, so 5 means UTC-5 and the -9
        // further down means UTC+9. Daylight time runs from the second Sunday in March to the
        // first Sunday in November.
        ZoneGuard zone("EST5EDT,M3.2.0,M11.1.0");
        // Noon at UTC-4 is 16:00 UTC; the January noon on the next line is 17:00 UTC.
        EXPECT_EQ(parseDateTime("7/4/2026 12:00:00 PM"), 1783180800);  // daylight time, UTC-4
        EXPECT_EQ(parseDateTime("1/15/2026 12:00:00 PM"), 1768496400); // standard time, UTC-5
        EXPECT_EQ(formatDateTime(0), "12/31/1969 7:00:00 PM");
        // A time skipped by the spring change still names an instant.
        EXPECT_TRUE(parseDateTime("3/8/2026 2:30:00 AM").has_value());
    }
    {
        ZoneGuard zone("JST-9");
        EXPECT_EQ(formatDateTime(0), "1/1/1970 9:00:00 AM");
        EXPECT_EQ(parseDateTime("1/1/1970 9:00:00 AM"), 0);
    }
}

TEST(DateTimeText, EveryHourOfADayRoundTrips) {
    for (const char* tz : {"UTC", "EST5EDT,M3.2.0,M11.1.0"}) {
        ZoneGuard zone(tz);
        const int64_t start = 1798034709;
        // A step one second short of an hour shifts the minutes and seconds each time, giving 49
        // different times over two days. The December days avoid the autumn change, where an hour
        // occurs twice and its text would not name one instant.
        for (int64_t t = start; t < start + 2 * 86400; t += 3599) {
            const std::string text = formatDateTime(t);
            EXPECT_EQ(parseDateTime(text), t) << tz << " " << text;
        }
    }
}

TEST(DateTimeText, AcceptsLeadingZerosWhereEnUsDoes) {
    ZoneGuard zone("UTC");
    const auto canonical = parseDateTime("1/5/2027 1:02:03 AM");
    ASSERT_TRUE(canonical.has_value());
    for (const char* text :
         {"01/5/2027 1:02:03 AM", "1/05/2027 1:02:03 AM", "1/5/2027 01:02:03 AM", "01/05/2027 01:02:03 AM"}) {
        EXPECT_EQ(parseDateTime(text), canonical) << text;
    }
}

TEST(DateTimeText, RejectsAnythingElse) {
    ZoneGuard zone("UTC");
    // Covers values out of range, days the month lacks (2100 is no leap year), missing or extra
    // digits, wrong separators and anything before or after the text. The entry with an explicit
    // length of 20 keeps its trailing NUL, which would otherwise be lost.
    const std::string rejects[] = {
        "",
        "13/1/2026 1:00:00 AM",
        "0/1/2026 1:00:00 AM",
        "1/0/2026 1:00:00 AM",
        "1/32/2026 1:00:00 AM",
        "4/31/2026 1:00:00 AM",
        "2/30/2028 1:00:00 AM",
        "2/29/2027 1:00:00 AM",
        "2/29/2100 1:00:00 AM",
        "1/1/2026 0:00:00 AM",
        "1/1/2026 13:00:00 PM",
        "1/1/2026 1:60:00 AM",
        "1/1/2026 1:00:60 AM",
        "1/1/2026 1:00:00",
        "1/1/2026 1:00:00 ",
        "1/1/2026 1:00:00 A",
        "1/1/2026 1:00:00 am",
        "1/1/2026 1:00:00 XM",
        "1/1/2026 1:00:00 PM extra",
        "1/1/2026 1:00:00 PMx",
        "1/1/2026 1:00:00 PM\n",
        std::string("1/1/2026 1:00:00 PM\0", 20),
        "1/1/26 1:00:00 AM",
        "1/1/02026 1:00:00 AM",
        "1/1/0000 1:00:00 AM",
        "1/1/2026 1:00 AM",
        "1/1/2026 1:0:00 AM",
        "1/1/2026 1:00:0 AM",
        "001/1/2026 1:00:00 AM",
        "1/1/2026 001:00:00 AM",
        "1/1/2026  1:00:00 AM",
        " 1/1/2026 1:00:00 AM",
        "1-1-2026 1:00:00 AM",
        "+1/1/2026 1:00:00 AM",
        "1/1/2026T1:00:00 AM",
        "1/1/2026 1:00:00 PM 1/1/2026",
        "12/23/2026",
    };
    for (const std::string& text : rejects) {
        EXPECT_FALSE(parseDateTime(text).has_value()) << '"' << text << '"';
    }
}

TEST(ManualClock, AdvancesByGameTimeKeepingFractions) {
    ManualClock clock(1000);
    EXPECT_EQ(clock.now(), 1000);
    for (int i = 0; i < 59; ++i) {
        clock.advance(1.0 / 60.0);
    }
    EXPECT_EQ(clock.now(), 1000) << "59 frames are less than a second";
    clock.advance(1.0 / 60.0);
    // Sixty additions of a rounded 1/60 may end just below a full second; this nudge carries the
    // clock past it.
    clock.advance(1e-9);
    EXPECT_EQ(clock.now(), 1001);

    // A day of frames at 60 per second lands on the day, with no drift.
    ManualClock day(0);
    // Over five million additions, so even a tiny error in each would add up to more than the
    // tolerance.
    for (int i = 0; i < 86400 * 60; ++i) {
        day.advance(1.0 / 60.0);
    }
    EXPECT_NEAR(day.nowExact(), 86400.0, 1e-6);

    clock.advance(2.75);
    EXPECT_EQ(clock.now(), 1003);
    EXPECT_NEAR(clock.nowExact(), 1003.75, 1e-6);
}

TEST(ManualClock, IgnoresTimeThatCannotPass) {
    ManualClock clock(50);
    // Negative, zero, not a number, infinite and too large for whole seconds: each must leave the
    // clock exactly as it was.
    for (double bad : {-1.0, 0.0, std::nan(""), std::numeric_limits<double>::infinity(), 1e300}) {
        clock.advance(bad);
    }
    EXPECT_EQ(clock.nowExact(), 50.0);
}

TEST(ManualClock, JumpsBothWaysAndKeepsTheFraction) {
    ManualClock clock(100);
    clock.advance(0.5);
    clock.jump(3600);
    EXPECT_EQ(clock.now(), 3700);
    clock.jump(-7200);
    // The clock stands at -3499.5 here. Whole seconds round down, not towards zero, so before the
    // epoch too the fraction counts forward from now().
    EXPECT_EQ(clock.now(), -3500);
    EXPECT_DOUBLE_EQ(clock.nowExact(), -3499.5);
}

TEST(SystemClock, FollowsTheWallClock) {
    // Reading the C library's time before and after brackets the clock's value, so a second that
    // ticks over in between does no harm.
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    const int64_t now = SystemClock().now();
    EXPECT_GE(now, before);
    EXPECT_LE(now, static_cast<int64_t>(std::time(nullptr)));
}

} // namespace
} // namespace tv
