// The whole game, in process: a level's winning script played headless from
// the program's start (catalogue, store, worlds) to its end, the same
// script's frames alone, and the level solver on levels of one, two and
// three moves.

#include "app/Application.h"
#include "app/LevelSolver.h"
#include "platform/core/Engine.h"
#include "worlds/Worlds.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace tv;

fs::path scratchDir(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("tarvello-bench-" + std::to_string(::getpid())) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

SolverSettings settingsFor(int level) {
    SolverSettings settings;
    settings.level = level;
    settings.dataDir = TARVELLO_SOURCE_DATA_DIR;
    return settings;
}

// The solver's winning script of a level, solved once per benchmark run.
const fs::path& winningScript(int level) {
    static std::map<int, fs::path> scripts;
    if (auto it = scripts.find(level); it != scripts.end())
        return it->second;
    const SolveResult solved = solveLevel(settingsFor(level));
    const fs::path file = scratchDir("scripts") / ("level" + std::to_string(level) + ".json");
    std::ofstream(file) << solved.script.dump();
    return scripts.emplace(level, file).first->second;
}

// A headless run of the play world at level `level`, playing `script`.
AppOptions levelRunOptions(int level, const fs::path& script, const fs::path& saveDir) {
    AppOptions o;
    o.headless = true;
    o.world = 2;
    o.level = level;
    o.clock = 1700000000;
    o.script = script.string();
    o.saveDir = saveDir.string();
    return o;
}

double minimum(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

// Counter: game seconds played per wall second.
void BM_HeadlessLevelRun(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const fs::path script = winningScript(level);
    const fs::path work = scratchDir("run");
    double gameSeconds = 0.0;
    int run = 0;
    for (auto _ : state) {
        const AppOptions o = levelRunOptions(level, script, work / std::to_string(run++));
        resetGameForNewRun();
        Application app(o);
        if (app.run() != 0) {
            state.SkipWithError("the run failed");
            break;
        }
        gameSeconds += app.engine().time();
    }
    fs::remove_all(work);
    state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessLevelRun)
    ->Arg(0)
    ->Arg(9)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ComputeStatistics("min", minimum)
    ->ReportAggregatesOnly(true);

// The same scripts with the start-up left out: only the frames from the
// level's first to the script's end are timed.
void BM_HeadlessLevelLoop(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const fs::path script = winningScript(level);
    const fs::path work = scratchDir("loop");
    double gameSeconds = 0.0;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const AppOptions o = levelRunOptions(level, script, work / std::to_string(run++));
        resetGameForNewRun();
        auto app = std::make_unique<Application>(o);
        if (app->startHeadless() != 0) {
            state.SkipWithError("the run did not start");
            break;
        }
        const double start = app->engine().time();
        state.ResumeTiming();
        while (!app->scriptDone())
            app->runHeadlessFrame();
        state.PauseTiming();
        if (!app->scriptError().empty()) {
            state.SkipWithError("the script failed");
            break;
        }
        gameSeconds += app->engine().time() - start;
        app.reset();
        state.ResumeTiming();
    }
    fs::remove_all(work);
    state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessLevelLoop)
    ->Arg(0)
    ->Arg(9)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ComputeStatistics("min", minimum)
    ->ReportAggregatesOnly(true);

// Levels 0, 4 and 7 have one, two and three moves; the second argument is
// the trials played at once (0: one per core).
void BM_SolveLevel(benchmark::State& state) {
    SolverSettings settings = settingsFor(static_cast<int>(state.range(0)));
    settings.jobs = static_cast<int>(state.range(1));
    size_t moves = 0;
    for (auto _ : state) {
        const SolveResult result = solveLevel(settings);
        if (!result.solvable) {
            state.SkipWithError("the level was not solved");
            break;
        }
        moves = result.moves.size();
    }
    state.counters["moves"] = static_cast<double>(moves);
}
BENCHMARK(BM_SolveLevel)
    ->ArgsProduct({{0, 4, 7}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", minimum)
    ->ReportAggregatesOnly(true);

} // namespace
