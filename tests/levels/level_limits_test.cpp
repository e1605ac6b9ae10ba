// Data files that no designer would write are refused with their path and
// the reason, before they can cost memory, time or a hung start: a spot
// outside every bay, a key given twice, something that is not a regular
// file, a file past its size limit, a level named outside the data folder.

#include "levels/GameData.h"
#include "levels/LevelFile.h"
#include "platform/ScratchDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace tv {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One move from (0, 0, -10) to its spot at (0, 0, 10), in a bay there.
json oneMoveLevel() {
    // Points are relative to the path's position, so the last one, (0, 0, 20), lands at z = -10 +
    // 20 = 10, the middle of the bay. The cases below move that point by its index, 6.
    const json points =
        json::array({{0, 0, 0}, {0, 0, 3}, {0, 0, 6}, {0, 0, 10}, {0, 0, 14}, {0, 0, 17}, {0, 0, 20}});
    return {
        {"name", "Spot"},
        {"lot", {{"size", {20, 30}}}},
        {"BeatTime", 10},
        {"TimeForLevel", 30},
        {"markings", json::array({{{"kind", "bay"}, {"position", {0, 0, 10}}, {"size", {2.8, 5.4}}}})},
        {"moves", json::array({{{"path", {{"position", {0, 0, -10}}, {"yaw", 0}, {"points", points}}}}})}};
}

TEST(LevelSpots, EverySpotMustLieInABay) {
    struct Case {
        const char* what;
        // Changes the level in place, so a case states only how it differs from the valid one.
        std::function<void(json&)> edit;
        bool loads;
    };
    const Case cases[] = {
        {"in its bay", [](json&) {}, true},
        {"far away and up",
         [](json& j) {
             j["moves"][0]["path"]["points"][6] = {999, 999, 999};
         },
         false},
        {"beside the bay",
         [](json& j) {
             // In the world this is (2, 0, 10), and the bay is 2.8 wide, so its side lies at x =
             // 1.4.
             j["moves"][0]["path"]["points"][6] = {2, 0, 20};
         },
         false},
        {"past the bay's end",
         [](json& j) {
             // The spot comes to z = -10 + 23 = 13, while the bay, 5.4 long around z = 10, ends at
             // 12.7.
             j["moves"][0]["path"]["points"][6] = {0, 0, 23};
         },
         false},
        {"above the bay",
         [](json& j) {
             // Seen from above this is still the bay's middle, so height alone must refuse it.
             j["moves"][0]["path"]["points"][6] = {0, 5, 20};
         },
         false},
        {"no bay at all", [](json& j) { j.erase("markings"); }, false},
        {"a line is not a bay", [](json& j) { j["markings"][0]["kind"] = "line"; }, false},
        // The path's pose carries the spot: turned a quarter, it ends at (20, 0, -10).
        {"turned away from the bay", [](json& j) { j["moves"][0]["path"]["yaw"] = 90; }, false},
        {"turned with its bay",
         [](json& j) {
             j["moves"][0]["path"]["yaw"] = 90;
             j["markings"][0]["position"] = {20, 0, -10};
             j["markings"][0]["yaw"] = 90;
         },
         true},
        {"at the corner of a turned bay",
         [](json& j) {
             // Turned a quarter, the bay reaches 2.7 along x and 1.4 along z. The spot at (2.6, 0,
             // 11.3) is off its middle by 2.6 and 1.3, so it just fits; with the bay's yaw
             // ignored, 2.6 would exceed 1.4 and be refused.
             j["markings"][0]["yaw"] = 90;
             j["moves"][0]["path"]["points"][6] = {2.6, 0, 21.3};
         },
         true},
    };
    for (const Case& c : cases) {
        // Built afresh for each case, or one case's edit would carry over into the next.
        json level = oneMoveLevel();
        c.edit(level);
        const LevelParse parse = parseLevel(level.dump(), "spot.json");
        EXPECT_EQ(parse.level.has_value(), c.loads) << c.what << ": " << parse.error;
        if (!c.loads) {
            // The full message is compared so that a level refused for some other fault does not
            // pass. Even with the markings gone, the error points at the spot.
            EXPECT_EQ(parse.error, "spot.json: /moves/0/path/points/6: the spot (point 6) must lie in a bay")
                << c.what;
        }
    }
}

TEST(LevelText, RefusesRepeatedKeysAndNumbersNoFloatHolds) {
    struct Case {
        const char* what;
        // Raw text, because a json object keeps one value per key and could not carry a repeated
        // one.
        std::string text;
        std::string error;
    };
    const std::string valid = oneMoveLevel().dump();
    // The first case drops the valid level's opening brace and puts a second BeatTime before the
    // rest. The deep one lacks a name and a lot, yet the repeated key is what must be reported.
    // The broken text is 9 characters long, so its end is met at column 10.
    const Case cases[] = {
        {"a repeated top-level key", "{\"BeatTime\": 1, " + valid.substr(1),
         "lvl.json: /: the key \"BeatTime\" appears twice"},
        {"a repeated key deep down", R"({"moves": [{"path": {"yaw": 0, "yaw": 90}}]})",
         "lvl.json: /moves/0/path: the key \"yaw\" appears twice"},
        {"a number past any double", R"({"BeatTime": 1e400})", "lvl.json: a number too large to hold"},
        {"broken JSON", "{\"name\": ",
         "lvl.json: line 1, column 10: not valid JSON: unexpected end of input; expected '[', '{', or a "
         "literal"},
    };
    for (const Case& c : cases) {
        const LevelParse parse = parseLevel(c.text, "lvl.json");
        EXPECT_FALSE(parse.level) << c.what;
        EXPECT_EQ(parse.error, c.error) << c.what;
    }
}

TEST(DataFiles, OnlyRegularFilesUpToTheLimitAreRead) {
    test::ScratchDir dir;
    const fs::path big = dir.path() / "big.json";
    // One byte over the limit. The temporary stream closes at the end of the statement, so the
    // whole file is on disk before it is loaded.
    std::ofstream(big) << std::string(kMaxLevelFileBytes + 1, ' ');
    const fs::path fifo = dir.path() / "pipe.json";
    // Without the pipe its case would meet an absent file and a different reason, so the test
    // stops here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path folder = dir.path() / "folder.json";
    fs::create_directory(folder);
    const fs::path link = dir.path() / "link.json";
    fs::create_symlink("/dev/zero", link);
    struct Case {
        fs::path path;
        std::string reason;
    };
    const Case cases[] = {
        {"/dev/zero", "is not a regular file"},
        {link, "is not a regular file"},
        {fifo, "is not a regular file"},
        {folder, "is not a regular file"},
        {big, "is larger than the 262144-byte limit"},
        {dir.path() / "absent.json", "cannot be read"},
    };
    for (const Case& c : cases) {
        // Returns at once: nothing waits on the pipe's writer or reads the device.
        const LevelParse parse = loadLevelFile(c.path);
        EXPECT_FALSE(parse.level) << c.path;
        EXPECT_EQ(parse.error, c.path.string() + ": " + c.reason);
    }
    // Exactly at the limit it is read, and then judged as JSON.
    const std::string text = oneMoveLevel().dump();
    // JSON allows trailing spaces, so the padding brings the file to the limit and leaves the
    // level valid. The subtraction is unsigned and needs the text to be shorter than the limit.
    std::ofstream(big, std::ios::trunc) << text << std::string(kMaxLevelFileBytes - text.size(), ' ');
    EXPECT_EQ(fs::file_size(big), kMaxLevelFileBytes);
    EXPECT_TRUE(loadLevelFile(big).level) << loadLevelFile(big).error;
}

TEST(DataFiles, TheCatalogueNamesLevelsOnlyInsideTheDataFolder) {
    test::ScratchDir dir;
    // The level files come along so that the other entries still name files that exist, leaving
    // the replaced entry as the only fault.
    fs::copy(fs::path(TARVELLO_SOURCE_DATA_DIR) / "levels", dir.path() / "levels",
             fs::copy_options::recursive);
    std::ifstream in(fs::path(TARVELLO_SOURCE_DATA_DIR) / "catalogue.json");
    const json shipped = json::parse(in);
    struct Case {
        const char* name;
        std::string error; // after the catalogue's path
    };
    // Joining an absolute path to a folder yields the absolute path alone, so the folder would not
    // hold it in. The last name starts inside the data folder but climbs out in the middle, so a
    // look at its start is not enough.
    const Case cases[] = {
        {"/dev/zero", ": /levels/2: a level file is named relative to the data folder, without \"..\""},
        {"../levels/level_002.json",
         ": /levels/2: a level file is named relative to the data folder, without \"..\""},
        {"levels/../../x.json",
         ": /levels/2: a level file is named relative to the data folder, without \"..\""},
    };
    for (const Case& c : cases) {
        json catalogue = shipped;
        catalogue["levels"][2] = c.name;
        std::ofstream(dir.path() / "catalogue.json", std::ios::trunc) << catalogue.dump();
        const CatalogueRead read = readCatalogue(dir.path());
        EXPECT_FALSE(read.catalogue) << c.name;
        EXPECT_EQ(read.error, (dir.path() / "catalogue.json").string() + c.error) << c.name;
    }
    // A catalogue naming a key twice is refused like a level.
    std::ofstream(dir.path() / "catalogue.json", std::ios::trunc) << R"({"levels": [], "levels": []})";
    EXPECT_EQ(readCatalogue(dir.path()).error,
              (dir.path() / "catalogue.json").string() + ": /: the key \"levels\" appears twice");
}

} // namespace
} // namespace tv
