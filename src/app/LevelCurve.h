#pragma once
// `tarvello levels curve`: the measured difficulty of every level in the
// order of the built-in road-map sequence, as a table and, with --plot, as a
// picture: one bar per road-map point, coloured by the hazard kinds on its
// lot, underground levels marked, breathers (a level clearly easier than the
// ones before it) outlined.

#include "app/LevelSolver.h"
#include "app/Options.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace tv {

struct CurvePoint {
    int position = 0; // along the road map
    int level = 0;    // catalogue index
    std::string name;
    int moves = 0;
    double difficulty = 0.0;
    std::vector<std::string> hazards; // level-file keys of the hazards on the lot
    bool underground = false;
    // Well under the mean of the five levels before it.
    bool breather = false;
};

// The curve from a `levels check --json` report and the catalogue's sequence.
std::vector<CurvePoint> curveOf(const nlohmann::json& report, const std::string& dataDir, std::string* error);

int runLevelsCurveCommand(AppOptions options, const SolverSettings& settings, const std::string& reportFile,
                          const std::string& plot, int jobs);

} // namespace tv
