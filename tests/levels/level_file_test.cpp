/*
 * Tests the path from the text of a level file to objects in a running world. A small valid level
 * is built as JSON, changed in one place and dumped to text, and the parser must return either a
 * description or an error naming the file, the place and the reason. Later tests build a prefab
 * from the valid level, instantiate it and check that the copy's controller, paths, colliders and
 * traffic car match the description. Many expected numbers depend on the minimal level, so a
 * change there reaches most of the tests.
 */
#include "levels/LevelFile.h"
#include "levels/LevelPrefab.h"
#include "platform/core/Engine.h"
#include "platform/physics/Colliders.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <string>

namespace tv {
namespace {

using nlohmann::json;

// A small valid level; each case below breaks one thing in it.
json minimalLevel() {
    // Seven points make two cubic segments, since 3 * 2 + 1 = 7. They lie on one straight line, so
    // the route is 20 m long, and the case of a traffic car starting at 25 is past its end.
    const json points =
        json::array({{0, 0, 0}, {0, 0, 3}, {0, 0, 6}, {0, 0, 10}, {0, 0, 14}, {0, 0, 17}, {0, 0, 20}});
    // Local points are offset by the position, so the route runs from z = -10 to z = 10, where the
    // bay is. The moves and the traffic car share it.
    json path = {{"position", {0, 0, -10}}, {"yaw", 0}, {"points", points}};
    // The lists are marked as arrays because a bare brace list whose entries are all pairs
    // starting with a text is taken for an object. The second move gives nothing but its path,
    // which lets the tests see the defaults.
    return {
        {"name", "Test"},
        {"lot", {{"size", {20, 30}}}},
        {"BeatTime", 10},
        {"TimeForLevel", 30},
        // Both moves park at (0, 0, 10).
        {"markings", json::array({{{"kind", "bay"}, {"position", {0, 0, 10}}, {"size", {2.8, 5.4}}}})},
        {"obstacles",
         json::array(
             {{{"kind", "pillar"}, {"shape", "cylinder"}, {"position", {0, 0, 0}}, {"size", {1, 3, 1}}}})},
        {"parkedCars", json::array({{{"position", {3, 0, 10}}, {"yaw", 0}, {"model", 2}, {"color", 1}}})},
        {"moves", json::array({{{"path", path}, {"parkingType", "Parallel"}, {"settingsType", "Gas"}},
                               {{"path", path}}})},
        {"traffic",
         json::array({{{"path", path}, {"model", 0}, {"speed", 0.1}, {"brakes", 0.01}, {"gain", 50}}})},
        {"trafficStarts", json::array({0, nullptr})}};
}

TEST(LevelFileTest, ReadsAValidLevel) {
    const LevelParse parse = parseLevel(minimalLevel().dump(), "test.json");
    ASSERT_TRUE(parse.level) << parse.error;
    const LevelDesc& level = *parse.level;
    ASSERT_EQ(level.moves.size(), 2u);
    EXPECT_EQ(level.moves[0].parkingType, LevelController::ParkingType::Parallel);
    EXPECT_EQ(level.moves[0].settingsType, LevelController::SettingsType::Gas);
    // The second move names no parking type and falls back to Usual.
    EXPECT_EQ(level.moves[1].parkingType, LevelController::ParkingType::Usual);
    // Without a guide the guide is the player path.
    EXPECT_EQ(level.moves[1].guide.points, level.moves[1].path.points);
    EXPECT_EQ(level.obstacles[0].shape, ObstacleShape::Cylinder);
    // A null entry means that no car belongs to that move and is read as -1. A list missing from
    // the file stays empty, so code using it cannot count on one entry per move.
    EXPECT_EQ(level.trafficStarts, (std::vector<int>{0, -1}));
    EXPECT_TRUE(level.trafficStops.empty());
}

// A bound is a value like any other: the ends of each documented range are taken.
TEST(LevelFileTest, TakesValuesOnTheirBounds) {
    // The first round takes the lower bounds and the second the upper ones. The lane has a range
    // of its own, so its speed is 0.01 when the walker's is 0.001, and 100 when it is 10.
    for (const double speed : {0.001, 10.0}) {
        json level = minimalLevel();
        level["pedestrians"] = {{{"from", {0, 0, 0}}, {"to", {3, 0, 0}}, {"speed", speed}}};
        level["lanes"] = {{{"position", {0, 0, 0}},
                           {"length", 10},
                           {"speed", speed == 10.0 ? 100.0 : 0.01},
                           {"cars", {{{"model", 1}}, {{"model", 2}}}}}};
        const LevelParse parse = parseLevel(level.dump(), "test.json");
        ASSERT_TRUE(parse.level) << speed << ": " << parse.error;
        EXPECT_FLOAT_EQ(parse.level->pedestrians[0].speed, static_cast<float>(speed));
    }
}

TEST(LevelFileTest, RefusesBadFieldsWithTheirPlace) {
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        std::string error;
    };
    // Each edit breaks one thing, so the error can come from one check only. NaN has no form in
    // JSON and is dumped as null, which explains the wording expected there. The value 1e39 is a
    // valid double but too large for a float, so the range has to be checked before the number is
    // narrowed.
    const Case cases[] = {
        {"missing field", [](json& j) { j.erase("BeatTime"); }, "test.json: /: missing field \"BeatTime\""},
        {"wrong type", [](json& j) { j["TimeForLevel"] = "30"; },
         "test.json: /TimeForLevel: expected a whole number, got a text"},
        {"fraction for a whole number", [](json& j) { j["BeatTime"] = 2.5; },
         "test.json: /BeatTime: expected a whole number, got a fraction"},
        {"out of range", [](json& j) { j["TimeForLevel"] = 0; },
         "test.json: /TimeForLevel: expected a whole number in [1, 3600], got 0"},
        {"six points", [](json& j) { j["moves"][1]["path"]["points"].erase(6); },
         "test.json: /moves/1/path/points: expected 7 points, got 6"},
        {"point 0 off the car",
         [](json& j) {
             // Off the origin by one metre. The route starts at the car itself, so the only local
             // value allowed for this point is zero.
             j["moves"][0]["path"]["points"][0] = {1, 0, 0};
         },
         "test.json: /moves/0/path/points/0: point 0 is the car and must be the local origin [0, 0, 0]"},
        {"point with two values",
         [](json& j) {
             j["moves"][0]["path"]["points"][3] = {1, 0};
         },
         "test.json: /moves/0/path/points/3: expected 3 values, got 2"},
        {"huge coordinate", [](json& j) { j["obstacles"][0]["position"][0] = 1e300; },
         "test.json: /obstacles/0/position/0: expected a number in [-1000, 1000], got 1e+300"},
        {"overflowing coordinate", [](json& j) { j["moves"][0]["path"]["position"][2] = 1e39; },
         "test.json: /moves/0/path/position/2: expected a number in [-1000, 1000], got 1e+39"},
        {"NaN written out", [](json& j) { j["obstacles"][0]["size"][1] = std::nan(""); },
         "test.json: /obstacles/0/size/1: expected a number, got null"},
        {"unknown parking type", [](json& j) { j["moves"][0]["parkingType"] = "Diagonal"; },
         "test.json: /moves/0/parkingType: unknown value \"Diagonal\", expected one of \"Usual\", "
         "\"Parallel\", "
         "\"Backfront\""},
        {"unknown obstacle kind", [](json& j) { j["obstacles"][0]["kind"] = "tree"; },
         "test.json: /obstacles/0/kind: unknown value \"tree\", expected one of \"wall\", \"pillar\", "
         "\"planter\", "
         "\"kerb\", \"booth\""},
        {"misspelt field", [](json& j) { j["BeatTme"] = 3; },
         "test.json: /BeatTme: unknown field \"BeatTme\""},
        {"per-move list too short", [](json& j) { j["trafficStarts"] = {0}; },
         "test.json: /trafficStarts: expected one entry per move (2), got 1"},
        {"per-move entry past the traffic list",
         [](json& j) {
             // Two entries match the two moves, so the length check passes. The level has one
             // traffic car, which makes 0 the only valid index and gives the range [0, 0].
             j["trafficStops"] = {nullptr, 1};
         },
         "test.json: /trafficStops/1: expected a whole number in [0, 0], got 1"},
        {"no moves", [](json& j) { j["moves"] = json::array(); },
         "test.json: /moves: expected 1 to 8 moves, got 0"},
        {"guide of five points",
         [](json& j) {
             // A guide may have another number of points than the player path, but it still has to
             // be a Bezier path. Removing two of seven leaves five, which is not 3k + 1. The
             // expected text stops after the place, so this case does not pin the wording of the
             // reason.
             j["moves"][0]["guide"] = j["moves"][0]["path"];
             j["moves"][0]["guide"]["points"].erase(0);
             j["moves"][0]["guide"]["points"].erase(0);
         },
         "test.json: /moves/0/guide/points: "},
        {"uneven cylinder",
         [](json& j) {
             // For a cylinder x and z are both the diameter, and 1 against 2 would be an oval.
             j["obstacles"][0]["size"] = {1, 3, 2};
         },
         "test.json: /obstacles/0/size: a cylinder's x and z are its diameter and must be equal"},
        {"lane of one car",
         [](json& j) {
             // A list with one car is well formed, so what refuses it is the lane's own minimum of
             // two.
             j["lanes"] = {
                 {{"position", {0, 0, 0}}, {"length", 10}, {"speed", 3}, {"cars", {{{"model", 1}}}}}};
         },
         "test.json: /lanes/0/cars: a lane needs at least 2 cars, got 1"},
        {"train of length 0",
         [](json& j) {
             j["trains"] = {{{"position", {0, 0, 0}}, {"yaw", 90}, {"length", 0}, {"speed", 10}}};
         },
         "test.json: /trains/0/length: expected a number in [1, 1000], got 0"},
        {"train of too many wagons",
         [](json& j) {
             // One more than the largest number of wagons allowed. Leaving the field out is valid,
             // and so is 0.
             j["trains"] = {{{"position", {0, 0, 0}}, {"length", 40}, {"speed", 10}, {"wagons", 9}}};
         },
         "test.json: /trains/0/wagons: expected a whole number in [0, 8], got 9"},
        {"pedestrian walking backwards",
         [](json& j) {
             // The direction of a walk comes from its two ends, so the speed has to be positive.
             j["pedestrians"] = {{{"from", {0, 0, 0}}, {"to", {3, 0, 0}}, {"speed", -0.02}}};
         },
         "test.json: /pedestrians/0/speed: expected a number in [0.001, 10], got -0.02"},
        {"pedestrian whose ends coincide",
         [](json& j) {
             // Both ends are the same point, so the walk has length 0 and gives no direction to
             // walk in.
             j["pedestrians"] = {{{"from", {2, 0, 1}}, {"to", {2, 0, 1}}, {"speed", 0.02}}};
         },
         "test.json: /pedestrians/0/to: the walk must be longer than 0.1 m"},
        {"lane with a negative speed",
         [](json& j) {
             j["lanes"] = {{{"position", {0, 0, 0}},
                            {"length", 10},
                            {"speed", -3},
                            {"cars", {{{"model", 1}}, {{"model", 2}}}}}};
         },
         "test.json: /lanes/0/speed: expected a number in [0.01, 100], got -3"},
        {"circling car whose turn does not fit its speed",
         [](json& j) {
             // The turn has to agree with the circle: 8 m/s on a radius of 4 m is 2 radians per
             // second, or 0.04 radians at 50 steps per second, which is about 2.29 degrees per
             // step. A turn of 10 is far from that.
             j["circlingCars"] = {
                 {{"position", {0, 0, 0}}, {"model", 1}, {"radius", 4}, {"speed", 8}, {"rotateSpeed", 10}}};
         },
         "test.json: /circlingCars/0/rotateSpeed: at 8.000000 m/s a circle of 4.000000 m turns about "
         "2.291831 "
         "degrees per step"},
        {"traffic car starting past its route", [](json& j) { j["traffic"][0]["startPosition"] = 25; },
         "test.json: /traffic/0/startPosition: the car would start past the end of its 20.000000 m route"},
        {"barricade too wide",
         [](json& j) {
             j["barricades"] = {{{"position", {0, 0, 0}}, {"width", 12}}};
         },
         "test.json: /barricades/0/width: expected a number in [0.5, 8], got 12"},
        {"negative model", [](json& j) { j["parkedCars"][0]["model"] = -1; },
         "test.json: /parkedCars/0/model: expected a whole number in [0, 99], got -1"},
        {"root not an object", [](json& j) { j = json::array(); },
         "test.json: /: expected an object, got an array"},
        {"lot too narrow",
         [](json& j) {
             // The first size is fine and the second is below the minimum of 4, so the place in
             // the error ends in the index 1.
             j["lot"]["size"] = {30, 2};
         },
         "test.json: /lot/size/1: expected a number in [4, 1000], got 2"},
        {"position not an array", [](json& j) { j["markings"][0]["position"] = 3; },
         "test.json: /markings/0/position: expected an array, got a number"},
        {"yaw as a text", [](json& j) { j["parkedCars"][0]["yaw"] = "90"; },
         "test.json: /parkedCars/0/yaw: expected a number, got a text"},
        {"colour as a fraction", [](json& j) { j["parkedCars"][0]["color"] = 1.5; },
         "test.json: /parkedCars/0/color: expected a whole number, got a fraction"},
        {"unknown shape", [](json& j) { j["obstacles"][0]["shape"] = "cone"; },
         "test.json: /obstacles/0/shape: unknown value \"cone\", expected one of \"box\", \"cylinder\""},
        {"signal as a number", [](json& j) { j["parkedCars"][0]["signal"] = 1; },
         "test.json: /parkedCars/0/signal: expected true or false, got a number"},
        {"guide not an object", [](json& j) { j["moves"][0]["guide"] = json::array(); },
         "test.json: /moves/0/guide: expected an object, got an array"},
        {"underground as a text", [](json& j) { j["IsUndergroundParking"] = "yes"; },
         "test.json: /IsUndergroundParking: expected true or false, got a text"},
    };
    for (const Case& c : cases) {
        // A fresh level for each case, so that no edit carries over into the next one.
        json level = minimalLevel();
        c.edit(level);
        const LevelParse parse = parseLevel(level.dump(), "test.json");
        EXPECT_FALSE(parse.level) << c.what;
        // Only the beginning is compared, as long as the expected text. A case may leave off the
        // end of a message, but one that gives the full message would not notice extra words after
        // it.
        EXPECT_EQ(parse.error.substr(0, c.error.size()), c.error) << c.what << ": " << parse.error;
    }
}

TEST(LevelFileTest, HazardsTakeTheirDefaults) {
    json j = minimalLevel();
    j["parkedCars"][0]["signal"] = true;
    // No wagon count is given here, and the default expected below is 2.
    j["trains"] = {{{"position", {0, 0, 0}}, {"length", 40}, {"speed", 10}}};
    j["barricades"] = {{{"position", {1, 0, 2}}, {"yaw", 90}, {"width", 3}}};
    // The two cars are on the same circle. The first leaves the turn to be worked out, and the
    // second gives one that is a little off the exact value and turns the other way.
    j["circlingCars"] = {
        {{"position", {0, 0, 0}}, {"model", 1}, {"radius", 4}, {"speed", 8}},
        {{"position", {0, 0, 0}}, {"model", 1}, {"radius", 4}, {"speed", 8}, {"rotateSpeed", -2.2}}};
    const LevelParse parse = parseLevel(j.dump(), "test.json");
    ASSERT_TRUE(parse.level) << parse.error;
    const LevelDesc& level = *parse.level;
    EXPECT_TRUE(level.parkedCars[0].signal);
    EXPECT_EQ(level.trains[0].wagons, 2);
    ASSERT_EQ(level.barricades.size(), 1u);
    EXPECT_FLOAT_EQ(level.barricades[0].width, 3.0f);
    // Without a turn the circle's radius and speed give it, clockwise.
    EXPECT_NEAR(level.circlingCars[0].rotateSpeed, 8.0f / 4.0f / 50.0f * 180.0f / 3.14159265f, 1e-4f);
    // A turn given in the file is kept as written. It is neither replaced by the exact 2.29 nor
    // stripped of its sign.
    EXPECT_FLOAT_EQ(level.circlingCars[1].rotateSpeed, -2.2f);
}

TEST(LevelFileTest, BadJsonGivesTheLineColumnAndWhatWasExpected) {
    // The second comma is the fourteenth character, and after a first comma the parser expects the
    // next key, which explains the text literal in the message.
    const LevelParse parse = parseLevel("{\"name\": \"x\",, }", "broken.json");
    EXPECT_FALSE(parse.level);
    EXPECT_EQ(parse.error,
              "broken.json: line 1, column 14: not valid JSON: unexpected ','; expected string literal");
    // A file that cannot be opened is reported through the same error field as a bad one, without
    // a line or column.
    EXPECT_EQ(loadLevelFile("/nonexistent/level.json").error, "/nonexistent/level.json: cannot be read");
}

// Gives each test an engine with an empty world and a prefab built from the minimal level. The
// members are destroyed in reverse order, so the prefab goes before the engine.
struct LevelPrefabTest : ::testing::Test {
    Engine engine;
    std::unique_ptr<Prefab> prefab;
    void SetUp() override {
        engine.registerWorld(0, [](World&) {});
        // The world is loaded at once because the tests instantiate into engine.world() without
        // running a frame first.
        engine.loadWorldNow(0);
        const LevelParse parse = parseLevel(minimalLevel().dump(), "test.json");
        // A fatal failure in SetUp keeps the test body from running, so the bodies can use the
        // prefab without checking it.
        ASSERT_TRUE(parse.level) << parse.error;
        prefab = buildLevelPrefab(*parse.level, "level_test");
    }
};

TEST_F(LevelPrefabTest, CopiesCarryTheControllerAndItsPaths) {
    Object* level = engine.world()->instantiate(prefab->root());
    auto* controller = level->getComponent<LevelController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->bestTime(), 10);
    EXPECT_EQ(controller->timeForLevel(), 30);
    ASSERT_EQ(controller->playerPaths().size(), 2u);
    ASSERT_EQ(controller->movesToParking().size(), 2u);
    EXPECT_EQ(controller->parkingTypes()[0], LevelController::ParkingType::Parallel);
    for (const auto& path : controller->playerPaths()) {
        ASSERT_TRUE(path);
        // The references point into the copy, not the template.
        EXPECT_EQ(path->world(), engine.world());
        EXPECT_EQ(path->numPoints(), 7);
        // The path's first child must be the node named Elements. The traffic test below reaches
        // it by the same index, so the order of the children matters.
        EXPECT_EQ(path->node().child(0)->object().name(), "Elements");
        // Distance 0 is the start of the route in world space, here the path's own position at z =
        // -10.
        EXPECT_NEAR(path->pointAtDistance(0.0f).z, -10.0f, 1e-4f);
    }
    Object* pillar = level->findDescendant("Pillar_0");
    EXPECT_EQ(pillar->tag(), "StaticObstacle");
    ASSERT_NE(pillar->getComponent<CapsuleCollider>(), nullptr);
    // The level file gives a cylinder's diameter, and the collider takes a radius, so a size of 1
    // becomes 0.5.
    EXPECT_FLOAT_EQ(pillar->getComponent<CapsuleCollider>()->radius(), 0.5f);
    EXPECT_NE(pillar->getComponent<MeshRenderer>(), nullptr);
    ASSERT_NE(level->findChild("Ground")->getComponent<BoxCollider>(), nullptr);
    // The ground takes the lot's 20 by 30 as x and z, with a thickness of 0.1 between them.
    EXPECT_EQ(level->findChild("Ground")->getComponent<BoxCollider>()->size(), glm::vec3(20, 0.1f, 30));
    EXPECT_EQ(level->findDescendant("ParkedCar_0")->tag(), "StaticCar");
    // The slot keeps the model number from the file, which is the 2 given to the parked car in the
    // minimal level.
    EXPECT_EQ(level->findDescendant("ParkedCar_0")->getComponent<CarSlot>()->CarModelIndex, 2);
}

TEST_F(LevelPrefabTest, TrafficCarsFollowTheirMoves) {
    Object* level = engine.world()->instantiate(prefab->root());
    auto* controller = level->getComponent<LevelController>();
    auto* car = level->getComponentInChildren<ObstacleCarPathMooving>();
    ASSERT_NE(car, nullptr);
    // The list has one place per move, not per car. Its first place refers to the copied car, and
    // the second stands for the null in the file.
    ASSERT_EQ(controller->obstacleCarPathMoovingsMove.size(), 2u);
    EXPECT_EQ(controller->obstacleCarPathMoovingsMove[0].get(), car);

    controller->CheckObstacleCarPath(1); // no car tied to move 1
    EXPECT_FALSE(car->IsMove);
    // The minimal level gives no stops, so this call has no entry for move 0 and must leave the
    // brake alone.
    controller->StopObstacleCarPath(0); // the stop list is empty
    EXPECT_FALSE(car->BrakeBool);
    controller->CheckObstacleCarPath(0);
    EXPECT_TRUE(car->IsMove);
    // Starting the car also shows its route: the Elements node under its path must now be active.
    EXPECT_TRUE(car->Path->node().child(0)->object().activeSelf());
    // The level has moves 0 and 1, so 7 is out of range. Nothing is checked afterwards, and the
    // test is that the call returns without failing.
    controller->CheckObstacleCarPath(7); // past the moves
}

} // namespace
} // namespace tv
