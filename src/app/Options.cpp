/*
 * Turns argv into a ParsedOptions. parseOptions declares each option on a CLI11 app, bound
 * straight to the field it fills, mostly with a validator that answers an empty text to accept a
 * value or the reason to refuse it. The parser reports a refusal, and also help and version, by
 * throwing; refusal() words the bad ones as one line and the exit code becomes 2. After a good
 * parse come the checks the parser leaves out, then the subcommand found is mapped to an
 * AppCommand and the size text to width and height.
 */
#include "app/Options.h"

#include "common/Limits.h"
#include "platform/core/Diagnostics.h"
#include "platform/services/LocalClock.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <regex>
#include <type_traits>

namespace tv {

namespace {

// A bound as written in the docs: whole numbers without an exponent.
std::string boundText(double v) {
    // Room enough for both forms: below 1e18 a whole number has at most 18 digits and a sign.
    char text[64];
    // With "%g" alone the bound 1e6 would read "1e+06"; this branch prints "1000000".
    if (std::abs(v) < 1e18 && v == std::floor(v))
        std::snprintf(text, sizeof text, "%.0f", v);
    else
        std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// The whole text is one number of type T: no sign the type cannot hold, no
// spaces, nothing after it, nothing that overflows.
template <typename T> bool readWhole(const std::string& text, T& value) {
    // A parse that stops before this point left something unread: "12x" stops at the x and is
    // refused.
    const char* end = text.data() + text.size();
#ifdef __EMSCRIPTEN__
    // The web's C++ library reads no floating-point from_chars: strtod, held
    // to what from_chars takes (no leading space or '+', no hexadecimal).
    if constexpr (std::is_floating_point_v<T>) {
        // An empty text must be caught here: strtod would read nothing and stop at its start,
        // which is also its end, and so pass as 0.
        if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+' ||
            text.find_first_of("xX") != std::string::npos)
            return false;
        char* stop = nullptr;
        errno = 0;
        const double read = std::strtod(text.c_str(), &stop);
        // Unlike from_chars, strtod reports a value out of range through errno alone, hence the
        // reset to 0 before the call: an ERANGE left by earlier code would refuse a good number.
        if (errno == ERANGE || stop != end)
            return false;
        value = static_cast<T>(read);
        return true;
    } else
#endif
    {
        // For an unsigned T a minus sign is no part of a number, so "-1" fails here instead of
        // wrapping to a huge value. Overflow comes back in ec.
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
        return ec == std::errc() && ptr == end && !text.empty();
    }
}

// Whole numbers from min to max, both included.
template <typename T> CLI::Validator wholeIn(T min, T max) {
    // The validator only judges the text and leaves it unchanged; the parser converts it for the
    // field afterwards. With wholeIn(0, 4), "4" passes, "5" is out of range and "4.0" fails
    // because the integer read stops at the dot.
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            T value{};
            if (readWhole(text, value) && value >= min && value <= max)
                return "";
            return "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                   ", got \"" + text + "\"";
        },
        "");
}

// Finite numbers from min to max, both included.
CLI::Validator realIn(double min, double max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            // "inf" and "nan" are numbers to readWhole, so the finite test is needed besides a
            // successful read.
            double value = 0;
            if (readWhole(text, value) && std::isfinite(value) && value >= min && value <= max)
                return "";
            return "expected a number from " + boundText(min) + " to " + boundText(max) + ", got \"" + text +
                   "\"";
        },
        "");
}

// `what` completes the message, as in "needs a folder". Only the text is looked at: whether the
// file or folder exists is not checked here.
CLI::Validator nonEmpty(const std::string& what) {
    return CLI::Validator(
        [what](std::string& text) { return text.empty() ? "needs " + what : std::string(); }, "");
}

// The match is exact, case included: "Watch" is not "watch". The words are captured by value,
// since the validator is used long after the caller's list is gone.
CLI::Validator oneOf(std::vector<std::string> words) {
    return CLI::Validator(
        [words](std::string& text) -> std::string {
            // Built while searching, so it is complete only when no word matched, which is the one
            // case that uses it.
            std::string list;
            for (const std::string& w : words) {
                if (w == text)
                    return "";
                list += (list.empty() ? "" : ", ") + w;
            }
            return "expected one of " + list + ", got \"" + text + "\"";
        },
        "");
}

// One line for every refused command line, whatever part of it was wrong.
std::string refusal(const CLI::App& app, const CLI::ParseError& e) {
    // Leftover arguments stay with the app that met them, so the top app and its chosen
    // subcommands are both asked. If none turns up, the parser's own text is used below.
    if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
        std::vector<std::string> rest = app.remaining();
        for (const CLI::App* sub : app.get_subcommands())
            for (const std::string& r : sub->remaining())
                rest.push_back(r);
        if (!rest.empty()) {
            // Only the first leftover is named. "-x" is called an unknown option, while "x" and a
            // lone "-" are unexpected arguments; the size test makes that last difference.
            const std::string& first = rest.front();
            return (first.size() > 1 && first[0] == '-' ? "unknown option " : "unexpected argument ") + first;
        }
    }
    // The tests below compare with the library's English wording. Should it change, they no longer
    // match and the library's text is passed on as it is.
    std::string text = e.what();
    // The parser words a repeated option "--level: At Most 1 required but received 2".
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) && text.find("At Most 1") != std::string::npos)
        return text.substr(0, text.find(':')) + ": given more than once";
    if (text == "A subcommand is required")
        return "levels: expected a subcommand, check or render";
    // Newlines become spaces before the trimming, so a newline at the end goes too: "a\nb\n" ends
    // as "a b".
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

} // namespace

bool parseSize(const std::string& text, int& width, int& height) {
    // At most five digits a side keeps std::stoi far from overflow. The whole text must match, so
    // "540x960 " with a space after it is refused. The pattern is built once, at the first call.
    static const std::regex pattern("([0-9]{2,5})x([0-9]{2,5})");
    std::smatch m;
    if (!std::regex_match(text, m, pattern))
        return false;
    const int w = std::stoi(m[1]);
    const int h = std::stoi(m[2]);
    // The pattern still lets through 10 to 15 and 8193 to 99999, which end here. The outputs are
    // written only after this, so a refused text leaves the caller's width and height alone.
    if (w < 16 || h < 16 || w > 8192 || h > 8192)
        return false;
    width = w;
    height = h;
    return true;
}

ParsedOptions parseOptions(int argc, const char* const* argv) {
    ParsedOptions parsed;
    // The options keep references to the fields of `parsed`, through `o` or directly, so it must
    // stay in place until app.parse has run.
    AppOptions& o = parsed.options;
    CLI::App app{"Tarvello, a car-parking puzzle game", "tarvello"};
    // Each option once; the program's options also after a subcommand.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    // Subcommands take over this setting and the option defaults when they are created, so both
    // must be set before the first add_subcommand. It is what makes `solve --level 3 --seed 7`
    // work: solve has no --seed and hands it up to the program.
    app.fallthrough();
    app.set_version_flag("--version", "tarvello " TARVELLO_VERSION);
    auto* world =
        app.add_option("--world", o.world,
                       "world to start in: 0 main menu, 1 road map, 2 play, 3 garage, 4 drift arena")
            ->check(wholeIn(0, 4));
    app.add_flag("--headless", o.headless, "no window; virtual time advancing 1/60 s per frame");
    app.add_option("--save-dir", o.saveDir, "where the progress is kept (default $XDG_DATA_HOME/tarvello)")
        ->check(nonEmpty("a folder"));
    app.add_option("--data-dir", o.dataDir, "the game's data folder (default: the installed data)")
        ->check(nonEmpty("a folder"));
    // The type is spelled out so that the whole unsigned 64-bit range can be given; plain literals
    // would make it a check of int.
    app.add_option("--seed", o.seed, "seed of the random numbers (0 or more)")
        ->check(wholeIn<uint64_t>(0, std::numeric_limits<uint64_t>::max()));
    app.add_option("--clock", o.clock, "local clock start, in seconds since the epoch")
        ->check(wholeIn<int64_t>(kEarliestClock, kLatestClock));
    app.add_option("--script", o.script, "JSON script of input steps to run")->check(nonEmpty("a file"));
    app.add_option("--dump-state", o.dumpState, "write the state as JSON to FILE, or - for standard output")
        ->check(nonEmpty("a file or -"));
    auto* seconds = app.add_option("--seconds", o.seconds, "game time to run after the script, then exit")
                        ->check(realIn(0.0, 1e6));
    // Filled as text and turned into two numbers only after the parse; the check below uses
    // parseSize just for its verdict and drops the sides it read.
    std::string size;
    app.add_option("--size", size, "window or screenshot size, WxH (default 540x960)")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                int w = 0, h = 0;
                return parseSize(text, w, h)
                           ? ""
                           : "expected WxH with each side from 16 to 8192, for example 540x960, got \"" +
                                 text + "\"";
            },
            ""));
    app.add_option("--screenshot", o.screenshot, "write a PNG of the last frame to FILE")
        ->check(nonEmpty("a file"));
    app.add_option("--memory-report", o.memoryReport,
                   "at exit, write where the memory went (peak, heap, GL objects) as JSON to FILE")
        ->check(nonEmpty("a file"));
    app.add_option("--timing-report", o.timingReport,
                   "at exit, write where the time went (game and wall seconds, first frame, CPU per "
                   "phase) as JSON to FILE")
        ->check(nonEmpty("a file"));
    app.add_option("--remote-config", o.remoteConfig, "JSON file of remote tuning values")
        ->check(nonEmpty("a file"));
    app.add_option("--remote-ready-after", o.remoteReadyAfter, "game seconds before the remote values arrive")
        ->check(realIn(0.0, 1e6));
    auto* gallery =
        app.add_flag("--gallery", o.gallery, "show every widget, icon, primitive, particle and trail");
    auto* fogDemo = app.add_flag("--fog-demo", o.fogDemo,
                                 "show the fog of war demo: WASD moves the car, arrow keys the camera");
    // Each of them says which world to show.
    world->excludes(gallery)->excludes(fogDemo);
    // With the line above this covers all three pairs, so at most one of --world, --gallery and
    // --fog-demo can be given.
    gallery->excludes(fogDemo);
    app.add_option("--level", o.level, "start on level N (1st level = 0); sets the stored level number")
        ->check(wholeIn(0, limits::kMaxLevel));
    app.add_option(
           "--ads", o.ads,
           "what the ads do: available (watch or close them), watch (each plays to its end and "
           "closes), close (each closes before its reward), none (none ready), fail (each fails to show)")
        ->check(oneOf({"available", "watch", "close", "none", "fail"}));
    app.add_flag("--quiet", parsed.quiet, "print no warnings, only errors");

    // An option a subcommand declares itself wins over the program's option of the same name:
    // `solve --level 3` fills parsed.solve.level and leaves o.level empty.
    CLI::App* solve = app.add_subcommand("solve", "play a level headless and find the drags that win it");
    solve->add_option("--level", parsed.solve.level, "the level (1st level = 0)")
        ->required()
        ->check(wholeIn(0, limits::kMaxLevel));
    solve->add_flag("--json", parsed.solve.json, "print the drag ranges and a winning script as JSON");
    solve->add_option("--write-script", parsed.solve.scriptFile, "write the winning script to FILE")
        ->check(nonEmpty("a file"));
    CLI::App* levels = app.add_subcommand("levels", "tools for the shipped levels");
    // Exactly one tool must follow `levels`. That is why several tools can share a field such as
    // parsed.levels.jobs without overwriting each other.
    levels->require_subcommand(1);
    CLI::App* check =
        levels->add_subcommand("check", "solve every shipped level; fail on an unsolvable or tap-only level");
    check->add_flag("--json", parsed.levels.json,
                    "print per level the drag ranges, waits, rest offsets and times as JSON");
    check->add_option("--level", parsed.levels.level, "check only this level (1st level = 0)")
        ->check(wholeIn(0, limits::kMaxLevel));
    // 0, the field's default, cannot be typed; leaving the option out is the way to let the
    // machine decide.
    check->add_option("--jobs", parsed.levels.jobs, "levels solved at once (default: up to 6)")
        ->check(wholeIn(1, 64));
    CLI::App* render =
        levels->add_subcommand("render", "draw a level from above with its routes and hazards");
    // No dashes, so this is a positional argument: `levels render 12 --screenshot out.png`. That
    // --screenshot fills parsed.levels.screenshot, not the program's own.
    render->add_option("level", parsed.levels.renderLevel, "the level (1st level = 0)")
        ->required()
        ->check(wholeIn(0, limits::kMaxLevel));
    render->add_option("--screenshot", parsed.levels.screenshot, "the PNG to write")
        ->required()
        ->check(nonEmpty("a file"));
    CLI::App* generate = levels->add_subcommand(
        "generate", "assemble levels from building blocks and keep those the solver proves");
    generate->add_option("--count", parsed.levels.count, "levels to keep")->required()->check(wholeIn(1, 10000));
    generate->add_option("--from", parsed.levels.from, "lowest measured difficulty kept")->check(realIn(0.0, 1e6));
    generate->add_option("--to", parsed.levels.to, "highest measured difficulty kept")->check(realIn(0.0, 1e6));
    generate->add_option("--out", parsed.levels.outDir, "folder the level files go to")
        ->required()
        ->check(nonEmpty("a folder"));
    generate->add_option("--first", parsed.levels.first, "file number of the first level (level_NNN.json)")
        ->check(wholeIn(0, 999));
    generate->add_option("--kind", parsed.levels.kind, "only levels with this hazard kind alone (a level-file key)");
    generate->add_option("--moves", parsed.levels.moves, "only levels of this many moves")->check(wholeIn(1, 8));
    generate->add_flag("--ordered", parsed.levels.ordered,
                       "number the levels along a difficulty curve, an easier one every tenth");
    generate->add_option("--jobs", parsed.levels.jobs, "candidates checked at once (default: up to 6)")
        ->check(wholeIn(1, 64));
    CLI::App* curve =
        levels->add_subcommand("curve", "the difficulty of every level along the road-map sequence");
    curve->add_option("--report", parsed.levels.report, "a saved `levels check --json` (default: check now)")
        ->check(nonEmpty("a file"));
    curve->add_option("--plot", parsed.levels.plot, "draw the curve into this PNG")->check(nonEmpty("a file"));
    curve->add_option("--jobs", parsed.levels.jobs, "levels checked at once (default: up to 6)")
        ->check(wholeIn(1, 64));
    // The monkey has no --seed of its own; one given after it falls through to o.seed. Its
    // --seconds and --dump-state are its own, so given after `monkey` they leave o.seconds and
    // o.dumpState untouched.
    CLI::App* monkey =
        app.add_subcommand("monkey", "play a seeded run of random input and check the game stays sound");
    monkey->add_option("--seconds", parsed.monkey.seconds, "game time to play (default 30)")
        ->check(realIn(0.0, 1e6));
    monkey->add_option("--write-script", parsed.monkey.scriptFile, "write the steps played to FILE")
        ->check(nonEmpty("a file"));
    monkey->add_option("--dump-state", parsed.monkey.dumpFile, "write the final state dump to FILE")
        ->check(nonEmpty("a file"));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version end well; any refused command line is exit 2.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            // Prints the help or version text and returns its exit code, 0.
            parsed.exitCode = app.exit(e);
            return parsed;
        }
        // The refusal may quote what the user typed, so it goes in as an argument: a percent sign
        // in it must not be read as a format.
        reportError("%s", refusal(app, e).c_str());
        parsed.exitCode = 2;
        return parsed;
    }
    // A flag takes no value, so the parser counts it rather than refusing a second one.
    for (const CLI::App* part : {&app, solve, check}) {
        for (const CLI::Option* option : part->get_options()) {
            // An expected minimum of 0 values marks a flag; options that take a value were already
            // held to one use by the Throw policy. `--quiet --quiet` counts 2 and stops here.
            if (option->get_expected_min() == 0 && option->count() > 1) {
                reportError("%s: given more than once", option->get_name().c_str());
                parsed.exitCode = 2;
                return parsed;
            }
        }
    }
    // The tools under `levels` are tested themselves, since `levels` alone does not say which one
    // was chosen. With no subcommand the command keeps its default, Play.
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
    // Tells `--seconds 0` from no --seconds at all; o.seconds is 0 in both cases.
    o.secondsGiven = seconds->count() > 0;
    // Empty means --size was not given, as its check refuses an empty text. Any other text has
    // passed parseSize already, so the result needs no second look.
    if (!size.empty())
        parseSize(size, o.width, o.height);
    return parsed;
}

} // namespace tv
