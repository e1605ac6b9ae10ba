/*
 * Checks the seeded number generator from outside, by drawing from it and comparing or counting
 * results. Repeatability is tested by replaying a fixed mix of draws, float and int ranges by
 * bounds and bucket counts. Fixed seeds make each run see the same numbers, so the statistical
 * tolerances cannot fail at random.
 */
#include "platform/services/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <vector>

namespace tv {
namespace {

// A mix of every kind of draw, so any divergence in any path shows.
std::vector<double> draws(Random& r, int count) {
    std::vector<double> out;
    for (int i = 0; i < count; ++i) {
        // The order of these four calls is part of the sequence. Float and int results widen to
        // double without loss, so vectors compare exactly.
        out.push_back(r.next());
        out.push_back(r.range(-3.5f, 12.0f));
        out.push_back(r.range(0, 7));
        out.push_back(r.range(INT_MIN, INT_MAX));
    }
    return out;
}

TEST(Random, SameSeedSameSequence) {
    Random a(1234);
    Random b(1234);
    const std::vector<double> first = draws(a, 500);
    EXPECT_EQ(first, draws(b, 500));

    a.seed(1234);
    EXPECT_EQ(draws(a, 500), first) << "seed() restarts the sequence";

    Random c(1235);
    EXPECT_NE(draws(c, 500), first);

    Random d;
    Random e(Random::kDefaultSeed);
    EXPECT_EQ(draws(d, 50), draws(e, 50));
}

TEST(Random, FloatRangeStaysInsideBothEndsIncluded) {
    Random r(7);
    struct Range {
        float a, b;
    };
    // Float ends may come in either order, and equal ends must give that very value.
    for (const Range range : {Range{-2.5f, 7.25f}, Range{7.25f, -2.5f}, Range{0.0f, 1.0f},
                              Range{-1e30f, 1e30f}, Range{3.0f, 3.0f}}) {
        const float lo = std::fmin(range.a, range.b);
        const float hi = std::fmax(range.a, range.b);
        for (int i = 0; i < 20000; ++i) {
            const float v = r.range(range.a, range.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    }

    // Between two neighbouring floats both ends come up.
    const float a = 1.0f;
    const float b = std::nextafter(a, 2.0f);
    bool sawA = false;
    bool sawB = false;
    for (int i = 0; i < 1000; ++i) {
        const float v = r.range(a, b);
        sawA = sawA || v == a;
        sawB = sawB || v == b;
    }
    EXPECT_TRUE(sawA && sawB);
}

TEST(Random, FloatRangeSpreadsEvenly) {
    Random r(99);
    std::array<int, 10> buckets{};
    constexpr int kDraws = 100000;
    for (int i = 0; i < kDraws; ++i) {
        const float v = r.range(0.0f, 10.0f);
        // The top end 10.0f can be drawn and would index bucket 10, so it is folded into bucket 9.
        ++buckets[std::min(9, static_cast<int>(v))];
    }
    for (int count : buckets) {
        EXPECT_NEAR(count, kDraws / 10, kDraws / 100);
    }
}

TEST(Random, IntRangeExcludesTheTop) {
    Random r(5);
    std::array<int, 7> seen{};
    for (int i = 0; i < 70000; ++i) {
        const int v = r.range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        ++seen[v + 3];
    }
    for (int count : seen) {
        EXPECT_NEAR(count, 10000, 600);
    }
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(r.range(0, 1), 0);
        // The width here is 2^32 - 1, which overflows int if computed as a signed difference.
        ASSERT_LT(r.range(INT_MIN, INT_MAX), INT_MAX);
        ASSERT_GE(r.range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
    }
}

TEST(Random, IntRangeWithoutRoomGivesTheLowEnd) {
    Random r(5);
    struct Case {
        int a, b;
    };
    // Unlike the float overload, reversed int ends are not swapped: range(5, 2) gives 5.
    for (const Case c : {Case{3, 3}, Case{5, 2}, Case{0, INT_MIN}, Case{INT_MAX, INT_MAX}, Case{-1, -1}}) {
        EXPECT_EQ(r.range(c.a, c.b), c.a) << c.a << ", " << c.b;
    }
    // Those calls draw nothing, so the sequence is where a fresh one starts.
    Random fresh(5);
    EXPECT_EQ(r.next(), fresh.next());
}

} // namespace
} // namespace tv
