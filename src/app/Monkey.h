#pragma once
// The monkey: one seeded headless run of the real game fed random input of
// every kind a player or a broken device gives (taps on whatever control is
// shown, taps anywhere, drags reaching far beyond the screen, focus changes,
// clock jumps, waits), often from a start with hostile stored and remote
// values. Each second of game time, and at the end, the state dump must hold
// what the game keeps whatever its input (monkeyViolations). The same seed
// plays the same run again.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

struct MonkeySettings {
    uint64_t seed = 1;
    // Game time to play.
    double seconds = 30.0;
    int width = 540;
    int height = 960;
    std::string dataDir;
    // Where the run keeps its save; empty for a fresh folder, removed after a sound run.
    std::string saveDir;
    // Where the steps played go, as a runner script; empty for nowhere.
    std::string scriptFile;
    // Where the final dump goes; empty for nowhere.
    std::string dumpFile;
};

// One line for each rule of a sound game that the dump breaks; empty when it
// keeps them all. `worlds` is how many worlds are registered (the four of the
// game, a fifth when the drift arena is); `saved` says the profile has been
// stored since the start, so the stored profile keys are the game's own.
std::vector<std::string> monkeyViolations(const nlohmann::json& dump, int worlds, bool saved);

// `tarvello monkey`: 0 when the game stayed sound, 1 when it broke (the lines
// say how, and how to play the run again), 2 when it could not run.
int runMonkeyCommand(const MonkeySettings& settings);

} // namespace tv
