// The hazard levels through the real program: the solver waits for a moving
// hazard and its script holds the wait, a hazard that cannot matter fails
// the check, hazards show in the dump and repeat exactly for a seed.

#include "RunTarvello.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

using namespace tvtest;

namespace {

namespace fs = std::filesystem;

const fs::path kData = TARVELLO_SOURCE_DATA_DIR;

// Plays a script on a level and returns the dump; extra arguments go first.
nlohmann::json play(int level, const nlohmann::json& script, std::vector<std::string> extra = {}) {
    const auto dir = makeTempDir("tarvello-hazards");
    writeFile(dir / "script.json", script.dump());
    extra.insert(extra.end(), {"--headless", "--world", "2", "--level", std::to_string(level), "--save-dir",
                               (dir / "save").string(), "--script", (dir / "script.json").string(),
                               "--dump-state", (dir / "dump.json").string()});
    const RunResult r = runTarvello(extra);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return readJson(dir / "dump.json");
}

// A press and release at the screen centre after the start's 1.5 s, then `after` seconds.
nlohmann::json tap(double after) {
    return nlohmann::json::array(
        {{{"wait", 1.5}}, {{"press", {270, 480}}}, {{"release", {270, 480}}}, {{"wait", after}}});
}

std::string failReason(const nlohmann::json& dump) {
    for (const auto& e : dump["analytics"])
        if (e["event"] == "level_failed")
            return e["reason"];
    return "";
}

} // namespace

TEST(HazardLevels, TheSolverWaitsForTheBarrierArmAndItsScriptHoldsTheWait) {
    const int level = catalogueIndexOf("level_041");
    const RunResult r = runTarvello({"solve", "--level", std::to_string(level), "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json result = nlohmann::json::parse(r.output.substr(r.output.find('{')));
    ASSERT_TRUE(result["solvable"]);
    const double wait = result["moves"][0]["wait"];
    EXPECT_GT(wait, 0.0) << "no drag gets under the closed arm";
    EXPECT_TRUE(result["idle_hazards"].empty());
    // The script waits that long between the start and the press.
    const nlohmann::json& script = result["script"];
    ASSERT_GE(script.size(), 3u);
    EXPECT_EQ(script[1], nlohmann::json({{"wait", wait}}));
    EXPECT_TRUE(script[2].contains("press"));

    const nlohmann::json won = play(level, script);
    EXPECT_TRUE(won["game"]["WinBool"]);
    // A plain tap runs into the gate's wall, however long it waits.
    EXPECT_EQ(failReason(play(level, tap(1.0))), "Fail");
    // The same drag without the wait drives into the closed arm, which
    // breaks off and falls free.
    nlohmann::json early = script;
    early.erase(early.begin() + 1);
    early.back() = nlohmann::json::object({{"wait", 1.0}});
    const nlohmann::json lost = play(level, early);
    EXPECT_EQ(failReason(lost), "Oops");
    EXPECT_TRUE(lost["game"]["hazards"]["barriers"][0]["arm_free"]);
}

TEST(HazardLevels, AMovingHazardThatNeverReachesTheRouteFailsTheCheck) {
    const auto data = makeTempDir("tarvello-idle");
    fs::copy(kData, data, fs::copy_options::recursive);
    nlohmann::json level = readJson(data / "levels/level_000.json");
    // A pedestrian pacing in a far corner, well away from the only route.
    level["pedestrians"] = {{{"from", {-9, 0, -16}}, {"to", {-6, 0, -16}}, {"speed", 0.02}}};
    writeFile(data / "levels/level_000.json", level.dump());
    const RunResult r = runTarvello({"--data-dir", data.string(), "solve", "--level", "0", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json result = nlohmann::json::parse(r.output.substr(r.output.find('{')));
    EXPECT_TRUE(result["solvable"]);
    EXPECT_EQ(result["idle_hazards"], nlohmann::json::array({"pedestrians Pedestrian_0/Walker"}));

    nlohmann::json catalogue = readJson(data / "catalogue.json");
    catalogue["levels"] = nlohmann::json::array();
    for (int i = 0; i < 6; ++i)
        catalogue["levels"].push_back("levels/level_00" + std::to_string(i) + ".json");
    catalogue["LevelsSequence"] = {0, 1, 2, 3, 4, 5};
    writeFile(data / "catalogue.json", catalogue.dump());
    const RunResult check = runTarvello({"--data-dir", data.string(), "levels", "check"});
    EXPECT_EQ(check.exitCode, 1) << check.output;
    EXPECT_NE(check.output.find("level 0: FAILED: a moving hazard never reaches the route"),
              std::string::npos)
        << check.output;
    EXPECT_NE(check.output.find("pedestrians Pedestrian_0/Walker never reaches the route"),
              std::string::npos);
    EXPECT_NE(check.output.find("5 of 6 levels pass"), std::string::npos) << check.output;
}

// The solver's winning script with `wait` more seconds before the press,
// ending `after` seconds after the release.
nlohmann::json pressedLater(const nlohmann::json& script, double wait, double after) {
    nlohmann::json later = script;
    later.insert(later.begin() + 1, nlohmann::json::object({{"wait", wait}}));
    later.back() = nlohmann::json::object({{"wait", after}});
    return later;
}

TEST(HazardLevels, AHitPedestrianLiesDownInTheDumpAfterAnOops) {
    const int level = catalogueIndexOf("level_044");
    const RunResult r = runTarvello({"solve", "--level", std::to_string(level), "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json script = nlohmann::json::parse(r.output.substr(r.output.find('{')))["script"];
    // The winning drag, pressed when a walker is on the crossing.
    nlohmann::json dump = {{"analytics", nlohmann::json::array()}};
    for (double wait = 0.5; wait <= 6.0 && failReason(dump) != "Oops"; wait += 0.5)
        dump = play(level, pressedLater(script, wait, 0.8));
    ASSERT_EQ(failReason(dump), "Oops");
    const nlohmann::json& hazards = dump["game"]["hazards"];
    EXPECT_EQ(hazards["pedestrians_down"], 1);
    int walking = 0;
    for (const auto& p : hazards["pedestrians"]) {
        walking += p["IsMove"].get<bool>();
        EXPECT_GE(p["look"], 0);
        EXPECT_TRUE(p["emoji"].is_null()) << "a hit takes the emoji away";
    }
    EXPECT_EQ(walking, 1);
    EXPECT_EQ(dump["texts"]["OopsTxtObjectLabel"], "Oops");
}

TEST(HazardLevels, TheSameSeedAndScriptGiveTheSameDumpAndAnotherSeedAnother) {
    const int level = catalogueIndexOf("level_049");
    const nlohmann::json script = tap(2.5);
    const nlohmann::json first = play(level, script, {"--seed", "5", "--clock", "1798034709"});
    const nlohmann::json second = play(level, script, {"--seed", "5", "--clock", "1798034709"});
    EXPECT_EQ(first.dump(), second.dump());
    const nlohmann::json other = play(level, script, {"--seed", "6", "--clock", "1798034709"});
    // Lanes, cones and lamps draw from the seeded generator.
    EXPECT_NE(first["game"]["hazards"].dump(), other["game"]["hazards"].dump());
    // Every hazard kind of the level shows its state.
    const nlohmann::json& h = first["game"]["hazards"];
    EXPECT_EQ(h["lanes"].size(), 1u);
    EXPECT_EQ(h["circling_cars"].size(), 1u);
    EXPECT_EQ(h["cones"].size(), 3u);
    EXPECT_EQ(h["bonuses"].size(), 2u);
    int blinking = 0;
    for (const auto& car : h["obstacle_cars"])
        blinking += car["IsSignal"].get<bool>();
    EXPECT_GE(blinking, 2) << "the two parked cars set to blink from the start";
}

TEST(HazardLevels, AGasMoveLeavesItsPickupCollectedAndItsEffectAtTheSpot) {
    const int level = catalogueIndexOf("level_003");
    const RunResult r = runTarvello({"solve", "--level", std::to_string(level), "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json result = nlohmann::json::parse(r.output.substr(r.output.find('{')));
    const nlohmann::json before = play(level, tap(0.0));
    EXPECT_EQ(before["game"]["hazards"]["bonuses"],
              nlohmann::json::array({{{"collected", false}, {"name", "Bonuses/FuelPickup_0"}}}));
    const nlohmann::json won = play(level, result["script"]);
    ASSERT_TRUE(won["game"]["WinBool"]);
    EXPECT_TRUE(won["game"]["hazards"]["bonuses"][0]["collected"]);
    const auto& objects = won["objects"];
    EXPECT_NE(std::find(objects.begin(), objects.end(), "FuelEffect"), objects.end());
    EXPECT_EQ(std::find(objects.begin(), objects.end(), "EnergyEffect"), objects.end());
}
