#pragma once
// `tarvello levels check`: solves catalogue levels in the real game and
// reports, per level, each move's drag ranges and waits, where each parked
// car came to rest against its bay, the time the solver's winning run took
// and the target times that time gives. A level fails when it cannot be won,
// when plain taps win it, when a move's widest drag range is too narrow for a
// finger, when a parked car stands off its bay, or when its BeatTime is below
// what even the solver needs, or when a moving hazard never comes near the
// cars' routes. Levels are solved in child processes, several
// at once.

#include "app/LevelSolver.h"
#include "levels/LevelFile.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace tv {

// A drag range narrower than this (pixels at 540x960) is too fiddly.
inline constexpr int kMinDragRange = 45;
// A parked car stands in its bay when its centre is within this of the bay's
// centre and its axis within kRestAngle of the bay's; on a parallel spot its
// whole footprint must lie within the spot's box grown by kRestDistance.
inline constexpr float kRestDistance = 0.5f;
inline constexpr float kRestAngle = 10.0f;

// Where a parked car came to rest, in the frame of the bay its spot lies in.
struct RestOffset {
    bool bayFound = false;
    // Metres across the bay (towards its local +x) and along it (towards its far end).
    float across = 0.0f;
    float along = 0.0f;
    // Degrees between the car's axis and the bay's, either way round: 0 to 90.
    float angle = 0.0f;
    bool inside = false;
};

RestOffset restOffset(const LevelDesc& level, size_t move, const glm::vec3& carPosition, float carYaw);

struct LevelTimes {
    int32_t BeatTime = 0;
    int32_t TimeForLevel = 0;
};

// The target times for a level the solver won in solverTime whole seconds:
// the time to beat leaves a player 3 s per move more than the solver, and the
// level's time is three times that, rounded up to 5 s.
LevelTimes levelTimesFor(int32_t solverTime, size_t moves);

struct LevelsCheckOptions {
    bool json = false;
    // Only this catalogue level, in this process.
    std::optional<int> level;
    // Levels solved at once; 0 picks a number that suits the machine.
    int jobs = 0;
};

// The report of one level, solved in this process.
nlohmann::json checkLevel(const SolverSettings& settings, const LevelDesc& level);

// The report of catalogue level `index`, checked by a child process of this program.
nlohmann::json checkLevelInChild(const SolverSettings& settings, int index);

// The whole `levels check --json` report of the catalogue, made by a child
// process of this program; null when it did not report.
nlohmann::json checkCatalogueInChild(const SolverSettings& settings, int jobs);

// The difficulty the solver measured, from a level's report (docs/levels.md):
// the sum over the moves of 1 + 45 / (widest drag range in px, at least 15),
// plus 2 × min(1, 1.5 s / timing window) on a move whose press time a moving
// hazard limits, plus 0.5 on a move that needed a wait.
double difficultyOf(const nlohmann::json& report);

// Exit code 0 when every level checked passes, 1 when one fails, 2 when the
// check could not run.
int runLevelsCheckCommand(const SolverSettings& settings, const LevelsCheckOptions& options);

} // namespace tv
