/*
 * Tests loading the game's catalogue and level files: what a good load offers, what a failed one
 * leaves behind, and when a level is read and built. The fixture copies the shipped data into a
 * scratch directory, and a case edits that copy, loads it and compares the error text, which is
 * empty on success. Templates are built on request and kept, so pointer equality shows that
 * nothing was rebuilt or replaced. The last two tests add a record of files that passed earlier,
 * which moves the reading of a level from the load to the first request for it.
 */
#include "levels/GameData.h"
#include "levels/LevelCheckRecord.h"
#include "levels/LevelController.h"
#include "platform/ScratchDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>

namespace tv {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Parses without a fallback: a file that cannot be opened or is not JSON makes the parse throw and
// ends the test.
json readJson(const fs::path& path) {
    std::ifstream in(path);
    return json::parse(in);
}

// The stream is a temporary, so it is flushed and closed at the end of the statement. A load on
// the next line therefore sees the whole file.
void writeJson(const fs::path& path, const json& j) {
    std::ofstream(path) << j.dump(2);
}

// A copy of the shipped data that a case may break.
struct GameDataTest : ::testing::Test {
    // A directory of this test's own, so a case can edit or delete files while the shipped ones
    // stay as they are.
    test::ScratchDir dir;
    void SetUp() override {
        // Overwriting is what allows SetUp to be called again in the middle of a test. It brings
        // back files that were edited or deleted, but it does not remove files that a case has
        // added.
        const auto options = fs::copy_options::overwrite_existing | fs::copy_options::recursive;
        fs::copy(fs::path(TARVELLO_SOURCE_DATA_DIR) / "catalogue.json", dir.path() / "catalogue.json",
                 options);
        fs::copy(fs::path(TARVELLO_SOURCE_DATA_DIR) / "levels", dir.path() / "levels", options);
    }
    // Reads one file of the scratch copy, lets the caller change it in memory and writes it back
    // whole. The name is relative to the scratch directory. The result is valid JSON, so a case
    // that needs broken text writes the file directly.
    void edit(const std::string& file, const std::function<void(json&)>& change) {
        json j = readJson(dir.path() / file);
        change(j);
        writeJson(dir.path() / file, j);
    }
};

TEST_F(GameDataTest, LoadsTheShippedCatalogue) {
    GameData data;
    ASSERT_EQ(data.Load(TARVELLO_SOURCE_DATA_DIR), "");
    // The catalogue and the name list may grow, so they get lower bounds. The car list is pinned
    // at nine, and the cases below rely on that: models run from 0 to 8, and 9 is the first one
    // past the end.
    EXPECT_GE(data.levelCount(), GameData::kMinLevels);
    EXPECT_EQ(data.CarList.size(), 9u);
    EXPECT_GE(data.userNames().size(), 20u);
    for (int32_t index : data.levelsSequence())
        EXPECT_LT(index, static_cast<int32_t>(data.levelCount()));
    for (size_t i = 0; i < data.levelCount(); ++i) {
        const Prefab* level = data.levelTemplate(i);
        ASSERT_NE(level, nullptr) << data.levelError(i);
        // Built once: every later request hands out the same template.
        EXPECT_EQ(data.levelTemplate(i), level);
        auto* controller = level->root().getComponent<LevelController>();
        ASSERT_NE(controller, nullptr) << level->root().name();
        // What the HUD and the level card read from the descriptions.
        EXPECT_EQ(controller->playerPaths().size(), data.levelDesc(i)->moves.size());
        // The lists compared below are parallel, with one entry per move. A list of another length
        // would pair a move with the wrong guide, parking type or settings type.
        EXPECT_EQ(controller->BeatTime, data.levelDesc(i)->BeatTime);
        EXPECT_EQ(controller->TimeForLevel, data.levelDesc(i)->TimeForLevel);
        EXPECT_EQ(controller->movesToParking().size(), controller->playerPaths().size());
        EXPECT_EQ(controller->parkingTypes().size(), controller->playerPaths().size());
        EXPECT_EQ(controller->settingsTypes().size(), controller->playerPaths().size());
    }
    // The count itself is the first index past the end. Asking for it gives null from both calls.
    EXPECT_EQ(data.levelTemplate(data.levelCount()), nullptr);
    EXPECT_EQ(data.levelDesc(data.levelCount()), nullptr);
}

TEST_F(GameDataTest, ALevelWhoseTemplateCannotBeBuiltIsRefusedWithItsReason) {
    // The descriptions below are copied from a level that belongs to this object, so it has to
    // outlive the loop over the cases.
    GameData shipped;
    ASSERT_EQ(shipped.Load(TARVELLO_SOURCE_DATA_DIR), "");
    const LevelDesc& good = *shipped.levelDesc(0);
    ASSERT_FALSE(good.moves.empty());
    struct Case {
        const char* what;
        std::function<void(LevelDesc&)> breakIt;
        std::string error;
    };
    // Three points fit no k in 3k + 1. Four points do fit, with k = 1, so the last case gets past
    // the path check and reaches the one for the bonus spot.
    const Case cases[] = {
        {"a route of three points", [](LevelDesc& l) { l.moves[0].path.points.resize(3); },
         "level 2 (broken) cannot be built: PlayerPath_0: an open Bezier path needs 3k + 1 points (k >= 1), "
         "got 3"},
        {"a guide that is not a number", [](LevelDesc& l) { l.moves[0].guide.points[1].x = std::nanf(""); },
         "level 2 (broken) cannot be built: MoveToParking_0: Bezier path point 1 has a coordinate that is "
         "not a "
         "finite number"},
        {"a move starting a traffic car the level lacks",
         [](LevelDesc& l) { l.trafficStarts.assign(l.moves.size(), 4); },
         "level 2 (broken) cannot be built: a move starts or stops traffic car 4, which the level lacks"},
        {"a bonus move whose route ends before its spot",
         [](LevelDesc& l) {
             // The bonus spot is what the expected error is about, so the move is first made one
             // that carries a bonus. Cutting its route to four points then leaves no room for the
             // spot.
             l.moves[0].settingsType = LevelController::SettingsType::Energy;
             l.moves[0].path.points.resize(4);
         },
         "level 2 (broken) cannot be built: the route of move 0 has no spot for its bonus"},
    };
    for (const Case& c : cases) {
        GameData data;
        data.putLevel(0, good, "fine");
        LevelDesc broken = good;
        // With the traffic list emptied, car 4 is missing whatever the shipped level holds.
        broken.traffic.clear();
        c.breakIt(broken);
        // Level 0 is filled and level 1 is skipped. Writing index 2 makes the count 3 and leaves
        // an empty level in the gap, which still builds, with a controller that has no moves.
        data.putLevel(2, broken, "broken");
        EXPECT_EQ(data.levelCount(), 3u) << c.what;
        EXPECT_EQ(data.levelTemplate(2), nullptr) << c.what;
        EXPECT_EQ(data.levelError(2), c.error) << c.what;
        // The refusal is kept; asking again neither builds nor reports anew.
        EXPECT_EQ(data.levelTemplate(2), nullptr) << c.what;
        EXPECT_EQ(data.levelError(2), c.error) << c.what;
        // The other levels are untouched by it.
        EXPECT_NE(data.levelTemplate(0), nullptr) << c.what;
        EXPECT_EQ(data.levelError(0), "") << c.what;
        ASSERT_NE(data.levelTemplate(1), nullptr) << c.what;
        EXPECT_EQ(data.levelTemplate(1)->root().getComponent<LevelController>()->playerPaths().size(), 0u);
    }
}

// A load takes effect as a whole or not at all. Each case first loads a good copy, breaks one
// thing and loads again into the same object, which must report the place and keep its earlier
// data.
TEST_F(GameDataTest, ABadFileLeavesTheCatalogueAsItWas) {
    struct Case {
        const char* what;
        std::function<void(GameDataTest&)> breakIt;
        std::string error; // after the scratch directory
    };
    // The shipped catalogue grows; the sequence's bound follows its length.
    std::ifstream shipped(std::string(TARVELLO_SOURCE_DATA_DIR) + "/catalogue.json");
    // Taken from the file, so the case stays on the edge as levels are added. With N levels the
    // last valid entry is N - 1, and N is the smallest that must be refused.
    const int levelCount = static_cast<int>(json::parse(shipped)["levels"].size());
    const std::string pastTheEnd = std::to_string(levelCount);
    // The column in the last case follows from its text: the twelve characters written are all
    // read, so the end of input is met at column 13.
    const Case cases[] = {
        {"a level with six points",
         [](GameDataTest& t) {
             // Takes one of the seven points out of the third move, which leaves six.
             t.edit("levels/level_007.json", [](json& j) { j["moves"][2]["path"]["points"].erase(1); });
         },
         "/levels/level_007.json: /moves/2/path/points: expected 7 points, got 6"},
        {"a car model past the car list",
         [](GameDataTest& t) {
             // The level reader on its own takes models up to 99. Model 9 is refused because the
             // catalogue lists nine cars.
             t.edit("levels/level_002.json", [](json& j) { j["parkedCars"][1]["model"] = 9; });
         },
         "/levels/level_002.json: /parkedCars/1/model: car model 9 is not in the car list (9 cars)"},
        {"a missing level file", [](GameDataTest& t) { fs::remove(t.dir.path() / "levels/level_009.json"); },
         "/levels/level_009.json: cannot be read"},
        {"too few levels",
         [](GameDataTest& t) {
             // Keeps the first five entries, one fewer than the minimum of six.
             t.edit("catalogue.json",
                    [](json& j) { j["levels"].erase(j["levels"].begin() + 5, j["levels"].end()); });
         },
         "/catalogue.json: /levels: expected at least 6 levels, got 5"},
        {"a sequence entry past the catalogue",
         [levelCount](GameDataTest& t) {
             t.edit("catalogue.json", [levelCount](json& j) { j["LevelsSequence"][3] = levelCount; });
         },
         "/catalogue.json: /LevelsSequence/3: expected a whole number in [0, " +
             std::to_string(levelCount - 1) + "], got " + pastTheEnd},
        {"an unknown car kind",
         [](GameDataTest& t) { t.edit("catalogue.json", [](json& j) { j["cars"][4]["kind"] = "tractor"; }); },
         "/catalogue.json: /cars/4/kind: unknown car kind \"tractor\""},
        {"broken JSON",
         [](GameDataTest& t) { std::ofstream(t.dir.path() / "catalogue.json") << "{\"levels\": ["; },
         "/catalogue.json: line 1, column 13: not valid JSON: unexpected end of input; expected '[', '{', or "
         "a "
         "literal"},
    };
    for (const Case& c : cases) {
        SetUp(); // fresh copy: overwrite what the previous case broke
        GameData data;
        ASSERT_EQ(data.Load(dir.path()), "") << c.what;
        const size_t countBefore = data.levelCount();
        // Requested before the file is broken, so there is a built template to compare. Getting
        // the same pointer afterwards shows that the failed load neither dropped nor rebuilt it.
        const Prefab* templateBefore = data.levelTemplate(7);
        const LevelDesc* descBefore = data.levelDesc(7);
        // A copy, not a reference, because a reference would compare the list with itself after
        // the second load.
        const auto namesBefore = data.UserNames;
        c.breakIt(*this);
        EXPECT_EQ(data.Load(dir.path()), dir.path().string() + c.error) << c.what;
        EXPECT_EQ(data.levelCount(), countBefore) << c.what;
        EXPECT_EQ(data.levelTemplate(7), templateBefore) << c.what;
        EXPECT_EQ(data.levelDesc(7), descBefore) << c.what;
        EXPECT_EQ(data.UserNames, namesBefore) << c.what;
    }
}

// A record of the levels that passed: the next load leaves them unread until
// asked for, and still checks every file changed since.
TEST_F(GameDataTest, ALoadWithARecordChecksOnlyTheFilesChangedSinceTheyPassed) {
    // SetUp makes no cache folder, so the record has to be written where its parent directory may
    // not exist yet.
    const fs::path file = dir.path() / "cache" / "record";
    // The run is a minute on: the fresh copies have settled.
    const int64_t now = wallClockNs() + int64_t{60} * 1'000'000'000;
    // Each load opens a new record on the same path, so what one run knows of an earlier one comes
    // from the file on disk. Nothing here calls write, yet the file must exist after the first
    // load.
    const auto load = [&](GameData& data) {
        LevelCheckRecord record(file, now);
        return data.Load(dir.path(), &record);
    };
    GameData checked;
    ASSERT_EQ(load(checked), "");
    ASSERT_TRUE(fs::exists(file));

    GameData vouched;
    ASSERT_EQ(load(vouched), "");
    ASSERT_EQ(vouched.levelCount(), checked.levelCount());
    for (size_t i = 0; i < checked.levelCount(); ++i) {
        // The record vouched for this file, so its description may be read as late as this
        // request. The second request must return the same pointer.
        const LevelDesc* desc = vouched.levelDesc(i);
        ASSERT_NE(desc, nullptr) << vouched.levelError(i);
        EXPECT_EQ(desc->name, checked.levelDesc(i)->name);
        EXPECT_EQ(desc->moves.size(), checked.levelDesc(i)->moves.size());
        EXPECT_EQ(vouched.levelDesc(i), desc) << "read once";
    }

    // Changed since it passed: checked at load, as without a record.
    edit("levels/level_007.json", [](json& j) { j["moves"][2]["path"]["points"].erase(1); });
    GameData refused;
    EXPECT_EQ(load(refused), dir.path().string() + "/levels/level_007.json: /moves/2/path/points: expected 7 "
                                                   "points, got 6");
    // This object had no earlier data to keep, so after the refused load it holds no levels.
    EXPECT_EQ(refused.levelCount(), 0u);
}

TEST_F(GameDataTest, ALevelThatNoLongerPassesWhenFirstReadIsRefusedWithItsReason) {
    // A record vouching for a broken file, as if it broke without a trace.
    edit("levels/level_007.json", [](json& j) { j["moves"][2]["path"]["points"].erase(1); });
    const fs::path file = dir.path() / "record";
    const int64_t now = wallClockNs() + int64_t{60} * 1'000'000'000;
    {
        LevelCheckRecord record(file, now);
        // The record is tied to the number of cars. It has to be the nine of the shipped
        // catalogue, or the load would not accept the entry and would check the file at once.
        record.forCarCount(9);
        const fs::path level = dir.path() / "levels/level_007.json";
        // The stamp is taken after the edit, so it matches the broken file exactly and the record
        // claims that the file passed.
        record.pass(level.string(), *stampOf(level));
        ASSERT_TRUE(record.write());
    }
    const json levels = readJson(dir.path() / "catalogue.json")["levels"];
    // The position is looked up because the number in a file name need not be its index. If the
    // name were absent this would be the list's size, and the assertion below would stop the test.
    // That assertion also makes sure of a following level.
    const auto index = static_cast<size_t>(std::find(levels.begin(), levels.end(), "levels/level_007.json") -
                                           levels.begin());
    ASSERT_LT(index + 1, levels.size());
    LevelCheckRecord record(file, now);
    GameData data;
    // The load succeeds because the stamp matches. The fault surfaces at the first request for the
    // level, which gives null and keeps the reason.
    ASSERT_EQ(data.Load(dir.path(), &record), "");
    EXPECT_EQ(data.levelDesc(index), nullptr);
    EXPECT_EQ(data.levelTemplate(index), nullptr);
    EXPECT_EQ(data.levelError(index),
              "level " + std::to_string(index) +
                  " (level_007) changed since it was checked and cannot be read: " + dir.path().string() +
                  "/levels/level_007.json: /moves/2/path/points: expected 7 points, got 6");
    // The refusal stays with the one level, and its neighbour can still be read.
    EXPECT_NE(data.levelDesc(index + 1), nullptr);
}

} // namespace
} // namespace tv
