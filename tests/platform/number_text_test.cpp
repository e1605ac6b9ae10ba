/*
 * Checks that shortestText turns a float into text that reads back as the same float and carries
 * no more digits than needed. Each value is also written with std::to_chars, and the two texts are
 * compared by what they read as, not letter by letter.
 */
#include "platform/core/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace tv {
namespace {

TEST(NumberText, ReadsBackAsTheSameFloatWithToCharsDigits) {
    const float cases[] = {0.0f,
                           1.0f,
                           1.5f,
                           0.1f,
                           12.0f,
                           3.14159274f,
                           -2.75f,
                           1e-5f,
                           1e-4f,
                           1e5f,
                           123456.0f,
                           7e10f,
                           0.3f,
                           1.0f / 3.0f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::min(),
                           std::nextafter(1.0f, 2.0f),
                           -0.0f};
    for (const float value : cases) {
        const std::string text = shortestText(value);
        // std::to_chars writes no terminator, so the text ends at the returned pointer.
        char expected[32];
        const auto end = std::to_chars(expected, expected + sizeof expected, value).ptr;
        // The same shortest digits as std::to_chars, though a value like 1e-4
        // may come out fixed rather than in exponent form.
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
        // Read as doubles, texts with different digits differ even when they round to one float:
        // "0.1" and "0.100000001" both give 0.1f but are two doubles.
        EXPECT_EQ(std::strtod(text.c_str(), nullptr),
                  std::strtod(std::string(expected, end).c_str(), nullptr))
            << text << " against " << std::string(expected, end);
    }
    EXPECT_EQ(shortestText(1.5f), "1.5");
    EXPECT_EQ(shortestText(12.0f), "12");
    EXPECT_EQ(shortestText(0.1f), "0.1");
}

} // namespace
} // namespace tv
