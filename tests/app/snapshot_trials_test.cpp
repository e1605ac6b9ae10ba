// What the solver's trials rest on: steps appended to a run on its last wait
// play as if the script had held them all along, and trials run side by side
// find what trials one after another find.

#include "app/Application.h"
#include "app/LevelSolver.h"
#include "app/Script.h"
#include "platform/core/Engine.h"
#include "worlds/Worlds.h"

#include "RunTarvello.h"

#include <gtest/gtest.h>

using namespace tv;

namespace {

AppOptions optionsFor(const std::filesystem::path& dir, const nlohmann::json& script, int level) {
    std::filesystem::create_directories(dir);
    tvtest::writeFile(dir / "script.json", script.dump());
    AppOptions o;
    o.headless = true;
    o.world = 2;
    o.level = level;
    o.clock = 1700000000;
    o.saveDir = (dir / "save").string();
    o.dataDir = TARVELLO_SOURCE_DATA_DIR;
    o.script = (dir / "script.json").string();
    o.scratchStore = true;
    return o;
}

// The whole dump once the script is done and a second more has passed.
nlohmann::json finish(Application& app) {
    while (!app.scriptDone())
        app.runHeadlessFrame();
    for (int i = 0; i < 60; ++i)
        app.runHeadlessFrame();
    EXPECT_TRUE(app.scriptError().empty()) << app.scriptError();
    return app.engine().stateDump().build();
}

nlohmann::json slice(const nlohmann::json& script, size_t from, size_t to) {
    nlohmann::json out = nlohmann::json::array();
    for (size_t i = from; i < to && i < script.size(); ++i)
        out.push_back(script[i]);
    return out;
}

} // namespace

TEST(AppendedScript, PlaysAsIfTheScriptHeldItAllAlong) {
    // Two moves of level 4, and a wait before the second press.
    nlohmann::json whole = solutionScript({-120, 150}, {0.0, 1.0}, 540, 960);
    // Where the first move's last wait ends: the start's wait, six pointer steps, the wait.
    const size_t cut = 1 + 6 + 1;
    ASSERT_TRUE(whole[cut - 1].contains("wait"));
    const auto dir = tvtest::makeTempDir("tarvello-appended");

    resetGameForNewRun();
    Application together(optionsFor(dir / "together", whole, 4));
    ASSERT_EQ(together.startHeadless(), 0);
    const nlohmann::json expected = finish(together);

    resetGameForNewRun();
    Application appended(optionsFor(dir / "appended", slice(whole, 0, cut), 4));
    ASSERT_EQ(appended.startHeadless(), 0);
    while (!appended.scriptOnItsLastWait() && !appended.scriptDone())
        appended.runHeadlessFrame();
    ASSERT_TRUE(appended.scriptOnItsLastWait()) << "the first move's wait is still running";
    appended.appendScript(parseScript(slice(whole, cut, whole.size()).dump()).steps);
    const nlohmann::json played = finish(appended);

    EXPECT_EQ(played.dump(), expected.dump());
    EXPECT_EQ(played["game"]["MoveCount"], expected["game"]["MoveCount"]);
    std::filesystem::remove_all(dir);
}

TEST(ForkedTrials, SideBySideTheyFindWhatOneAfterAnotherFinds) {
    SolverSettings settings;
    settings.level = 4;
    settings.dataDir = TARVELLO_SOURCE_DATA_DIR;
    settings.jobs = 1;
    const SolveResult alone = solveLevel(settings);
    ASSERT_TRUE(alone.error.empty()) << alone.error;
    ASSERT_TRUE(alone.solvable);
    ASSERT_EQ(alone.moves.size(), 2u);
    settings.jobs = 5;
    const SolveResult together = solveLevel(settings);
    EXPECT_EQ(together.toJson().dump(), alone.toJson().dump());
    EXPECT_EQ(together.tapWins, alone.tapWins);
}
