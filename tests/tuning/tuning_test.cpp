/*
 * Checks how the game's tuning values are parsed, chosen and refused. Values come from a JSON
 * record with a compiled-in fallback, or from remote variables once that service is ready;
 * MainConfig::LoadingDefault picks between them and writes a line to a log for what it refuses.
 * The fixture keeps one config across fills, so a test can load the record first, then turn the
 * remote on and see which values are replaced and which are kept. A refused remote integer takes
 * its built-in remote default, while a refused list keeps the value loaded before it, if there is
 * one.
 */
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <variant>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/ScratchDir.h"
#include "platform/services/RemoteVariables.h"
#include "tuning/DVR.h"
#include "tuning/IntList.h"
#include "tuning/MainConfig.h"
#include "tuning/MetaData.h"

namespace tv::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Remote variables held in a map; get-or-create like the real service.
class FakeRemote final : public RemoteVariables {
public:
    using Value = std::variant<int32_t, bool, std::string>;

    // Starts false, so a test that does not touch it exercises the record path.
    bool ready = false;
    // Holds both the answers a test prepares and a trace of the keys asked for, since a lookup of
    // an absent key adds it. Tests read it after a fill to see what was requested.
    std::map<std::string, Value> values;

    bool isReady() const override { return ready; }
    int32_t getInt(const std::string& key, int32_t fallback) override { return get(key, fallback); }
    // The map has no float alternative, so the fallback is cut to a whole number before it is
    // stored: 0.5 would come back as 0.
    float getFloat(const std::string& key, float fallback) override {
        return static_cast<float>(get(key, static_cast<int32_t>(fallback)));
    }
    bool getBool(const std::string& key, bool fallback) override { return get(key, fallback); }
    std::string getString(const std::string& key, const std::string& fallback) override {
        return get(key, fallback);
    }

private:
    // try_emplace leaves an existing value alone and stores the fallback otherwise. A value held
    // under another type, such as an integer asked for as a bool, gives the fallback and stays in
    // the map unchanged.
    template <typename T> T get(const std::string& key, T fallback) {
        const Value& value = values.try_emplace(key, fallback).first->second;
        const T* typed = std::get_if<T>(&value);
        return typed != nullptr ? *typed : fallback;
    }
};

// One bad part refuses the whole text. Blanks and tabs may surround a number but not split it, one
// sign is allowed, and a value must fit 32 bits: 2147483647 passes and 2147483648 does not.
TEST(IntList, ParsesCommaSeparatedDecimalIntegers) {
    struct Case {
        const char* text;
        // No value means refused, which keeps a refusal distinct from a parsed list.
        std::optional<std::vector<int32_t>> expected;
    };
    const Case cases[] = {
        {"1,2,3", std::vector<int32_t>{1, 2, 3}},
        {" 1, 2", std::vector<int32_t>{1, 2}},
        {"0 ,\t750 , 1200 ", std::vector<int32_t>{0, 750, 1200}},
        {"-5", std::vector<int32_t>{-5}},
        {"+7", std::vector<int32_t>{7}},
        {"2147483647,-2147483648", std::vector<int32_t>{INT32_MAX, INT32_MIN}},
        {"1,,2", std::nullopt},
        {"1,2,", std::nullopt},
        {",1", std::nullopt},
        {"1,a", std::nullopt},
        {"1 2", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"+-1", std::nullopt},
        {"99999999999", std::nullopt},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
    };
    for (const Case& c : cases) {
        // The quotes around the text make blanks at its ends visible in a failure message.
        EXPECT_EQ(ParseIntList(c.text), c.expected) << '"' << c.text << '"';
    }
}

// Parts count from 1, so in "4, 5,,6" the gap between the two commas is part 3. The reason also
// separates an empty part from a number that is too large.
TEST(IntList, SaysWhichPartIsWrong) {
    std::string why;
    EXPECT_FALSE(ParseIntList("4, 5,,6", &why));
    EXPECT_THAT(why, HasSubstr("part 3"));
    EXPECT_THAT(why, HasSubstr("empty"));
    EXPECT_FALSE(ParseIntList("4,99999999999", &why));
    EXPECT_THAT(why, HasSubstr("32 bits"));
}

// Joining writes no blanks and keeps order and signs, so parsing the result must give the same
// values, including the largest 32-bit one.
TEST(IntList, JoinedTextParsesBack) {
    const std::vector<int32_t> values{0, -3, 2147483647, 12};
    EXPECT_EQ(JoinIntList(values), "0,-3,2147483647,12");
    EXPECT_EQ(ParseIntList(JoinIntList(values)), values);
}

// Each remote key with the field it fills and the table's built-in default.
struct ScalarKey {
    const char* key;
    // Bool getters are widened to int32_t, so one table and one comparison serve both kinds of
    // key.
    std::function<int32_t(const MainConfig&)> field;
    int32_t builtIn;
    // Tells a test which type to store in the fake. Storing an integer under a bool key would make
    // the fake answer with the fallback, and the key would seem to have no effect.
    bool isBool;
};

// These defaults apply when the remote is ready but lacks the key; they are separate from the
// record's values. A key added here is covered by both the test of missing keys and the test of
// filled ones.
std::vector<ScalarKey> scalarKeys() {
    return {
        {"I_ECONOMY_HEARTS_RECOVERY_TIME_SECONDS", [](const MainConfig& c) { return c.heartsSpawnTime(); },
         600, false},
        {"I_ECONOMY_LEVEL_REWARD_DEFAULT", [](const MainConfig& c) { return c.levelReward(); }, 100, false},
        {"I_ECONOMY_LEVEL_REWARD_ADS", [](const MainConfig& c) { return c.adsReward(); }, 300, false},
        {"I_ECONOMY_CANCEL_MOVE_COST", [](const MainConfig& c) { return c.otmenaHodaCost(); }, 50, false},
        {"I_ECONOMY_GARRAGE_RV_REWARD", [](const MainConfig& c) { return c.shopRvReward(); }, 100, false},
        {"I_ECONOMY_FREE_CANCEL_MOVE_COUNTER", [](const MainConfig& c) { return c.otmenaHodaFreeCounter(); },
         3, false},
        {"I_ECONOMY_ROADMAP_RV_REWARD", [](const MainConfig& c) { return c.roadMapOfferReward(); }, 150,
         false},
        {"I_ECONOMY_HEART_COST", [](const MainConfig& c) { return c.heartsCost(); }, 500, false},
        {"B_INTERSTITIAL_ADS", [](const MainConfig& c) { return int32_t{c.interstitial_ads()}; }, 0, true},
        {"I_TIMER_INTERSTITAL_SECONDS", [](const MainConfig& c) { return c.timer_interstital_seconds(); }, 60,
         false},
        {"I_INTERSTITAL_SECONDS_AFTER_RV",
         [](const MainConfig& c) { return c.interstital_seconds_after_rv(); }, 90, false},
        {"I_FIRST_IS_LEVEL_INDEX", [](const MainConfig& c) { return c.first_is_level_index(); }, 4, false},
        {"B_IS_RETRY_LEVEL", [](const MainConfig& c) { return int32_t{c.is_retry_level()}; }, 1, true},
        {"B_IS_LEVEL_START", [](const MainConfig& c) { return int32_t{c.is_level_start()}; }, 0, true},
        {"B_IS_LEVEL_COMPLETE", [](const MainConfig& c) { return int32_t{c.is_level_complete()}; }, 1, true},
        {"I_ECONOMY_UNLOCK_PERCENT", [](const MainConfig& c) { return c.unlockPercentBoost(); }, 25, false},
    };
}

// Gives each test its own remote, catalogue sequence, config and log. The config is a plain
// object, not MainConfig::Shared(), so no values leak from one test to the next.
class MainConfigFill : public ::testing::Test {
protected:
    // The numbers run from 61 to 72 without repeats, so two swapped fields would show. The four
    // bools are the opposite of their remote defaults, and the lists have other lengths, so a
    // value also tells which source it came from.
    MetaData metaData() const {
        MetaData data;
        data.HeartsSpawnTime = 61;
        data.LevelReward = 62;
        data.AdsReward = 63;
        data.OtmenaHodaCost = 64;
        data.ShopRvReward = 65;
        data.OtmenaHodaFreeCounter = 66;
        data.RoadMapOfferReward = 67;
        data.HeartsCost = 68;
        data.CarCosts = {0, 10, 20};
        data.SkinCosts = {0, 5};
        data.LampCosts = {0, 99};
        data.Interstitial_ads = true;
        data.Timer_interstital_seconds = 69;
        data.Interstital_seconds_after_rv = 70;
        data.First_is_level_index = 71;
        data.Is_retry_level = false;
        data.Is_level_start = true;
        data.Is_level_complete = false;
        data.UnlockPercentBoost = 72;
        return data;
    }

    // May be called more than once in a test: the config keeps what the last fill gave it, which
    // is what a refused list falls back on. The log also grows from fill to fill.
    void fill() { config.LoadingDefault(remote, catalogueSequence, metaData(), log); }

    FakeRemote remote;
    // Deliberately out of order and short, so it cannot be mistaken for the long built-in
    // sequence.
    std::vector<int32_t> catalogueSequence{4, 2, 0};
    MainConfig config;
    std::ostringstream log;
};

// With the remote not ready, the scalars and price lists come from the record and the level
// sequence from the catalogue argument. The values are copied in, and isRemount stays false.
TEST_F(MainConfigFill, TakesTheBuiltInRecordWhileRemoteIsNotReady) {
    fill();

    const MetaData data = metaData();
    EXPECT_FALSE(config.isRemount());
    EXPECT_EQ(config.heartsSpawnTime(), data.HeartsSpawnTime);
    EXPECT_EQ(config.levelReward(), data.LevelReward);
    EXPECT_EQ(config.adsReward(), data.AdsReward);
    EXPECT_EQ(config.otmenaHodaCost(), data.OtmenaHodaCost);
    EXPECT_EQ(config.shopRvReward(), data.ShopRvReward);
    EXPECT_EQ(config.otmenaHodaFreeCounter(), data.OtmenaHodaFreeCounter);
    EXPECT_EQ(config.roadMapOfferReward(), data.RoadMapOfferReward);
    EXPECT_EQ(config.heartsCost(), data.HeartsCost);
    EXPECT_EQ(config.interstitial_ads(), data.Interstitial_ads);
    EXPECT_EQ(config.timer_interstital_seconds(), data.Timer_interstital_seconds);
    EXPECT_EQ(config.interstital_seconds_after_rv(), data.Interstital_seconds_after_rv);
    EXPECT_EQ(config.first_is_level_index(), data.First_is_level_index);
    EXPECT_EQ(config.is_retry_level(), data.Is_retry_level);
    EXPECT_EQ(config.is_level_start(), data.Is_level_start);
    EXPECT_EQ(config.is_level_complete(), data.Is_level_complete);
    EXPECT_EQ(config.unlockPercentBoost(), data.UnlockPercentBoost);
    EXPECT_EQ(config.levelsSequence(), catalogueSequence);
    EXPECT_EQ(config.carCosts(), data.CarCosts);
    EXPECT_EQ(config.skinCosts(), data.SkinCosts);
    // The fake stores a key as soon as it is asked for, so an empty map proves there was no lookup
    // at all.
    EXPECT_TRUE(remote.values.empty()) << "the remote variables are not asked before they are ready";
    EXPECT_THAT(log.str(), IsEmpty());
}

// A key missing from a ready remote takes the remote default, not the record's value: the level
// reward is 100 here, although the record says 62.
TEST_F(MainConfigFill, ReadyRemoteWithoutKeysGivesTheBuiltInRemoteDefaults) {
    remote.ready = true;
    fill();

    EXPECT_TRUE(config.isRemount());
    for (const ScalarKey& key : scalarKeys()) {
        EXPECT_EQ(key.field(config), key.builtIn) << key.key;
        EXPECT_TRUE(remote.values.contains(key.key)) << key.key << " is created in the service";
    }
    EXPECT_EQ(config.levelsSequence().size(), 50u);
    EXPECT_EQ(config.levelsSequence()[34], 34);
    // The default sequence is longer than the levels it names: entry 34 is level 34, entry 35 goes
    // back to level 30, and the last entry, 49, is level 34 again.
    EXPECT_EQ(config.levelsSequence()[35], 30);
    EXPECT_EQ(config.levelsSequence()[49], 34);
    EXPECT_THAT(config.carCosts(), ElementsAre(0, 750, 1200, 1800, 2700, 3600, 4500, 5400, 6300));
    EXPECT_THAT(config.skinCosts(), ElementsAre(0, 300, 300, 600, 600, 600, 900, 900, 900, 1200, 1200, 1200));
    EXPECT_THAT(log.str(), IsEmpty());
}

// A key wired to the wrong field must show up, so each integer key gets its own number, 30 plus
// its place in the table. These run from 30 to 45, match none of the defaults and lie within the
// accepted ranges.
TEST_F(MainConfigFill, EachRemoteKeyFillsItsField) {
    remote.ready = true;
    const auto keys = scalarKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].isBool) {
            // A bool has just two values, so the opposite of the default is the one that proves
            // the key was read.
            remote.values[keys[i].key] = keys[i].builtIn == 0;
        } else {
            remote.values[keys[i].key] = static_cast<int32_t>(30 + i);
        }
    }
    remote.values["S_LEVELS_SEQUENCE"] = std::string("3,1");
    remote.values["S_ECONOMY_CAR_COSTS"] = std::string(" 0, 750 ,1200 ");
    remote.values["S_ECONOMY_COLOR_COSTS"] = std::string("0,1");

    fill();

    for (size_t i = 0; i < keys.size(); ++i) {
        // Repeats the rule used to store the values above; the two expressions must change
        // together.
        const int32_t expected =
            keys[i].isBool ? int32_t{keys[i].builtIn == 0} : static_cast<int32_t>(30 + i);
        EXPECT_EQ(keys[i].field(config), expected) << keys[i].key;
    }
    EXPECT_THAT(config.levelsSequence(), ElementsAre(3, 1));
    EXPECT_THAT(config.carCosts(), ElementsAre(0, 750, 1200));
    EXPECT_THAT(config.skinCosts(), ElementsAre(0, 1));
}

// The value 777 is in the remote from the start but must not be used until the remote is ready.
// Until then the heart cost is the record's 68.
TEST_F(MainConfigFill, SwitchesToRemoteValuesOnceReady) {
    remote.values["I_ECONOMY_HEART_COST"] = 777;
    fill();
    EXPECT_EQ(config.heartsCost(), 68);
    EXPECT_FALSE(config.isRemount());

    remote.ready = true;
    fill();
    EXPECT_EQ(config.heartsCost(), 777);
    EXPECT_TRUE(config.isRemount());
    // The record has three car prices and the remote default nine. The key is absent from the
    // remote, so the second fill replaces the record's list with the default.
    EXPECT_EQ(config.carCosts().size(), 9u);
}

TEST_F(MainConfigFill, UnparsableRemoteListKeepsThePreviousValue) {
    // This fill runs before the remote is ready and gives the config the lists that the refused
    // ones must leave in place.
    fill();
    remote.ready = true;
    remote.values["S_ECONOMY_CAR_COSTS"] = std::string("0,,750");
    remote.values["S_LEVELS_SEQUENCE"] = std::string("1,a");
    remote.values["S_ECONOMY_COLOR_COSTS"] = std::string("0,99999999999");

    fill();

    EXPECT_TRUE(config.isRemount());
    EXPECT_EQ(config.carCosts(), metaData().CarCosts);
    EXPECT_EQ(config.skinCosts(), metaData().SkinCosts);
    EXPECT_EQ(config.levelsSequence(), catalogueSequence);
    const std::string lines = log.str();
    // One line for each of the three refused lists. The other keys are absent, take their defaults
    // and add nothing to the log.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 3);
    EXPECT_THAT(lines, HasSubstr("S_ECONOMY_CAR_COSTS \"0,,750\""));
    EXPECT_THAT(lines, HasSubstr("S_LEVELS_SEQUENCE"));
    EXPECT_THAT(lines, HasSubstr("S_ECONOMY_COLOR_COSTS"));
}

// No fill has run before this one, so there is no earlier list to keep, and the nine built-in car
// prices are used instead.
TEST_F(MainConfigFill, UnparsableRemoteListWithoutPreviousValueTakesTheBuiltInDefault) {
    remote.ready = true;
    remote.values["S_ECONOMY_CAR_COSTS"] = std::string("");
    fill();
    EXPECT_EQ(config.carCosts().size(), 9u);
    EXPECT_THAT(log.str(), HasSubstr("built-in default"));
}

// Without the remote the sequence would come from the catalogue. When that is empty, the built-in
// 50 entries stand in, and the log names the field, so the game is not left without levels.
TEST_F(MainConfigFill, EmptyCatalogueSequenceKeepsTheGameUsable) {
    catalogueSequence.clear();
    fill();
    EXPECT_EQ(config.levelsSequence().size(), 50u);
    EXPECT_THAT(log.str(), HasSubstr("LevelsSequence"));
}

TEST_F(MainConfigFill, DumpNamesEveryField) {
    remote.ready = true;
    fill();
    const nlohmann::json dump = config.toJson();
    const char* names[] = {"HeartsSpawnTime",
                           "LevelReward",
                           "AdsReward",
                           "OtmenaHodaCost",
                           "ShopRvReward",
                           "OtmenaHodaFreeCounter",
                           "RoadMapOfferReward",
                           "HeartsCost",
                           "Interstitial_ads",
                           "Timer_interstital_seconds",
                           "Interstital_seconds_after_rv",
                           "First_is_level_index",
                           "Is_retry_level",
                           "Is_level_start",
                           "Is_level_complete",
                           "LevelsSequence",
                           "CarCosts",
                           "SkinCosts",
                           "IsRemout",
                           "UnlockPercentBoost"};
    // The equal count together with the lookups below makes this an exact match: a field added to
    // the dump fails here until its name joins the list.
    EXPECT_EQ(dump.size(), std::size(names));
    for (const char* name : names) {
        EXPECT_TRUE(dump.contains(name)) << name;
    }
    EXPECT_EQ(dump["IsRemout"], true);
    EXPECT_EQ(dump["HeartsSpawnTime"], 600);
    EXPECT_EQ(dump["CarCosts"].size(), 9u);
}

// Both calls must give the same address, so values loaded through one caller are seen by the
// others.
TEST(MainConfigShared, IsOneRecordForTheRun) {
    EXPECT_EQ(&MainConfig::Shared(), &MainConfig::Shared());
}

// These are the values of a bare record, not of BuiltIn(). A heart time of 0 and an empty car list
// are refused by FromJson, so such a record could not be loaded back from its own JSON.
TEST(MetaDataRecord, ConstructionValues) {
    const MetaData data;
    EXPECT_EQ(data.levelReward(), 100);
    EXPECT_EQ(data.adsReward(), 100);
    EXPECT_EQ(data.otmenaHodaCost(), 20);
    EXPECT_EQ(data.shopRvReward(), 100);
    EXPECT_EQ(data.otmenaHodaFreeCounter(), 3);
    EXPECT_EQ(data.heartsSpawnTime(), 0);
    EXPECT_TRUE(data.carCosts().empty());
    EXPECT_FALSE(data.is_retry_level());
}

// The shipped file and the compiled-in record hold the same values twice, so a change to one must
// be made in the other. The folder comes from a macro that the build has to define.
TEST(MetaDataRecord, ShippedFileMatchesTheCompiledInValues) {
    std::string error;
    const auto shipped = MetaData::LoadFile(std::string(TARVELLO_SOURCE_DATA_DIR) + "/meta_data.json", error);
    ASSERT_TRUE(shipped) << error;
    EXPECT_EQ(*shipped, MetaData::BuiltIn());
}

TEST(MetaDataRecord, JsonRoundTrips) {
    MetaData data = MetaData::BuiltIn();
    // The lamp list may be empty, while an empty car list is refused, so this checks that the rule
    // for cars is not applied to lamps.
    data.LampCosts.clear();
    // The highest price a record holds.
    data.HeartsCost = 1000000;
    std::string error;
    const auto back = MetaData::FromJson(data.toJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, data);
}

// Each error starts with the place of the bad value, written as a path: the third car price is
// /CarCosts/2, counted from 0. Missing and unknown fields are both refused, and LevelsSequence
// counts as unknown because it is not part of this record.
TEST(MetaDataRecord, RefusesBadValuesWithTheirPlace) {
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> spoil;
        const char* error;
    };
    const std::vector<Case> cases{
        {"text for int", [](nlohmann::json& j) { j["HeartsCost"] = "500"; },
         "/HeartsCost: expected a 32-bit integer, found a text"},
        {"fraction", [](nlohmann::json& j) { j["LevelReward"] = 100.5; },
         "/LevelReward: expected a 32-bit integer"},
        {"too large", [](nlohmann::json& j) { j["AdsReward"] = 3000000000LL; },
         "/AdsReward: expected a 32-bit"},
        {"bool for int", [](nlohmann::json& j) { j["AdsReward"] = true; }, "found a boolean"},
        {"negative price", [](nlohmann::json& j) { j["HeartsCost"] = -1; },
         "/HeartsCost: must be at least 0"},
        {"no heart time", [](nlohmann::json& j) { j["HeartsSpawnTime"] = 0; },
         "/HeartsSpawnTime: must be at least 1"},
        {"int for bool", [](nlohmann::json& j) { j["Is_retry_level"] = 1; },
         "/Is_retry_level: expected a boolean"},
        {"missing", [](nlohmann::json& j) { j.erase("UnlockPercentBoost"); }, "/UnlockPercentBoost: missing"},
        {"unknown", [](nlohmann::json& j) { j["LevelsSequence"] = nlohmann::json::array(); },
         "/LevelsSequence: unknown field"},
        {"list entry", [](nlohmann::json& j) { j["CarCosts"][2] = "x"; }, "/CarCosts/2: expected a 32-bit"},
        {"list kind", [](nlohmann::json& j) { j["SkinCosts"] = "0,300"; }, "/SkinCosts: expected an array"},
        {"no cars", [](nlohmann::json& j) { j["CarCosts"] = nlohmann::json::array(); },
         "/CarCosts: must hold"},
        {"not an object", [](nlohmann::json& j) { j = nlohmann::json::array(); }, "/: expected an object"},
    };
    for (const Case& c : cases) {
        // Each case spoils a new copy of a valid record, so its one change is the sole reason for
        // the refusal.
        nlohmann::json json = MetaData::BuiltIn().toJson();
        c.spoil(json);
        std::string error;
        EXPECT_FALSE(MetaData::FromJson(json, error)) << c.name;
        EXPECT_THAT(error, HasSubstr(c.error)) << c.name;
    }
}

TEST(MetaDataRecord, BadFileFallsBackToCompiledInValuesWithOneLine) {
    ScratchDir dir;
    const auto file = dir.path() / "meta_data.json";
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"{\"HeartsSpawnTime\": 600,", "line 1, column 25: not valid JSON"},
        {"{\"HeartsSpawnTime\": \"600\"}", "/HeartsSpawnTime"},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the load. Opening it again also clears the previous case's text.
        std::ofstream(file) << c.text;
        std::ostringstream log;
        EXPECT_EQ(MetaData::LoadOrBuiltIn(file, log), MetaData::BuiltIn()) << c.text;
        const std::string line = log.str();
        EXPECT_THAT(line, HasSubstr(file.string())) << c.text;
        EXPECT_THAT(line, HasSubstr(c.error)) << c.text;
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << c.text;
    }

    std::string error;
    // LoadFile does not fall back: it returns nothing and puts the reason in error. Using the
    // compiled-in values instead is the work of LoadOrBuiltIn.
    EXPECT_FALSE(MetaData::LoadFile(dir.path() / "absent.json", error));
    EXPECT_THAT(error, HasSubstr("absent.json: cannot be read"));
}

TEST(MetaDataRecord, GoodFileIsTaken) {
    ScratchDir dir;
    const auto file = dir.path() / "meta_data.json";
    MetaData data = MetaData::BuiltIn();
    // Two fields are changed so that the loaded record can be told from the compiled-in one, which
    // a silent fallback would return.
    data.HeartsSpawnTime = 30;
    data.CarCosts = {0, 1};
    std::ofstream(file) << data.toJson().dump(2);
    std::ostringstream log;
    EXPECT_EQ(MetaData::LoadOrBuiltIn(file, log), data);
    EXPECT_THAT(log.str(), IsEmpty());
}

// An integer outside its range is replaced by the remote default, not by the nearest limit, the
// record or the previous value: a level reward of -1000 gives 100, not 0 or 62. The limits
// themselves are accepted, so a recovery time of 86400 is kept.
TEST_F(MainConfigFill, RemoteIntegersOutOfTheirRangeTakeTheBuiltInValueWithOneLine) {
    struct Case {
        const char* key;
        int32_t value;
        std::function<int32_t(const MainConfig&)> field;
        int32_t expected;
    };
    const Case cases[] = {
        {"I_ECONOMY_LEVEL_REWARD_DEFAULT", -1000, [](const MainConfig& c) { return c.levelReward(); }, 100},
        {"I_ECONOMY_LEVEL_REWARD_DEFAULT", INT32_MAX, [](const MainConfig& c) { return c.levelReward(); },
         100},
        {"I_ECONOMY_CANCEL_MOVE_COST", -1000, [](const MainConfig& c) { return c.otmenaHodaCost(); }, 50},
        {"I_ECONOMY_CANCEL_MOVE_COST", INT32_MIN, [](const MainConfig& c) { return c.otmenaHodaCost(); }, 50},
        {"I_ECONOMY_HEARTS_RECOVERY_TIME_SECONDS", INT32_MIN,
         [](const MainConfig& c) { return c.heartsSpawnTime(); }, 600},
        {"I_ECONOMY_HEARTS_RECOVERY_TIME_SECONDS", 0, [](const MainConfig& c) { return c.heartsSpawnTime(); },
         600},
        {"I_ECONOMY_HEART_COST", 1000001, [](const MainConfig& c) { return c.heartsCost(); }, 500},
        {"I_ECONOMY_UNLOCK_PERCENT", 101, [](const MainConfig& c) { return c.unlockPercentBoost(); }, 25},
        {"I_ECONOMY_FREE_CANCEL_MOVE_COUNTER", -1,
         [](const MainConfig& c) { return c.otmenaHodaFreeCounter(); }, 3},
        {"I_FIRST_IS_LEVEL_INDEX", -4, [](const MainConfig& c) { return c.first_is_level_index(); }, 4},
        {"I_TIMER_INTERSTITAL_SECONDS", 86401,
         [](const MainConfig& c) { return c.timer_interstital_seconds(); }, 60},
        // The ends of a range are in it.
        {"I_ECONOMY_HEARTS_RECOVERY_TIME_SECONDS", 86400,
         [](const MainConfig& c) { return c.heartsSpawnTime(); }, 86400},
        {"I_ECONOMY_LEVEL_REWARD_ADS", 0, [](const MainConfig& c) { return c.adsReward(); }, 0},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.key) + " = " + std::to_string(c.value);
        // The remote and the log start anew for each case, while the config is kept. That is
        // harmless because a ready remote sets each integer again, from its key or from its
        // default.
        remote = FakeRemote{};
        remote.ready = true;
        remote.values[c.key] = c.value;
        log.str("");
        fill();
        EXPECT_EQ(c.field(config), c.expected) << name;
        const std::string lines = log.str();
        // A case whose expected value equals the stored one is the accepted kind, and it must
        // leave the log empty.
        if (c.expected == c.value) {
            EXPECT_THAT(lines, IsEmpty()) << name;
        } else {
            EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << name << ": " << lines;
            EXPECT_THAT(lines, HasSubstr(std::string("\"") + c.key + "\" = " + std::to_string(c.value)))
                << name;
        }
    }
}

// Unlike a single integer, a list with one entry out of range is refused whole and the earlier
// list stays. The reason gives the part, counted from 1, and the value found there.
TEST_F(MainConfigFill, RemoteListsWithEntriesOutOfRangeAreRefused) {
    struct Case {
        const char* key;
        const char* text;
        std::function<const std::vector<int32_t>&(const MainConfig&)> field;
        const char* why;
    };
    const Case cases[] = {
        {"S_LEVELS_SEQUENCE", "99,-5,2147483647", [](const MainConfig& c) -> auto& {return c.levelsSequence();
}
, "part 1 (99) is outside [0, 9]"
} // namespace
, {"S_LEVELS_SEQUENCE", "0,1,-5", [](const MainConfig& c) -> auto& {return c.levelsSequence();
} // namespace tv::test
, "part 3 (-5) is outside [0, 9]"
}
, {"S_ECONOMY_CAR_COSTS", "0,-750", [](const MainConfig& c) -> auto& {return c.carCosts();
}
, "part 2 (-750) is outside [0, 1000000]"
}
, {"S_ECONOMY_COLOR_COSTS", "0,2147483647", [](const MainConfig& c) -> auto& {return c.skinCosts();
}
, "part 2 (2147483647) is outside"
}
,
}
;
// Ten levels make 0 to 9 the valid numbers, which is the range the messages quote.
const size_t kLevels = 10;
for (const Case& c : cases) {
    remote = FakeRemote{};
    log.str("");
    // A new config and a remote that is not ready make the first load take the record's lists, so
    // each case has a known previous value.
    config = MainConfig{};
    config.LoadingDefault(remote, catalogueSequence, metaData(), log, kLevels);
    // This must be a copy: field returns a reference into the config, and after the second load it
    // would compare the list with itself.
    const std::vector<int32_t> before = c.field(config);
    remote.ready = true;
    remote.values[c.key] = std::string(c.text);
    config.LoadingDefault(remote, catalogueSequence, metaData(), log, kLevels);
    EXPECT_EQ(c.field(config), before) << c.key << " keeps its previous value";
    EXPECT_THAT(log.str(), HasSubstr(c.why)) << c.key;
}
}

// The fallbacks are held to the catalogue's size too. With 5 levels the default sequence does not
// fit, but 4, 2, 0 does and is taken. With 3 levels and no catalogue sequence, the numbers 0, 1, 2
// are made up from the count.
TEST_F(MainConfigFill, ASequenceNamesOnlyCatalogueLevelsWhateverTheFallback) {
    // The remote default names levels 0 to 34; a smaller catalogue cannot show them.
    remote.ready = true;
    config.LoadingDefault(remote, catalogueSequence, metaData(), log, 5);
    EXPECT_EQ(config.levelsSequence(), catalogueSequence);
    // Nothing else fits either: every catalogue level once.
    config = MainConfig{};
    config.LoadingDefault(remote, {}, metaData(), log, 3);
    EXPECT_THAT(config.levelsSequence(), ElementsAre(0, 1, 2));
}

// Covers the upper limits: 1000000 for a price or reward, 86400 for the heart period, 100 for the
// percent and 100 entries in a price list. A number given for a bool is called an integer if it
// fits 32 bits; 3000000000 does not, so it is called out of range.
TEST(MetaDataRecord, RefusesValuesPastTheirRangeAndNamesAnIntegerForWhatItIs) {
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> spoil;
        const char* error;
    };
    const Case cases[] = {
        {"reward at the 32-bit limit", [](nlohmann::json& j) { j["LevelReward"] = INT32_MAX; },
         "/LevelReward: must be at most 1000000, found 2147483647"},
        {"heart period over a day", [](nlohmann::json& j) { j["HeartsSpawnTime"] = 86401; },
         "/HeartsSpawnTime: must be at most 86400, found 86401"},
        {"percent over 100", [](nlohmann::json& j) { j["UnlockPercentBoost"] = 250; },
         "/UnlockPercentBoost: must be at most 100, found 250"},
        {"car price at the limit", [](nlohmann::json& j) { j["CarCosts"][1] = INT32_MAX; },
         "/CarCosts/1: must be at most 1000000, found 2147483647"},
        {"too many prices", [](nlohmann::json& j) { j["SkinCosts"] = std::vector<int>(101, 5); },
         "/SkinCosts: must hold at most 100 prices, found 101"},
        {"integer for a boolean", [](nlohmann::json& j) { j["Interstitial_ads"] = 1; },
         "/Interstitial_ads: expected a boolean, found an integer"},
        {"huge integer for a boolean", [](nlohmann::json& j) { j["Is_level_start"] = 3000000000LL; },
         "/Is_level_start: expected a boolean, found a number out of the 32-bit range"},
    };
    for (const Case& c : cases) {
        nlohmann::json json = MetaData::BuiltIn().toJson();
        c.spoil(json);
        std::string error;
        EXPECT_FALSE(MetaData::FromJson(json, error)) << c.name;
        // The whole message is compared, not a part of it, so a change of wording in FromJson has
        // to be made here as well.
        EXPECT_EQ(error, c.error) << c.name;
    }
}

} // namespace
} // namespace tv::test
