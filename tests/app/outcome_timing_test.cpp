// The outcome timings of a level, seen from outside through the runner: the
// win screen after the last car's parking and the crash outcome after a
// crash. Runs with one seed are identical, so a first run finds when the
// event happened and a second one looks just before and just after.

#include "RunTarvello.h"
#include "app/LevelSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace tvtest;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The first level's car, as the solver plays it, up to the release.
nlohmann::json firstMove(int drag) {
    nlohmann::json steps = tv::solutionScript({drag}, 540, 960);
    steps.erase(steps.end() - 1);
    return steps;
}

struct Played {
    nlohmann::json end;
    std::vector<nlohmann::json> dumps;
};

// Plays the script on the first level, with a dump after each extra wait.
Played play(nlohmann::json script, const std::vector<double>& dumpsAt) {
    const auto dir = makeTempDir("tarvello-timing");
    double now = 0.0;
    for (const auto& step : script)
        if (step.contains("wait"))
            now += std::ceil(step["wait"].get<double>() * 60.0 - 1e-9) / 60.0;
        else if (step.contains("press") || step.contains("drag") || step.contains("release"))
            now += kFrame;
    for (size_t i = 0; i < dumpsAt.size(); ++i) {
        const double wait = std::max(0.0, dumpsAt[i] - now);
        script.push_back({{"frames", std::lround(wait / kFrame)}});
        now += static_cast<double>(std::lround(wait / kFrame)) * kFrame;
        script.push_back({{"dump", (dir / ("dump" + std::to_string(i) + ".json")).string()}});
    }
    writeFile(dir / "script.json", script.dump());
    const RunResult r = runTarvello({"--headless", "--world", "2", "--level", "0", "--save-dir",
                                     (dir / "save").string(), "--script", (dir / "script.json").string(),
                                     "--seconds", "4", "--dump-state", (dir / "end.json").string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    Played run{readJson(dir / "end.json"), {}};
    for (size_t i = 0; i < dumpsAt.size(); ++i)
        run.dumps.push_back(readJson(dir / ("dump" + std::to_string(i) + ".json")));
    return run;
}

double eventTime(const nlohmann::json& dump, const std::string& name) {
    for (const auto& e : dump["analytics"])
        if (e["event"] == name)
            return e["time"];
    ADD_FAILURE() << "no " << name << " event";
    return 0.0;
}

bool shows(const nlohmann::json& dump, const std::string& object) {
    const auto& objects = dump["objects"];
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

} // namespace

TEST(OutcomeTiming, WinScreenOpensOneSecondAfterTheParkingIsConfirmed) {
    // The win comes 0.5 s after the parking is confirmed, the screen 0.5 s after the win.
    const double won = eventTime(play(firstMove(150), {}).end, "level_completed");
    const Played run = play(firstMove(150), {won + 0.5 - 2 * kFrame, won + 0.5 + 2 * kFrame});
    EXPECT_FALSE(shows(run.dumps[0], "WinMenu"));
    EXPECT_TRUE(shows(run.dumps[1], "WinMenu"));
    EXPECT_TRUE(run.dumps[1]["game"]["WinBool"]);
}

TEST(OutcomeTiming, StaticCrashRebuildsTheLevelOneSecondAfterTheCarStopped) {
    // Straight on, the first level's car hits the pillar and stops at once.
    const double crashed = eventTime(play(firstMove(0), {}).end, "level_failed");
    const Played run = play(firstMove(0), {crashed + 1.0 - 2 * kFrame, crashed + 1.0 + 4 * kFrame});
    EXPECT_FALSE(shows(run.dumps[0], "BlackoutOn"));
    EXPECT_TRUE(run.dumps[0]["game"]["Lose"]);
    EXPECT_TRUE(shows(run.dumps[1], "BlackoutOn"));
    // The fade ends in a rebuild of the same level: a fresh attempt with one heart less.
    EXPECT_FALSE(run.end["game"]["Lose"]);
    EXPECT_EQ(run.end["game"]["level_index"], 0);
    EXPECT_EQ(run.end["world"], 2);
    EXPECT_EQ(run.end["profile"]["Hearts"], 4);
}
