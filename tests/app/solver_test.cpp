// The level solver through the real program: its script wins the level it
// was made for, its drag ranges hold, and bad requests are refused.

#include "RunTarvello.h"

#include <gtest/gtest.h>

using namespace tvtest;

namespace {

nlohmann::json solve(int level) {
    const RunResult r = runTarvello({"solve", "--level", std::to_string(level), "--json"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return nlohmann::json::parse(r.output.substr(r.output.find('{')));
}

// Plays a script on the level from the play world's start and returns the dump.
nlohmann::json play(int level, const nlohmann::json& script) {
    const auto dir = makeTempDir("tarvello-solver");
    writeFile(dir / "script.json", script.dump());
    const RunResult r =
        runTarvello({"--headless", "--world", "2", "--level", std::to_string(level), "--save-dir",
                     (dir / "save").string(), "--script", (dir / "script.json").string(), "--dump-state",
                     (dir / "dump.json").string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return readJson(dir / "dump.json");
}

// The script with every move's drag replaced by `drag` pixels.
nlohmann::json withDrag(nlohmann::json script, int drag) {
    int pressX = 0;
    for (auto& step : script) {
        if (step.contains("press"))
            pressX = step["press"][0];
        if (step.contains("release"))
            step["release"][0] = pressX + drag;
        if (step.contains("drag"))
            step["drag"][0] = pressX + drag;
    }
    return script;
}

} // namespace

TEST(LevelSolver, ItsScriptWinsTheFirstLevelAndAPlainTapCrashes) {
    const nlohmann::json result = solve(0);
    EXPECT_EQ(result["level"], 0);
    ASSERT_TRUE(result["solvable"]);
    ASSERT_EQ(result["moves"].size(), 1u);
    const auto& ranges = result["moves"][0]["drag_ranges"];
    ASSERT_FALSE(ranges.empty());
    for (const auto& range : ranges)
        EXPECT_FALSE(range[0] <= 0 && 0 <= range[1]) << "the first level needs a bend: " << range;

    const nlohmann::json won = play(0, result["script"]);
    EXPECT_TRUE(won["game"]["WinBool"]);
    EXPECT_FALSE(won["game"]["Lose"]);
    EXPECT_EQ(won["game"]["MoveCount"], 1);
    EXPECT_EQ(won["profile"]["Lvl"], 1);
    EXPECT_EQ(won["game"]["player_cars"][0]["tag"], "StaticCar");

    // A drag from inside a reported range parks too; none at all crashes.
    const int edge = ranges[0][0];
    EXPECT_TRUE(play(0, withDrag(result["script"], edge))["game"]["WinBool"]);
    const nlohmann::json tapped = play(0, withDrag(result["script"], 0));
    EXPECT_TRUE(tapped["game"]["Lose"] || tapped["profile"]["Hearts"] < 5);
    EXPECT_FALSE(tapped["game"]["WinBool"]);
}

TEST(LevelSolver, RefusesALevelTheCatalogueDoesNotHave) {
    const RunResult r = runTarvello({"solve", "--level", "999"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("there is no level 999 (the catalogue has"), std::string::npos) << r.output;
    EXPECT_NE(runTarvello({"solve"}).exitCode, 0);
    EXPECT_NE(runTarvello({"levels"}).exitCode, 0);
}
