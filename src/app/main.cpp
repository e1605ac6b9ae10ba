/*
 * Reads the command line and hands control to one command: the monkey run, a level tool or the
 * game itself. Options are parsed first and may end the program at once. The tools copy what they
 * need from the parsed options into their own settings and return their result as the exit code,
 * so only the play command gets as far as building the application.
 */
#include "app/Application.h"
#include "app/LevelCurve.h"
#include "app/LevelGenerator.h"
#include "app/LevelRender.h"
#include "app/LevelReport.h"
#include "app/LevelSolver.h"
#include "app/Monkey.h"
#include "app/Options.h"
#include "platform/core/Diagnostics.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    tv::ParsedOptions parsed = tv::parseOptions(argc, argv);
    // The time was taken before parsing, so figures measured from it include the parsing; it has
    // to be stored before the options are moved into the application.
    parsed.options.mainStarted = started;
    if (parsed.exitCode)
        return *parsed.exitCode;
    tv::setWarningsQuiet(parsed.quiet);
    if (parsed.command == tv::AppCommand::Monkey) {
        const tv::AppOptions& o = parsed.options;
        tv::MonkeySettings settings;
        settings.seed = o.seed;
        settings.seconds = parsed.monkey.seconds;
        settings.width = o.width;
        settings.height = o.height;
        settings.dataDir = o.dataDir.empty() ? tv::defaultDataDir() : o.dataDir;
        settings.saveDir = o.saveDir;
        settings.scriptFile = parsed.monkey.scriptFile;
        settings.dumpFile = parsed.monkey.dumpFile;
        return tv::runMonkeyCommand(settings);
    }
    // Each path through this block returns. The solver settings are filled once because the
    // commands below share them, or at least their data folder with its fallback.
    if (parsed.command != tv::AppCommand::Play) {
        const tv::AppOptions& o = parsed.options;
        tv::SolverSettings settings;
        settings.level = parsed.solve.level;
        settings.width = o.width;
        settings.height = o.height;
        settings.seed = o.seed;
        settings.dataDir = o.dataDir.empty() ? tv::defaultDataDir() : o.dataDir;
        if (parsed.command == tv::AppCommand::Solve)
            return tv::runSolveCommand(settings, parsed.solve.json, parsed.solve.scriptFile);
        if (parsed.command == tv::AppCommand::LevelsGenerate) {
            tv::GeneratorSettings g;
            g.seed = o.seed;
            g.count = parsed.levels.count;
            g.from = parsed.levels.from;
            g.to = parsed.levels.to;
            g.outDir = parsed.levels.outDir;
            g.first = parsed.levels.first;
            g.dataDir = settings.dataDir;
            g.width = o.width;
            g.height = o.height;
            g.jobs = parsed.levels.jobs;
            g.kind = parsed.levels.kind;
            g.moves = parsed.levels.moves;
            g.ordered = parsed.levels.ordered;
            return tv::runLevelsGenerateCommand(g);
        }
        if (parsed.command == tv::AppCommand::LevelsCurve)
            return tv::runLevelsCurveCommand(o, settings, parsed.levels.report, parsed.levels.plot,
                                             parsed.levels.jobs);
        if (parsed.command == tv::AppCommand::LevelRender)
            return tv::runLevelRenderCommand(o, settings.dataDir, parsed.levels.renderLevel,
                                             parsed.levels.screenshot);
        // The level check takes whatever command no branch above has claimed, so a new command
        // needs its own test before this line.
        return tv::runLevelsCheckCommand(settings,
                                         {parsed.levels.json, parsed.levels.level, parsed.levels.jobs});
    }
    tv::Application app(std::move(parsed.options));
    const int code = app.run();
#ifndef TARVELLO_FULL_TEARDOWN
    // Freeing the world object by object is time a headless run (a level
    // check, a benchmark) spends for nothing: the system takes the memory
    // back. Every report and dump is written by now; the files still open
    // are closed here, the streams flushed.
    if (app.headless()) {
        // _Exit runs no destructors and no exit handlers, and need not flush stdio. Anything that
        // must reach the disk therefore has to be closed or flushed before it; fflush with null
        // covers the C output streams only, not C++ ones.
        app.closeFiles();
        std::fflush(nullptr);
        std::_Exit(code);
    }
#endif
    return code;
}
