#pragma once
// `tarvello levels generate`: assembles levels from building blocks (a walled
// lot, a row of bays of one manoeuvre, queues of player cars, parked cars,
// blockers on the written routes, hazards alone or mixed, underground lots),
// and keeps a level only when `levels check` passes it: the solver wins it,
// plain taps do not, with or without waiting. Each kept level carries the
// difficulty the solver measured (docs/levels.md). The same seed gives the
// same levels, byte for byte.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

struct GeneratorSettings {
    uint64_t seed = 1;
    int count = 10;
    // Only levels whose measured difficulty lies in [from, to] are kept.
    double from = 0.0;
    double to = 1e9;
    std::string outDir;
    // Number of the first file written: level_<first>.json, then on.
    int first = 0;
    std::string dataDir;
    int width = 540;
    int height = 960;
    // Only levels with exactly this hazard kind (a level-file key), or none: any.
    std::string kind;
    // Only levels of this many moves; 0: any.
    int moves = 0;
    // The levels written in the order of a difficulty curve (rising, with
    // an easier one every tenth) rather than in the order they were found.
    bool ordered = false;
    // Candidates checked at once, each in a process of its own; 0 suits the machine.
    int jobs = 0;
};

// A registered hazard kind (levels/HazardKinds.h) as the generator places
// it: by its level-file key, across the band of the lot the routes cross.
struct HazardBlock {
    const char* key;
    // A lot at least this wide (metres) leaves the kind room to run.
    float minLotWidth;
};

// The hazard kinds the generator places, one per registered kind.
const std::vector<HazardBlock>& hazardBlocks();

// What a candidate is asked to be.
struct CandidateAim {
    // About this difficulty (the measure of docs/levels.md).
    double difficulty = 4.0;
    // This hazard kind alone (a level-file key), or any mix when empty.
    std::string kind;
    // This many moves, or 0 for what the difficulty suggests.
    int moves = 0;
};

// Candidate `candidate` of a seed; the same arguments give the same level.
// Its BeatTime is a placeholder until the solver has timed it.
nlohmann::json assembleLevel(uint64_t seed, int candidate, const CandidateAim& aim);

// Exit code 0 when `count` levels were kept, 1 when the candidates ran out
// first, 2 when the generator could not run.
int runLevelsGenerateCommand(const GeneratorSettings& settings);

} // namespace tv
