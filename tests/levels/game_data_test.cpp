#include "levels/GameData.h"
#include "levels/LevelController.h"
#include "platform/ScratchDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>

namespace tv {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json readJson(const fs::path& path) {
    std::ifstream in(path);
    return json::parse(in);
}

void writeJson(const fs::path& path, const json& j) {
    std::ofstream(path) << j.dump(2);
}

// A copy of the shipped data that a case may break.
struct GameDataTest : ::testing::Test {
    test::ScratchDir dir;
    void SetUp() override {
        const auto options = fs::copy_options::overwrite_existing | fs::copy_options::recursive;
        fs::copy(fs::path(TARVELLO_SOURCE_DATA_DIR) / "catalogue.json", dir.path() / "catalogue.json",
                 options);
        fs::copy(fs::path(TARVELLO_SOURCE_DATA_DIR) / "levels", dir.path() / "levels", options);
    }
    void edit(const std::string& file, const std::function<void(json&)>& change) {
        json j = readJson(dir.path() / file);
        change(j);
        writeJson(dir.path() / file, j);
    }
};

TEST_F(GameDataTest, LoadsTheShippedCatalogue) {
    GameData data;
    ASSERT_EQ(data.Load(TARVELLO_SOURCE_DATA_DIR), "");
    EXPECT_GE(data.levelsIndex().size(), GameData::kMinLevels);
    EXPECT_EQ(data.CarList.size(), 9u);
    EXPECT_GE(data.userNames().size(), 20u);
    for (int32_t index : data.levelsSequence())
        EXPECT_LT(index, static_cast<int32_t>(data.levelsIndex().size()));
    for (const auto& level : data.levelsIndex()) {
        auto* controller = level->root().getComponent<LevelController>();
        ASSERT_NE(controller, nullptr) << level->root().name();
        EXPECT_EQ(controller->movesToParking().size(), controller->playerPaths().size());
        EXPECT_EQ(controller->parkingTypes().size(), controller->playerPaths().size());
        EXPECT_EQ(controller->settingsTypes().size(), controller->playerPaths().size());
    }
}

TEST_F(GameDataTest, ABadFileLeavesTheCatalogueAsItWas) {
    struct Case {
        const char* what;
        std::function<void(GameDataTest&)> breakIt;
        std::string error; // after the scratch directory
    };
    // The shipped catalogue grows; the sequence's bound follows its length.
    std::ifstream shipped(std::string(TARVELLO_SOURCE_DATA_DIR) + "/catalogue.json");
    const int levelCount = static_cast<int>(json::parse(shipped)["levels"].size());
    const std::string pastTheEnd = std::to_string(levelCount);
    const Case cases[] = {
        {"a level with six points",
         [](GameDataTest& t) {
             t.edit("levels/level_007.json", [](json& j) { j["moves"][2]["path"]["points"].erase(1); });
         },
         "/levels/level_007.json: /moves/2/path/points: expected 7 points, got 6"},
        {"a car model past the car list",
         [](GameDataTest& t) {
             t.edit("levels/level_002.json", [](json& j) { j["parkedCars"][1]["model"] = 9; });
         },
         "/levels/level_002.json: /parkedCars/1/model: car model 9 is not in the car list (9 cars)"},
        {"a missing level file", [](GameDataTest& t) { fs::remove(t.dir.path() / "levels/level_009.json"); },
         "/levels/level_009.json: cannot be read"},
        {"too few levels",
         [](GameDataTest& t) {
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
         "/catalogue.json: byte 13: not valid JSON"},
    };
    for (const Case& c : cases) {
        SetUp(); // fresh copy: overwrite what the previous case broke
        GameData data;
        ASSERT_EQ(data.Load(dir.path()), "") << c.what;
        const auto levelsBefore = data.Levels;
        const auto namesBefore = data.UserNames;
        c.breakIt(*this);
        EXPECT_EQ(data.Load(dir.path()), dir.path().string() + c.error) << c.what;
        EXPECT_EQ(data.Levels, levelsBefore) << c.what;
        EXPECT_EQ(data.UserNames, namesBefore) << c.what;
    }
}

} // namespace
} // namespace tv
