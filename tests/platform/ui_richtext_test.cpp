/*
 * Checks how rich text markup is split into plain text and colour runs, and how single colour
 * values are read. A run gives the position in the stripped text where a colour begins; a run
 * without a colour returns to the surrounding default. Tags that are not understood are kept as
 * text rather than rejected.
 */
#include "platform/ui/RichText.h"

#include <gtest/gtest.h>

using namespace tv;

namespace {

const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kGreen{0x53 / 255.0f, 1, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 1};
const glm::vec4 kHalfWhite{1, 1, 1, 0x80 / 255.0f};
const glm::vec4 kYellow{1, 1, 0, 1};

} // namespace

TEST(RichTextTest, ParsesColourTags) {
    struct Case {
        const char* source;
        const char* text;
        // A run lasts until the next one starts. For 'abc' with a red b, red begins at 1 and the
        // default at 2. A closing tag at the very end adds no run, since no text follows it.
        std::vector<RichTextRun> runs;
    };
    const Case cases[] = {
        {"plain", "plain", {}},
        {"", "", {}},
        {"a<color=red>b</color>c", "abc", {{1, kRed}, {2, std::nullopt}}},
        {"<color=#53FF00>12s</color> or less", "12s or less", {{0, kGreen}, {3, std::nullopt}}},
        {"<color=#ffffff80>x</color>", "x", {{0, kHalfWhite}}},
        {"<color=#F00>x</color>", "x", {{0, kRed}}},
        {"<COLOR=\"blue\">x</COLOR>y", "xy", {{0, kBlue}, {1, std::nullopt}}},
        // Nested: closing returns to the enclosing colour.
        {"<color=red>a<color=blue>b</color>c</color>d",
         "abcd",
         {{0, kRed}, {1, kBlue}, {2, kRed}, {3, std::nullopt}}},
        // Unterminated: the colour runs to the end.
        {"x<color=yellow>rest", "xrest", {{1, kYellow}}},
        // Style tags are dropped, unknown ones stay as text.
        {"<b>bold</b> <size=40>big</size>", "bold big", {}},
        {"I <3 <foo>cars", "I <3 <foo>cars", {}},
        {"a < b > c", "a < b > c", {}},
        // Unreadable colours and unmatched closings stay as text.
        {"<color=#GG0000>x", "<color=#GG0000>x", {}},
        {"<color=chartreuse>x", "<color=chartreuse>x", {}},
        {"x</color>", "x</color>", {}},
        {"<color=red", "<color=red", {}},
        // Tags that colour nothing leave no runs.
        {"<color=red></color>x", "x", {}},
        {"x<color=red>", "x", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const RichText rich = parseRichText(c.source);
        EXPECT_EQ(rich.text, c.text);
        // Sizes are asserted first because the loop indexes both lists.
        ASSERT_EQ(rich.runs.size(), c.runs.size());
        for (size_t i = 0; i < c.runs.size(); ++i) {
            EXPECT_EQ(rich.runs[i].start, c.runs[i].start) << i;
            ASSERT_EQ(rich.runs[i].color.has_value(), c.runs[i].color.has_value()) << i;
            if (c.runs[i].color) {
                const glm::vec4 d = glm::abs(*rich.runs[i].color - *c.runs[i].color);
                EXPECT_LT(glm::max(glm::max(d.x, d.y), glm::max(d.z, d.w)), 1e-3f) << i;
            }
        }
    }
}

TEST(RichTextTest, ColourValues) {
    EXPECT_EQ(parseColor("#FF000080"), glm::vec4(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(parseColor("#0F0"), glm::vec4(0, 1, 0, 1));
    // In the short forms each digit is doubled, so 8 gives 0x88.
    EXPECT_EQ(parseColor("#0F08"), glm::vec4(0, 1, 0, 0x88 / 255.0f));
    EXPECT_EQ(parseColor("White"), glm::vec4(1));
    EXPECT_EQ(parseColor("'black'"), glm::vec4(0, 0, 0, 1));
    // Hex values pass with 3, 4, 6 or 8 digits, so 5 and 7 fail. Quotes must come in pairs: the
    // quoted black passes above, while a lone opening quote fails.
    for (const char* bad : {"", "#", "#12345", "#1234567", "#XYZ", "rouge", "\"red"})
        EXPECT_FALSE(parseColor(bad).has_value()) << bad;
}
