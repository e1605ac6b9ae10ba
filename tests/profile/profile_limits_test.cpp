// Stored values that no play could have written (a hand-edited file, a broken
// writer) are brought into the ranges the game holds when the profile loads,
// so the counters' later sums cannot wrap.

#include <algorithm>
#include <climits>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "common/Limits.h"
#include "profile/SaveStoreFixture.h"

namespace tv::test {
namespace {

using ProfileLimits = SaveStoreFixture;

// Each case loads one stored key as a run of its own. Counts outside their range move to its
// nearest end, while a bad index is dropped and the field keeps its initial value.
TEST_F(ProfileLimits, StoredCountsAreHeldToTheirRangesAndBadIndexesCountAsAbsent) {
    struct Case {
        const char* key;
        int32_t stored;
        int32_t* field;
        int32_t expected;
    };
    // The Money case -2147483596 is what 2147483600 + 100 becomes when it wraps in 32 bits, and it
    // loads as 0. For UnlockCarIndex, -1 is a legal value and stays, while -7 counts as absent and
    // leaves the initial 2.
    const Case cases[] = {
        {"Hearts", -1, &Profile::Hearts, 0},
        {"Hearts", INT_MIN, &Profile::Hearts, 0},
        // Above a full set is what a purchase leaves; it stays.
        {"Hearts", 6, &Profile::Hearts, 6},
        {"Hearts", INT_MAX, &Profile::Hearts, limits::kMaxHearts},
        {"Lvl", INT_MAX, &Profile::Lvl, limits::kMaxLevel},
        {"Lvl", -3, &Profile::Lvl, 0},
        {"RecordLvl", INT_MAX, &Profile::RecordLvl, limits::kMaxLevel},
        {"Money", -2147483596, &Profile::Money, 0},
        {"Money", INT_MAX, &Profile::Money, INT_MAX},
        {"PremMoney", INT_MIN, &Profile::PremMoney, 0},
        {"Tickets", -1, &Profile::Tickets, 0},
        {"LvlInter", INT_MAX, &Profile::LvlInter, limits::kMaxCounter},
        {"LvlReward", INT_MIN, &Profile::LvlReward, 0},
        {"Place", INT_MIN, &Profile::Place, limits::kMinPlace},
        {"Place", INT_MAX, &Profile::Place, limits::kMaxPlace},
        {"Place", -40, &Profile::Place, -40},
        {"UnlockPercent", 250, &Profile::UnlockPercent, 100},
        {"UnlockPercent", -1, &Profile::UnlockPercent, 0},
        // An index the game has no item for leaves the profile's own value.
        {"PlayerCarIndex", 500, &Profile::PlayerCarIndex, 0},
        {"PlayerColorIndex", -1, &Profile::PlayerColorIndex, 0},
        {"PlayerLampIndex", INT_MAX, &Profile::PlayerLampIndex, 0},
        {"UnlockCarIndex", -7, &Profile::UnlockCarIndex, 2},
        {"UnlockCarIndex", -1, &Profile::UnlockCarIndex, -1},
        {"LvlRandom", -1, &Profile::LvlRandom, 0},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.key) + " = " + std::to_string(c.stored);
        // The profile is static and an ignored key leaves its field alone, so a value from the
        // case before would show through without this reset.
        Profile::ResetToDefaults();
        store.deleteAll();
        // The load does nothing while the flag is set, so without this only the first case would
        // be tested.
        SaveSystem::SetInit(false);
        store.setInt(c.key, c.stored);
        ::testing::internal::CaptureStderr();
        SaveSystem::Initialization();
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(*c.field, c.expected) << name;
        // Anything the load changed is said in one line naming the key.
        if (*c.field != c.stored) {
            // The space after the key keeps a line about LvlInter from passing for one about Lvl.
            EXPECT_NE(log.find(std::string("stored ") + c.key + " "), std::string::npos)
                << name << ": " << log;
            // The RecordLvl case raises Lvl as well, and still just one line may appear.
            EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << name << ": " << log;
        } else {
            EXPECT_EQ(log, "") << name;
        }
    }
}

// The record has to be brought into range before it raises the level; in the other order Lvl would
// take INT_MAX and the + 1 below would overflow.
TEST_F(ProfileLimits, AStoredRecordPastTheLastLevelRaisesTheLevelOnlyToIt) {
    store.setInt("Lvl", 4);
    store.setInt("RecordLvl", INT_MAX);
    ::testing::internal::CaptureStderr();
    SaveSystem::Initialization();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Profile::RecordLvl, limits::kMaxLevel);
    EXPECT_EQ(Profile::Lvl, limits::kMaxLevel);
    // Shown to the player as the next number, without wrapping.
    EXPECT_EQ(Profile::Lvl + 1, limits::kMaxLevel + 1);
}

// These getters read the store at call time, so the range is applied on each read and no load is
// needed first. A new setInt is enough to move on to the next case.
TEST_F(ProfileLimits, CountersReadWhenNeededAreHeldToo) {
    struct Case {
        const char* key;
        int32_t stored;
        std::function<int32_t()> read;
        int32_t expected;
    };
    const Case cases[] = {
        {"HeartsTime", -5, SaveSystem::GetHeartsTime, 0},
        {"HeartsTime", INT_MAX, SaveSystem::GetHeartsTime, limits::kMaxSeconds},
        {"HeartsTime", 420, SaveSystem::GetHeartsTime, 420},
        {"MoveCancelCounter", INT_MAX, SaveSystem::GetMoveCancelCounter, limits::kMaxCounter},
        {"MoveCancelCounter", -9, SaveSystem::GetMoveCancelCounter, 0},
        {"MoveCancelCounter", 4, SaveSystem::GetMoveCancelCounter, 4},
    };
    for (const Case& c : cases) {
        store.setInt(c.key, c.stored);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(c.read(), c.expected) << c.key << " = " << c.stored;
        ::testing::internal::GetCapturedStderr();
    }
}

TEST(LimitsArithmetic, SumsSaturateInsteadOfWrapping) {
    struct Case {
        int32_t value;
        // Wider than the value, so an amount can itself lie outside the 32-bit range. INT_MAX +
        // INT64_MAX does not fit 64 bits either, so adding in 64 bits and clamping afterwards
        // would not be enough.
        int64_t amount;
        int32_t low, high, expected;
    };
    // The result is the exact sum held between low and high: 5 - 10 = -5 gives 0, and -40 - 16 =
    // -56 is inside the range and stays.
    const Case cases[] = {
        {2147483600, 100, 0, INT_MAX, INT_MAX},
        {5, -10, 0, INT_MAX, 0},
        {INT_MIN, -1, INT_MIN, INT_MAX, INT_MIN},
        {INT_MAX, INT64_MAX, 0, INT_MAX, INT_MAX},
        {0, INT64_MIN, -7, 7, -7},
        {98, 3, 0, limits::kMaxHearts, limits::kMaxHearts},
        {-40, -16, limits::kMinPlace, limits::kMaxPlace, -56},
    };
    for (const Case& c : cases)
        EXPECT_EQ(limits::addClamped(c.value, c.amount, c.low, c.high), c.expected)
            << c.value << " + " << c.amount;
    // Money runs from 0 to INT_MAX: the first sum would be 2147483700 and stops at the top, the
    // second would be -20 and stops at 0.
    EXPECT_EQ(limits::addMoney(2147483600, 100), INT_MAX);
    EXPECT_EQ(limits::addMoney(30, -50), 0);
}

} // namespace
} // namespace tv::test
