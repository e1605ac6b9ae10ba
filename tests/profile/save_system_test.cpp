/*
 * Checks what SaveSystem reads from and writes to the preference store, with the in-memory store
 * and manual clock of SaveStoreFixture attached. Initialization copies the stored keys into the
 * static Profile fields and reports the frame rate and the two switches to the callbacks; Save
 * goes the other way and flushes. The remaining getters and setters work on the store directly,
 * without Profile. Initialization acts once until SetInit(false), so a test that loads again must
 * clear that flag first. Profile and SaveSystem are shared by the whole process, which is why the
 * fixture resets them around each test.
 */
#include <functional>
#include <map>
#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ZoneGuard.h"
#include "profile/SaveStoreFixture.h"

namespace tv::test {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// The stored keys that the load copies into a profile field when present.
const std::map<std::string, int32_t*> loadedKeys{
    {"Lvl", &Profile::Lvl},
    {"RecordLvl", &Profile::RecordLvl},
    {"Money", &Profile::Money},
    {"PremMoney", &Profile::PremMoney},
    {"Tickets", &Profile::Tickets},
    {"LvlReward", &Profile::LvlReward},
    {"LvlInter", &Profile::LvlInter},
    {"PlayerCarIndex", &Profile::PlayerCarIndex},
    {"PlayerColorIndex", &Profile::PlayerColorIndex},
    {"PlayerLampIndex", &Profile::PlayerLampIndex},
    {"Hearts", &Profile::Hearts},
    {"UnlockPercent", &Profile::UnlockPercent},
    {"Place", &Profile::Place},
    {"UnlockCarIndex", &Profile::UnlockCarIndex},
    {"LvlRandom", &Profile::LvlRandom},
};

using SaveSystemLoad = SaveStoreFixture;

// An empty store must still lead to one report per callback, so that the frame rate, haptics and
// sound are set up on a first run too.
TEST_F(SaveSystemLoad, FreshInstallGivesFiveHeartsAndKeepsInitialValues) {
    SaveSystem::Initialization();

    EXPECT_EQ(Profile::Lvl, 0);
    // The load itself sets five when the key is absent, even over a changed field; Money, Place
    // and the like keep what the profile holds.
    EXPECT_EQ(Profile::Hearts, 5);
    EXPECT_EQ(Profile::Place, 990);
    EXPECT_EQ(Profile::UnlockCarIndex, 2);
    EXPECT_THAT(hapticSwitches, ElementsAre(true));
    EXPECT_THAT(soundSwitches, ElementsAre(true));
    EXPECT_THAT(frameRates, ElementsAre(60));
    EXPECT_TRUE(SaveSystem::isInit());
    EXPECT_TRUE(store.entries().empty()) << "loading must not write";
}

// Each key gets a number of its own, from 11 in steps of 5 over fifteen keys, so a value copied
// into the wrong field shows up.
TEST_F(SaveSystemLoad, CopiesEveryStoredProfileKey) {
    int32_t value = 11;
    std::map<std::string, int32_t> expected;
    for (const auto& [key, field] : loadedKeys) {
        expected[key] = value;
        store.setInt(key, value);
        // Every value stays within its key's range (the highest, 81, is a fair percent).
        value += 5;
    }
    // Lvl must stay above RecordLvl here so that the raise does not mask the copy.
    store.setInt("Lvl", 500);
    // The expectation has to follow the overwritten key, or the comparison below would look for
    // the number from the loop.
    expected["Lvl"] = 500;

    SaveSystem::Initialization();

    for (const auto& [key, field] : loadedKeys) {
        EXPECT_EQ(*field, expected[key]) << key;
    }
}

// The three keys have nonzero fallbacks (5, 990 and 2), so a load that took zero for absent would
// show one of those instead.
TEST_F(SaveSystemLoad, StoredZeroIsAValueNotAnAbsentKey) {
    store.setInt("Hearts", 0);
    store.setInt("Place", 0);
    store.setInt("UnlockCarIndex", 0);

    SaveSystem::Initialization();

    EXPECT_EQ(Profile::Hearts, 0);
    EXPECT_EQ(Profile::Place, 0);
    EXPECT_EQ(Profile::UnlockCarIndex, 0);
}

// The level becomes the larger of the two stored numbers: 3 with a record of 7 gives 7, while 9
// with 7 stays 9.
TEST_F(SaveSystemLoad, RecordLevelRaisesLevel) {
    struct Case {
        int32_t lvl, recordLvl, expected;
    };
    for (const Case& c : {Case{3, 7, 7}, Case{9, 7, 9}, Case{4, 4, 4}}) {
        // Without this the second and third case would return early and still see the level of the
        // first.
        SaveSystem::SetInit(false);
        store.setInt("Lvl", c.lvl);
        store.setInt("RecordLvl", c.recordLvl);
        SaveSystem::Initialization();
        EXPECT_EQ(Profile::Lvl, c.expected) << "Lvl " << c.lvl << ", RecordLvl " << c.recordLvl;
    }
}

// With no stored Lvl the record is compared with the level already in memory, 2, and raises it to
// 6.
TEST_F(SaveSystemLoad, RecordLevelAloneRaisesTheInMemoryLevel) {
    Profile::Lvl = 2;
    store.setInt("RecordLvl", 6);
    SaveSystem::Initialization();
    EXPECT_EQ(Profile::Lvl, 6);
}

// The second call must leave the profile alone, or it would undo changes made since the load:
// Money stays 100 although the store says 900, and Hearts stays 2.
TEST_F(SaveSystemLoad, RunsOncePerRunUntilInitIsCleared) {
    store.setInt("Money", 100);
    SaveSystem::Initialization();
    store.setInt("Money", 900);
    Profile::Hearts = 2;

    SaveSystem::Initialization();
    EXPECT_EQ(Profile::Money, 100);
    EXPECT_EQ(Profile::Hearts, 2);
    EXPECT_EQ(frameRates.size(), 1u);

    // The reset-progress command clears the flag together with the store.
    store.deleteAll();
    // Emptying the store does not cause a reload; the flag decides, and the second frame rate
    // report proves that the load ran.
    SaveSystem::SetInit(false);
    SaveSystem::Initialization();
    EXPECT_EQ(Profile::Money, 100) << "an empty store keeps what the profile holds";
    EXPECT_EQ(Profile::Hearts, 5);
    EXPECT_EQ(frameRates.size(), 2u);
}

// Just a stored int 1 or an absent key means on. The ints 0, 2 and -1 mean off, and a text or
// float is treated as absent, so even the text "0" leaves the switch on.
TEST_F(SaveSystemLoad, SwitchesOffOnlyForAStoredIntOtherThanOne) {
    struct Switch {
        const char* key;
        // Points at the fixture's list, so it sees what the callback adds after the list was
        // cleared for a case.
        const std::vector<bool>* told;
        bool (*get)();
    };
    struct Case {
        const char* name;
        std::function<void(PreferenceStore&, const std::string&)> write;
        bool on;
    };
    const std::vector<Switch> switches{{"Haptic", &hapticSwitches, &SaveSystem::GetHaptic},
                                       {"Sound", &soundSwitches, &SaveSystem::GetSound}};
    const std::vector<Case> cases{
        {"absent", [](PreferenceStore&, const std::string&) {}, true},
        {"1", [](PreferenceStore& s, const std::string& k) { s.setInt(k, 1); }, true},
        {"0", [](PreferenceStore& s, const std::string& k) { s.setInt(k, 0); }, false},
        {"2", [](PreferenceStore& s, const std::string& k) { s.setInt(k, 2); }, false},
        {"-1", [](PreferenceStore& s, const std::string& k) { s.setInt(k, -1); }, false},
        {"text \"0\"", [](PreferenceStore& s, const std::string& k) { s.setString(k, "0"); }, true},
        {"float 0", [](PreferenceStore& s, const std::string& k) { s.setFloat(k, 0.0f); }, true},
    };
    for (const Switch& sw : switches)
        for (const Case& c : cases) {
            // Both lists, the store and the flag are reset together; a leftover entry would break
            // the one-element match, and a set flag would skip the load.
            store.deleteAll();
            hapticSwitches.clear();
            soundSwitches.clear();
            SaveSystem::SetInit(false);
            c.write(store, sw.key);
            SaveSystem::Initialization();
            // The match also fixes the number of reports: a callback that ran twice with the right
            // value would fail.
            EXPECT_THAT(*sw.told, ElementsAre(c.on)) << sw.key << " " << c.name;
            EXPECT_EQ(sw.get(), c.on) << sw.key << " " << c.name;
        }
    // One switch never moves the other.
    store.deleteAll();
    hapticSwitches.clear();
    soundSwitches.clear();
    SaveSystem::SetInit(false);
    // Only Sound is stored, so Haptic must still be reported as on from its absent key.
    SaveSystem::SetSound(false);
    SaveSystem::Initialization();
    EXPECT_THAT(hapticSwitches, ElementsAre(true));
    EXPECT_THAT(soundSwitches, ElementsAre(false));
}

// A number of the wrong kind is not converted: the float 3 does not become three hearts but gives
// the absent-key five, and the float 0 leaves Place at 990.
TEST_F(SaveSystemLoad, ValuesOfAnotherKindCountAsAbsent) {
    Profile::Money = 40;
    Profile::Place = 990;
    store.setString("Lvl", "twelve");
    store.setString("Money", "");
    store.setFloat("Hearts", 3.0f);
    store.setFloat("Place", 0.0f);
    // A text record must neither be copied nor raise the level, which is why Lvl is expected to
    // stay 0 as well.
    store.setString("RecordLvl", "8");

    SaveSystem::Initialization();

    EXPECT_EQ(Profile::Lvl, 0);
    EXPECT_EQ(Profile::Money, 40);
    EXPECT_EQ(Profile::Hearts, 5);
    EXPECT_EQ(Profile::Place, 990);
    EXPECT_EQ(Profile::RecordLvl, 0);
}

using SaveSystemSave = SaveStoreFixture;

// The fields get 3 to 17, one number each, so that a swapped key is noticed.
TEST_F(SaveSystemSave, WritesEveryProfileKeyAndFlushes) {
    int32_t value = 3;
    for (const auto& [key, field] : loadedKeys) {
        *field = value++;
    }
    // These two fields have no stored key; they are changed so that the size check below would
    // catch them being written.
    Profile::IsNewLevel = true;
    Profile::GlobalScoreCount = 44;

    EXPECT_TRUE(SaveSystem::Save());

    EXPECT_EQ(store.flushCount(), 1);
    // Reads what the flush made durable and not the live entries, so a key written after the flush
    // would be missing here.
    const auto flushed = store.flushedEntries();
    ASSERT_EQ(flushed.size(), loadedKeys.size()) << "only the stored profile fields are written";
    for (const auto& [key, stored] : flushed) {
        ASSERT_TRUE(loadedKeys.contains(key)) << key;
        EXPECT_EQ(stored, PrefValue(*loadedKeys.at(key))) << key;
    }
}

// Lvl is above RecordLvl so the load does not alter it, and the 0 and -1 show that such values
// come back as stored and not as defaults.
TEST_F(SaveSystemSave, RoundTripsThroughALaterRun) {
    Profile::Lvl = 14;
    Profile::RecordLvl = 13;
    Profile::Money = 2500;
    Profile::Hearts = 0;
    Profile::UnlockCarIndex = -1;
    SaveSystem::Save();

    // A new run: the profile starts from its initial values, the store keeps its keys.
    SetUp();
    // SetUp has cleared the flag, so this call reads the store again.
    SaveSystem::Initialization();

    EXPECT_EQ(Profile::Lvl, 14);
    EXPECT_EQ(Profile::RecordLvl, 13);
    EXPECT_EQ(Profile::Money, 2500);
    EXPECT_EQ(Profile::Hearts, 0);
    EXPECT_EQ(Profile::UnlockCarIndex, -1);
}

// The result of the flush is passed on to the caller, who can tell from false that nothing became
// durable.
TEST_F(SaveSystemSave, ReportsARefusedFlush) {
    store.setFlushFails(true);
    EXPECT_FALSE(SaveSystem::Save());
    EXPECT_TRUE(store.flushedEntries().empty());
}

using SaveSystemKeys = SaveStoreFixture;

// A new score replaces the stored one only if it is higher: 3 over 2 gives 3, while 3 against 5
// leaves 5.
TEST_F(SaveSystemKeys, LevelProgressKeepsTheHigherScore) {
    struct Case {
        const char* name;
        // An empty optional means the key is not written at all, which is a different case from a
        // stored 0.
        std::optional<int32_t> stored;
        int32_t score;
        int32_t expected;
    };
    const std::vector<Case> cases{
        {"absent", std::nullopt, 3, 3},     {"equal", 3, 3, 3},
        {"lower stored", 2, 3, 3},          {"higher stored", 5, 3, 5},
        {"zero score", std::nullopt, 0, 0},
    };
    for (const Case& c : cases) {
        store.deleteAll();
        if (c.stored) {
            store.setInt("LevelProgressScore5", *c.stored);
        }
        SaveSystem::SaveLevelProgress(5, c.score);
        EXPECT_EQ(SaveSystem::GetPlayerScore(5), c.expected) << c.name;
        // The key must exist afterwards even for a zero score on a level without a record.
        EXPECT_TRUE(store.hasKey("LevelProgressScore5")) << c.name;
        EXPECT_FALSE(store.hasKey("LevelProgressScore")) << c.name;
    }
}

// A text reads as score 0, so 2 counts as higher and the key changes its kind to int.
TEST_F(SaveSystemKeys, LevelProgressOverwritesAStoredText) {
    store.setString("LevelProgressScore12", "three");
    EXPECT_EQ(SaveSystem::GetPlayerScore(12), 0);
    SaveSystem::SaveLevelProgress(12, 2);
    EXPECT_EQ(SaveSystem::GetPlayerScore(12), 2);
}

// Reading must not create keys, so the store is still empty after the first round of getters.
TEST_F(SaveSystemKeys, PerLevelAndCounterKeysFallBackToTheirDefaults) {
    EXPECT_EQ(SaveSystem::GetPlayerScore(0), 0);
    EXPECT_EQ(SaveSystem::GetPlayerTimeRecord(3), 1000.0f);
    EXPECT_EQ(SaveSystem::GetPlayerColor(3), "Null");
    EXPECT_EQ(SaveSystem::GetHeartsTime(), 0);
    EXPECT_EQ(SaveSystem::GetMoveCancelCounter(), 0);
    EXPECT_FALSE(SaveSystem::HasMoveCancelCounter());
    EXPECT_EQ(SaveSystem::GetTotalScores(), 0);
    EXPECT_TRUE(store.entries().empty());

    // Wrong kinds read like absent keys.
    store.setInt("PlayerLevelRecordValue3", 20);
    store.setFloat("PlayerLevelRecordColor3", 1.0f);
    store.setString("HeartsTime", "120");
    store.setString("MoveCancelCounter", "2");
    EXPECT_EQ(SaveSystem::GetPlayerTimeRecord(3), 1000.0f);
    EXPECT_EQ(SaveSystem::GetPlayerColor(3), "Null");
    EXPECT_EQ(SaveSystem::GetHeartsTime(), 0);
    EXPECT_EQ(SaveSystem::GetMoveCancelCounter(), 0);
    // The presence check looks at the kind too: a text under the key does not count as a counter.
    EXPECT_FALSE(SaveSystem::HasMoveCancelCounter());
}

TEST_F(SaveSystemKeys, WritersStoreUnderTheIndexedKeys) {
    SaveSystem::SavePlayerRecord(7, 31.5f);
    SaveSystem::SavePlayerRecordColor(7, "Green");
    SaveSystem::SetHeartsTime(345);
    // A stored 0 reads the same as an absent counter, so HasMoveCancelCounter is what tells the
    // two apart.
    SaveSystem::SetMoveCancelCounter(0);
    SaveSystem::SetHaptic(false);
    SaveSystem::SetSound(false);
    SaveSystem::SetTotalScores(88);

    // The entries come sorted by key, so the list has to be in alphabetical order; PrefValue also
    // compares the kind, which makes the switches ints and the record a float.
    EXPECT_THAT(store.entries(),
                ElementsAre(Pair("Haptic", PrefValue(0)), Pair("HeartsTime", PrefValue(345)),
                            Pair("MoveCancelCounter", PrefValue(0)),
                            Pair("PlayerLevelRecordColor7", PrefValue(std::string("Green"))),
                            Pair("PlayerLevelRecordValue7", PrefValue(31.5f)), Pair("Sound", PrefValue(0)),
                            Pair("TotalScores", PrefValue(88))));
    EXPECT_EQ(SaveSystem::GetPlayerTimeRecord(7), 31.5f);
    EXPECT_EQ(SaveSystem::GetPlayerColor(7), "Green");
    EXPECT_TRUE(SaveSystem::HasMoveCancelCounter());
    EXPECT_FALSE(SaveSystem::GetHaptic());
    EXPECT_FALSE(SaveSystem::GetSound());
    EXPECT_EQ(store.flushCount(), 0) << "changes become durable with the next Save";
}

// The same checks run for cars, skins and lamps through function pointers, so the three kinds
// cannot drift apart.
TEST_F(SaveSystemKeys, ItemZeroIsAlwaysUnlocked) {
    using Getter = bool (*)(int32_t);
    using Setter = void (*)(int32_t);
    struct Kind {
        const char* prefix;
        Getter get;
        Setter set;
    };
    const std::vector<Kind> kinds{{"UnlockCar", &SaveSystem::GetUnlockCar, &SaveSystem::SetUnlockCar},
                                  {"UnlockSkin", &SaveSystem::GetUnlockSkin, &SaveSystem::SetUnlockSkin},
                                  {"UnlockLamp", &SaveSystem::GetUnlockLamp, &SaveSystem::SetUnlockLamp}};
    for (const Kind& kind : kinds) {
        store.deleteAll();
        EXPECT_TRUE(kind.get(0)) << kind.prefix;
        // Item 0 does not depend on the store at all: even a text under its key leaves it
        // unlocked.
        store.setString(std::string(kind.prefix) + "0", "no");
        EXPECT_TRUE(kind.get(0)) << kind.prefix;

        EXPECT_FALSE(kind.get(4)) << kind.prefix;
        // An unlock is stored as int 1 under the prefix and the item number, and neighbours such
        // as 3 or 40 stay locked.
        kind.set(4);
        EXPECT_TRUE(kind.get(4)) << kind.prefix;
        EXPECT_EQ(store.getInt(std::string(kind.prefix) + "4", 0), 1) << kind.prefix;
        EXPECT_FALSE(kind.get(3)) << kind.prefix;
        EXPECT_FALSE(kind.get(40)) << kind.prefix << ": 40 is not 4";

        store.setString(std::string(kind.prefix) + "6", "1");
        EXPECT_FALSE(kind.get(6)) << kind.prefix << ": a text is no unlock record";
    }
    // The same number under another prefix is another item: skin 2 opens neither car 2 nor lamp 2.
    store.deleteAll();
    SaveSystem::SetUnlockSkin(2);
    EXPECT_FALSE(SaveSystem::GetUnlockCar(2));
    EXPECT_FALSE(SaveSystem::GetUnlockLamp(2));
}

// Without a usable text the getter gives the present moment, which amounts to no time away; the
// jump of an hour shows that it is worked out at each call and not remembered.
TEST_F(SaveSystemKeys, LastSessionTimeIsTheStoredTextOrNow) {
    EXPECT_EQ(SaveSystem::GetLastSessionTime(), formatDateTime(clock.now()));
    clock.jump(3600);
    EXPECT_EQ(SaveSystem::GetLastSessionTime(), formatDateTime(clock.now()));

    SaveSystem::SetLastSessionTime("1/2/2026 3:04:05 AM");
    EXPECT_EQ(SaveSystem::GetLastSessionTime(), "1/2/2026 3:04:05 AM");

    // An int replaces the text under the key and is treated as absent, so the getter falls back to
    // the clock again.
    store.setInt("LastSessionTime", 5);
    EXPECT_EQ(SaveSystem::GetLastSessionTime(), formatDateTime(clock.now()));
}

// Uses no fixture and detaches by itself, so it holds in whatever order the tests run. Writes
// vanish without an error, reads give their defaults, and Save reports false.
TEST(SaveSystemDetached, ReadsDefaultsAndDropsWritesWithoutAStore) {
    SaveSystem::Attach(nullptr, nullptr);
    SaveSystem::SetUnlockCar(3);
    SaveSystem::SaveLevelProgress(1, 3);
    EXPECT_FALSE(SaveSystem::GetUnlockCar(3));
    EXPECT_TRUE(SaveSystem::GetUnlockCar(0));
    EXPECT_EQ(SaveSystem::GetPlayerScore(1), 0);
    EXPECT_TRUE(SaveSystem::GetHaptic());
    EXPECT_TRUE(SaveSystem::GetSound());
    EXPECT_FALSE(SaveSystem::Save());
    EXPECT_EQ(SaveSystem::GetLastSessionTime(), "");
}

} // namespace
} // namespace tv::test

namespace tv::test {

namespace {

using Zone = ZoneGuard;

using LastSessionMoment = SaveStoreFixture;

// Kiritimati is 14 hours ahead of UTC, so 2:05:09 PM there is 50400 s earlier than the same text
// in UTC. That is 84 heart periods of 600 s, enough to fill the hearts without any real time away.
TEST_F(LastSessionMoment, NoTimeZoneChangeStretchesTheTimeAway) {
    // Written in one zone, read in another: the text alone would put the
    // session 14 hours back and refill the hearts.
    const int64_t written = clock.now();
    {
        // The text is formatted while UTC is in force; the block ends the guard before the reading
        // zone is set.
        Zone utc("UTC");
        SaveSystem::SetLastSessionTime(formatDateTime(written));
    }
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<std::optional<int64_t>()> expected;
    };
    // The cases share one store with no reset between them, so each change stays in place for the
    // next and their order matters.
    const Case cases[] = {
        {"the zone-free copy is read", [] {}, [written] { return std::optional<int64_t>(written); }},
        {"an older save without it reads the text",
         [this] { store.setString("LastSessionEpoch", "not a number"); },
         [] { return parseDateTime("12/23/2026 2:05:09 PM"); }},
        {"a text changed on its own wins",
         [this] { store.setString("LastSessionTime", "12/20/2026 2:05:09 PM"); },
         [] { return parseDateTime("12/20/2026 2:05:09 PM"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // Set before both the getter and the expected value run, so a text is parsed in the same
        // zone on both sides.
        Zone kiritimati("Pacific/Kiritimati");
        EXPECT_EQ(SaveSystem::GetLastSessionMoment(), c.expected());
    }
    EXPECT_EQ(store.getString("LastSessionTime", ""), "12/20/2026 2:05:09 PM") << "the text keeps its format";
}

} // namespace

} // namespace tv::test
