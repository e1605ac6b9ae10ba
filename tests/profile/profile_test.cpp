/*
 * Checks three separate parts of the profile: the short labels for amounts, the choice of the next
 * car to unlock, and the JSON dump. The label tests call a pure conversion and need no set-up. The
 * other two use the store fixture, because the choice reads the unlock records in the store and
 * both work on the static profile fields.
 */
#include <climits>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "profile/SaveStoreFixture.h"

namespace tv::test {
namespace {

// From 1000 up a label has one decimal, and the digits after it are cut off instead of rounded:
// 1099 gives 1.0K and 1250 gives 1.2K. Below 1000 the number is written in full.
TEST(ProfileCostToString, LabelsAmounts) {
    struct Case {
        int32_t value;
        const char* label;
    };
    const Case cases[] = {
        {0, "0"},
        {1, "1"},
        {999, "999"},
        {1000, "1.0K"},
        {1050, "1.0K"},
        {1099, "1.0K"},
        {1100, "1.1K"},
        {1250, "1.2K"},
        {1999, "1.9K"},
        {12345, "12.3K"},
        {100000, "100.0K"},
        {999999, "999.9K"},
        {1000000, "1.0M"},
        {1999999, "1.9M"},
        {25750000, "25.7M"},
        {999999999, "999.9M"},
        {1000000000, "1.0B"},
        // The digit is taken in single precision: 199999999 rounds to 2e8 and
        // 999999999 to a whole billion, whose digit 10 is held at 9.
        {1199999999, "1.2B"},
        {1999999999, "1.9B"},
        {2147483647, "2.1B"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Profile::CostToString(c.value), c.label) << c.value;
    }
}

TEST(ProfileCostToString, TruncatesAcrossTheMillions) {
    // Tries both ends of each million: 1999999 must read 1.9M and not round up to 2.0M. The
    // largest value, 999999999, still fits 32 bits.
    for (int32_t millions = 1; millions <= 999; ++millions) {
        const int32_t value = millions * 1000000;
        ASSERT_EQ(Profile::CostToString(value), std::to_string(millions) + ".0M") << value;
        ASSERT_EQ(Profile::CostToString(value + 999999), std::to_string(millions) + ".9M") << value;
    }
}

TEST(ProfileCostToString, NegativeAmountsReadLikeTheirMagnitude) {
    EXPECT_EQ(Profile::CostToString(-1), "-1");
    EXPECT_EQ(Profile::CostToString(-999), "-999");
    EXPECT_EQ(Profile::CostToString(-1250), "-1.2K");
    EXPECT_EQ(Profile::CostToString(-2500000), "-2.5M");
    // INT_MIN has no positive counterpart in 32 bits, so its magnitude, 2147483648, cannot be had
    // by negating it as an int32_t.
    EXPECT_EQ(Profile::CostToString(INT_MIN), "-2.1B");
}

using ProfileUnlockChoice = SaveStoreFixture;

TEST_F(ProfileUnlockChoice, PicksTheNextLockedCar) {
    struct Case {
        const char* name;
        std::set<int32_t> locked;
        int32_t maxCarCount;
        int32_t current;
        int32_t expected;
    };
    // The choice is the lowest locked car other than the current one: with 3, 5 and 7 locked,
    // current 3 gives 5 and current 5 gives 3. The current car is chosen again only when no other
    // is locked, and -1 means there is none to choose.
    const std::vector<Case> cases{
        {"lowest other than current", {3, 5, 7}, 9, 3, 5},
        {"lowest when current is later", {3, 5, 7}, 9, 5, 3},
        {"lowest when current is unlocked", {3, 5, 7}, 9, 1, 3},
        {"lowest when none was chosen", {3, 5, 7}, 9, -1, 3},
        {"the only locked car", {7}, 9, 3, 7},
        {"the only locked car even if current", {7}, 9, 7, 7},
        {"none locked", {}, 9, 3, -1},
        {"locked cars beyond the count do not count", {3, 12}, 9, 3, 3},
        {"no cars", {3}, 0, 3, -1},
        {"negative count", {3}, -4, 3, -1},
        {"car 0 is never locked", {}, 1, 2, -1},
    };
    for (const Case& c : cases) {
        store.deleteAll();
        // The store records unlocked cars, so a car is locked by leaving its record out. The loop
        // runs to 15 to cover car 12, which lies past the count of 9, and skips car 0, which needs
        // no record.
        for (int32_t car = 1; car < 16; ++car) {
            if (!c.locked.contains(car)) {
                SaveSystem::SetUnlockCar(car);
            }
        }
        Profile::UnlockCarIndex = c.current;
        Profile::GenerateNewUnlockCarIndex(c.maxCarCount);
        EXPECT_EQ(Profile::UnlockCarIndex, c.expected) << c.name;
    }
}

using ProfileDump = SaveStoreFixture;

TEST_F(ProfileDump, NamesEveryField) {
    Profile::Money = 1234;
    Profile::HeartsOut = true;
    Profile::OpenGarrageSceneIndex = 2;
    const nlohmann::json dump = Profile::toJson();

    const char* names[] = {"Lvl",
                           "RecordLvl",
                           "LvlRandom",
                           "IsNewLevel",
                           "Money",
                           "PremMoney",
                           "Tickets",
                           "Hearts",
                           "Place",
                           "PlayerCarIndex",
                           "PlayerColorIndex",
                           "PlayerLampIndex",
                           "HeartsOut",
                           "UnlockPercent",
                           "GlobalScoreCount",
                           "OpenGarrageSceneIndex",
                           "UnlockCarIndex",
                           "LvlReward",
                           "LvlInter"};
    // The equal size together with the name checks below shows that no field is missing and no
    // other is dumped.
    EXPECT_EQ(dump.size(), std::size(names));
    for (const char* name : names) {
        EXPECT_TRUE(dump.contains(name)) << name;
    }
    EXPECT_EQ(dump["Money"], 1234);
    EXPECT_EQ(dump["HeartsOut"], true);
    EXPECT_EQ(dump["OpenGarrageSceneIndex"], 2);
    // Place and GlobalScoreCount are not set in this test, so these are their initial values.
    EXPECT_EQ(dump["Place"], 990);
    EXPECT_EQ(dump["GlobalScoreCount"], -1);
}

} // namespace
} // namespace tv::test
