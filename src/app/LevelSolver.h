#pragma once
// The level solver: plays a level headless, move by move, and sweeps the drag
// (horizontal pointer travel in pixels, pressed at the screen centre) to find
// the drags that park the car without a crash. When no drag parks it, moving
// hazards may be in the way at that moment: the solver then waits longer
// before the press, half a second more at a time. Every trial plays the game
// from the play world's start with the same seed, fed by the same script
// runner a player's test script uses, so the script it prints wins the level
// when run with `tarvello --headless --world 2 --level N --seed S`. The run up
// to the tried move is played once per move and copied (forked) for each
// trial, so trials run side by side and a move costs only its own frames.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

struct SolverSettings {
    int level = 0;
    int width = 540;
    int height = 960;
    uint64_t seed = 1;
    std::string dataDir;
    // Pixels between two tried drags; the sweep covers the screen's width.
    int dragStep = 15;
    // The waits before a press tried when no drag parks the car at once.
    double waitStep = 0.5;
    double maxWait = 6.0;
    // Trials played at once, each in a process of its own; 0: one per core.
    int jobs = 0;
};

struct DragRange {
    int from = 0;
    int to = 0;
};

struct SolvedMove {
    // The drags that park the car after the chosen wait.
    std::vector<DragRange> dragRanges;
    // The drag the solution goes on with: the middle of the widest range.
    int chosenDrag = 0;
    // Seconds waited before the press: the shortest wait after which some drag parks the car.
    double wait = 0.0;
    // Seconds of press time over which the chosen drag parks the car, around
    // the chosen wait, on the solver's grid of waits; -1 when no moving
    // hazard limits it (every wait tried parks it, or the lot has none).
    double timingWindow = -1.0;
};

struct SolveResult {
    int level = 0;
    bool solvable = false;
    // A plain tap (no drag) on every move wins the level.
    bool tapWins = false;
    // Plain taps win the level when each is pressed after its wait (seconds,
    // one per move, up to the longest wait the solver tries); empty when no
    // such waits win it.
    std::vector<double> tapWaits;
    std::vector<SolvedMove> moves;
    // A runner script that wins the level; empty when it cannot be won.
    nlohmann::json script = nlohmann::json::array();
    // Moving hazards that never came near the cars the solver drove: they
    // cannot matter, by their dump names ("traffic TrafficCar_0/Car").
    std::vector<std::string> idleHazards;
    // Why the solver could not run (a bad level number, no catalogue).
    std::string error;
    // The play dump's "game" section at the end of the winning run: the
    // parked cars' rest poses and the attempt's TimePlus.
    nlohmann::json winningGame;

    nlohmann::json toJson() const;
};

SolveResult solveLevel(const SolverSettings& settings);

// The runner script of the given drags, one per move, from the play world's
// start; it ends once the win screen has had time to open.
nlohmann::json solutionScript(const std::vector<int>& drags, int width, int height);
// The same with a wait before each move's press (seconds, one per move; a
// missing entry waits nothing).
nlohmann::json solutionScript(const std::vector<int>& drags, const std::vector<double>& waits, int width,
                              int height);

// The play dump's "screen" section at the press of every move of a solved
// level, its solution played in a window of width x height pixels (the
// drags scale with the width); empty, with the reason, when the run failed.
std::vector<nlohmann::json> screensAtPresses(const SolverSettings& settings, const SolveResult& solved,
                                             int width, int height, std::string* error);

// `tarvello solve`: prints the result (JSON or a short report) and writes
// the winning script to scriptFile when one is given; exit code 0 when
// solvable, 1 when not, 2 when the solver could not run.
int runSolveCommand(const SolverSettings& settings, bool json, const std::string& scriptFile);

} // namespace tv
