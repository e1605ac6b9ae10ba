#pragma once
// The command line of the tarvello program.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tv {

class World;

struct AppOptions {
    int world = 0;
    bool headless = false;
    std::string saveDir;
    std::string dataDir;
    uint64_t seed = 1;
    std::optional<int64_t> clock; // local clock start, seconds since the epoch
    std::string script;
    std::string dumpState; // file, or "-" for standard output
    double seconds = 0.0;  // game time to run after the script
    bool secondsGiven = false;
    int width = 540;
    int height = 960;
    std::string screenshot;
    std::string memoryReport; // JSON of where the memory went, written at exit
    std::string timingReport; // JSON of where the time went, written at exit
    // When main began, for the report's wall and first-frame times.
    std::chrono::steady_clock::time_point mainStarted = std::chrono::steady_clock::now();
    std::string remoteConfig;
    double remoteReadyAfter = 0.0;
    bool gallery = false;
    bool fogDemo = false;
    // Sets the stored level number before the start (a developer aid: it
    // changes the progress kept in the save directory).
    std::optional<int> level;
    // The store lives in memory only, for runs that are thrown away.
    bool scratchStore = false;
    // What the ads do: available, watch, close, none or fail.
    std::string ads = "available";
    // A tool's own world, started in place of the game's (levels render).
    std::function<void(World&)> toolWorld;
    // Each frame's writes reach the save file at its end. Throwaway runs (the
    // solver's trials) leave them in memory and spare the disk's syncs.
    bool flushEachFrame = true;
};

// What the program was asked to do.
enum class AppCommand {
    Play,           // run the game (the default)
    Solve,          // tarvello solve --level N [--json]
    LevelsCheck,    // tarvello levels check
    LevelRender,    // tarvello levels render N --screenshot FILE
    LevelsGenerate, // tarvello levels generate --seed S --count N --out DIR
    LevelsCurve,    // tarvello levels curve [--report FILE] [--plot PNG]
    Monkey,         // tarvello monkey [--seconds S]
};

struct MonkeyOptions {
    double seconds = 30.0;
    std::string scriptFile; // where the steps played go, if anywhere
    std::string dumpFile;   // where the final dump goes, if anywhere
};

struct SolveOptions {
    int level = 0;
    bool json = false;
    std::string scriptFile; // where to write the winning script, if anywhere
};

struct LevelsOptions {
    bool json = false;
    std::optional<int> level; // check only this level
    int jobs = 0;             // levels checked at once; 0 suits the machine
    int renderLevel = 0;
    std::string screenshot;
    int count = 10;
    double from = 0.0;
    double to = 1e9;
    std::string outDir;
    int first = 0;
    std::string kind;
    int moves = 0;
    bool ordered = false;
    std::string report; // a saved `levels check --json`
    std::string plot;   // the curve's picture
};

struct ParsedOptions {
    AppCommand command = AppCommand::Play;
    AppOptions options;
    SolveOptions solve;
    LevelsOptions levels;
    MonkeyOptions monkey;
    bool quiet = false; // no warnings, only errors
    // Set when the program should exit at once (help, version, a bad flag).
    std::optional<int> exitCode;
};

ParsedOptions parseOptions(int argc, const char* const* argv);

// "540x960" -> width and height; false for anything else.
bool parseSize(const std::string& text, int& width, int& height);

} // namespace tv
