#include "app/Options.h"

#include "common/Limits.h"
#include "platform/services/LocalClock.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <regex>

namespace tv {

bool parseSize(const std::string& text, int& width, int& height) {
    static const std::regex pattern("([0-9]{2,5})x([0-9]{2,5})");
    std::smatch m;
    if (!std::regex_match(text, m, pattern))
        return false;
    const int w = std::stoi(m[1]);
    const int h = std::stoi(m[2]);
    if (w < 16 || h < 16 || w > 8192 || h > 8192)
        return false;
    width = w;
    height = h;
    return true;
}

ParsedOptions parseOptions(int argc, const char* const* argv) {
    ParsedOptions parsed;
    AppOptions& o = parsed.options;
    CLI::App app{"Tarvello, a car-parking puzzle game", "tarvello"};
    app.set_version_flag("--version", "tarvello " TARVELLO_VERSION);
    app.add_option("--world", o.world,
                   "world to start in: 0 main menu, 1 road map, 2 play, 3 garage, 4 drift arena")
        ->check(CLI::Range(0, 4));
    app.add_flag("--headless", o.headless, "no window; virtual time advancing 1/60 s per frame");
    app.add_option("--save-dir", o.saveDir, "where the progress is kept (default $XDG_DATA_HOME/tarvello)");
    app.add_option("--data-dir", o.dataDir,
                   "the game's data folder (default: the installed or source data/)");
    // A negative seed would wrap round silently.
    app.add_option("--seed", o.seed, "seed of the random numbers")->check(CLI::NonNegativeNumber);
    app.add_option("--clock", o.clock, "local clock start, in seconds since the epoch")
        ->check(CLI::Range(kEarliestClock, kLatestClock));
    app.add_option("--script", o.script, "JSON script of input steps to run");
    app.add_option("--dump-state", o.dumpState, "write the state as JSON to FILE, or - for standard output");
    auto* seconds = app.add_option("--seconds", o.seconds, "game time to run after the script, then exit")
                        ->check(CLI::Range(0.0, 1e6));
    std::string size;
    app.add_option("--size", size, "window or screenshot size, WxH (default 540x960)");
    app.add_option("--screenshot", o.screenshot, "write a PNG of the last frame to FILE");
    app.add_option("--memory-report", o.memoryReport,
                   "at exit, write where the memory went (peak, heap, GL objects) as JSON to FILE");
    app.add_option("--remote-config", o.remoteConfig, "JSON file of remote tuning values");
    app.add_option("--remote-ready-after", o.remoteReadyAfter, "game seconds before the remote values arrive")
        ->check(CLI::Range(0.0, 1e6));
    app.add_flag("--gallery", o.gallery, "show every widget, icon, primitive, particle and trail");
    app.add_flag("--fog-demo", o.fogDemo,
                 "show the fog of war demo: WASD moves the car, arrow keys the camera");
    app.add_option("--level", o.level, "start on level N (1st level = 0); sets the stored level number")
        ->check(CLI::Range(0, limits::kMaxLevel));
    app.add_option(
           "--ads", o.ads,
           "what the ads do: available (watch or close them), watch (each plays to its end and "
           "closes), close (each closes before its reward), none (none ready), fail (each fails to show)")
        ->check(CLI::IsMember({"available", "watch", "close", "none", "fail"}));

    CLI::App* solve = app.add_subcommand("solve", "play a level headless and find the drags that win it");
    solve->add_option("--level", parsed.solve.level, "the level (1st level = 0)")
        ->required()
        ->check(CLI::Range(0, limits::kMaxLevel));
    solve->add_flag("--json", parsed.solve.json, "print the drag ranges and a winning script as JSON");
    solve->add_option("--write-script", parsed.solve.scriptFile, "write the winning script to FILE");
    CLI::App* levels = app.add_subcommand("levels", "tools for the shipped levels");
    levels->require_subcommand(1);
    CLI::App* check =
        levels->add_subcommand("check", "solve every shipped level; fail on an unsolvable or tap-only level");
    check->add_flag("--json", parsed.levels.json,
                    "print per level the drag ranges, waits, rest offsets and times as JSON");
    check->add_option("--level", parsed.levels.level, "check only this level (1st level = 0)")
        ->check(CLI::Range(0, 100000));
    check->add_option("--jobs", parsed.levels.jobs, "levels solved at once (default: up to 6)")
        ->check(CLI::Range(1, 64));
    CLI::App* render =
        levels->add_subcommand("render", "draw a level from above with its routes and hazards");
    render->add_option("level", parsed.levels.renderLevel, "the level (1st level = 0)")
        ->required()
        ->check(CLI::Range(0, 100000));
    render->add_option("--screenshot", parsed.levels.screenshot, "the PNG to write")->required();
    CLI::App* generate = levels->add_subcommand(
        "generate", "assemble levels from building blocks and keep those the solver proves");
    generate->add_option("--count", parsed.levels.count, "levels to keep")
        ->required()
        ->check(CLI::Range(1, 10000));
    generate->add_option("--from", parsed.levels.from, "lowest measured difficulty kept")
        ->check(CLI::Range(0.0, 1e6));
    generate->add_option("--to", parsed.levels.to, "highest measured difficulty kept")
        ->check(CLI::Range(0.0, 1e6));
    generate->add_option("--out", parsed.levels.outDir, "folder the level files go to")->required();
    generate->add_option("--first", parsed.levels.first, "file number of the first level (level_NNN.json)")
        ->check(CLI::Range(0, 999));
    generate->add_option("--kind", parsed.levels.kind,
                         "only levels with this hazard kind alone (a level-file key)");
    generate->add_option("--moves", parsed.levels.moves, "only levels of this many moves")
        ->check(CLI::Range(1, 8));
    generate->add_flag("--ordered", parsed.levels.ordered,
                       "number the levels along a difficulty curve, an easier one every tenth");
    generate->add_option("--jobs", parsed.levels.jobs, "candidates checked at once (default: up to 6)")
        ->check(CLI::Range(1, 64));
    CLI::App* curve =
        levels->add_subcommand("curve", "the difficulty of every level along the road-map sequence");
    curve->add_option("--report", parsed.levels.report, "a saved `levels check --json` (default: check now)");
    curve->add_option("--plot", parsed.levels.plot, "draw the curve into this PNG");
    curve->add_option("--jobs", parsed.levels.jobs, "levels checked at once (default: up to 6)")
        ->check(CLI::Range(1, 64));
    CLI::App* monkey =
        app.add_subcommand("monkey", "play a seeded run of random input and check the game stays sound");
    monkey->add_option("--seconds", parsed.monkey.seconds, "game time to play (default 30)")
        ->check(CLI::Range(0.0, 1e6));
    monkey->add_option("--write-script", parsed.monkey.scriptFile, "write the steps played to FILE");
    monkey->add_option("--dump-state", parsed.monkey.dumpFile, "write the final state dump to FILE");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version end well; any refused flag is a bad command line (2).
        parsed.exitCode = app.exit(e) == 0 ? 0 : 2;
        return parsed;
    }
    if (solve->parsed())
        parsed.command = AppCommand::Solve;
    else if (check->parsed())
        parsed.command = AppCommand::LevelsCheck;
    else if (render->parsed())
        parsed.command = AppCommand::LevelRender;
    else if (generate->parsed())
        parsed.command = AppCommand::LevelsGenerate;
    else if (curve->parsed())
        parsed.command = AppCommand::LevelsCurve;
    else if (monkey->parsed())
        parsed.command = AppCommand::Monkey;
    o.secondsGiven = seconds->count() > 0;
    if (!size.empty() && !parseSize(size, o.width, o.height)) {
        std::fprintf(stderr, "error: --size wants WxH, for example 540x960 (got \"%s\")\n", size.c_str());
        parsed.exitCode = 2;
    }
    return parsed;
}

} // namespace tv
