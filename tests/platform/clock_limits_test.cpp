// The clock keeps to the span whose texts have four-digit years: a start,
// a jump or a run of game time beyond it stops at its end instead of wrapping,
// and every instant's text parses back.

#include "ZoneGuard.h"

#include "platform/services/LocalClock.h"
#include "platform/services/ManualClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace tv {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

TEST(ClockSpan, StartsJumpsAndAdvancesStopAtTheEnds) {
    struct Case {
        const char* what;
        int64_t start;
        int64_t jump;
        double advance;
        int64_t expected;
    };
    const Case cases[] = {
        {"start at the 64-bit limit", kMax, 0, 0.0, kLatestClock},
        {"start at the lowest 64-bit value", kMin, 0, 0.0, kEarliestClock},
        {"jump past the end", kLatestClock - 10, kMax, 0.0, kLatestClock},
        {"jump before the start", 1798034709, kMin, 0.0, kEarliestClock},
        {"a frame at the end", kLatestClock, 0, 1.0 / 60.0 + 1.0, kLatestClock},
        {"a long frame at the end", kLatestClock - 1, 0, 1e14, kLatestClock},
        {"inside the span", 1798034709, -86400, 2.0, 1798034709 - 86400 + 2},
    };
    for (const Case& c : cases) {
        ManualClock clock(c.start);
        clock.jump(c.jump);
        clock.advance(c.advance);
        EXPECT_EQ(clock.now(), c.expected) << c.what;
    }
}

TEST(ClockSpan, EveryInstantHasATextThatParsesBack) {
    for (const char* zone : {"UTC", "JST-9", "EST5EDT,M3.2.0,M11.1.0"}) {
        test::ZoneGuard guard(zone);
        for (const int64_t instant : {kEarliestClock, kLatestClock, int64_t{0}, int64_t{1798034709}}) {
            const std::string text = formatDateTime(instant);
            ASSERT_FALSE(text.empty()) << zone << " " << instant;
            EXPECT_EQ(parseDateTime(text), instant) << zone << " " << text;
        }
        // Beyond the four-digit years the text is the span's first or last second.
        for (const int64_t far : {kMax, kLatestClock + int64_t{40 * 366 * 86400}}) {
            const std::string text = formatDateTime(far);
            EXPECT_EQ(text, "12/31/9999 11:59:59 PM") << zone << " " << far;
            EXPECT_TRUE(parseDateTime(text).has_value()) << text;
        }
        for (const int64_t far :
             {kMin, kEarliestClock - int64_t{40 * 366 * 86400}, int64_t{-19999999999999}}) {
            const std::string text = formatDateTime(far);
            EXPECT_EQ(text, "1/1/0001 12:00:00 AM") << zone << " " << far;
            EXPECT_TRUE(parseDateTime(text).has_value()) << text;
        }
    }
}

} // namespace
} // namespace tv
