/*
 * Turns the solver's result for a level into a JSON report with a list of problems, and runs that
 * check over one level or the whole catalogue. A level passes exactly when its problem list is
 * empty, so each check adds a sentence to that list, and the verdict is written last. With several
 * jobs, worker threads start this same program once per level and parse the JSON it prints; with
 * one job the levels are solved here, one after another. Both ways give reports of the same shape,
 * which are then printed as text or as a single JSON object. The JSON keys are the contract
 * between the solving, scoring, printing and parsing code.
 */
#include "app/LevelReport.h"

#include "levels/GameData.h"
#include "platform/core/Diagnostics.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <thread>

// Handed to posix_spawn so that a child runs with this process's environment.
extern char** environ;

namespace tv {

namespace {

namespace fs = std::filesystem;

// Every car model fits this footprint, metres.
constexpr float kCarWidth = 2.0f;
constexpr float kCarLength = 4.4f;
constexpr int32_t kPlayerSecondsPerMove = 3;
constexpr int32_t kLevelTimeFactor = 3;
constexpr int32_t kLevelTimeRounding = 5;
// The machine is shared with builds; more than this many solvers at once
// only crowd it.
constexpr unsigned kMaxJobs = 6;

// Drops the height: the result's x is world x and its y is world z, the layout that facing and
// rightOf also use.
glm::vec2 flat(const glm::vec3& v) {
    return {v.x, v.z};
}

// The unit vector a yaw faces on the ground (0 faces +z, 90 faces +x).
glm::vec2 facing(float yaw) {
    return {std::sin(glm::radians(yaw)), std::cos(glm::radians(yaw))};
}

// For yaw 0 the forward vector is (0, 1) and this gives (1, 0), so a positive "across" means
// towards the bay's own +x.
glm::vec2 rightOf(glm::vec2 forward) {
    return {forward.y, -forward.x};
}

// The unit must not be zero. Halves go away from zero: 1.237 with unit 0.01 becomes 1.24.
double rounded(double value, double unit) {
    return std::round(value / unit) * unit;
}

// Usual leaves the switch instead of returning, so a value outside the enum also gets a name.
// Having no default lets the compiler point out a newly added type.
const char* parkingName(ParkingType type) {
    switch (type) {
    case ParkingType::Parallel:
        return "Parallel";
    case ParkingType::Backfront:
        return "Backfront";
    case ParkingType::Usual:
        break;
    }
    return "Usual";
}

// Seconds waited before each move's press: from the script's start for the
// first, from the previous release for the others.
std::vector<double> waitsBeforeMoves(const nlohmann::json& script) {
    std::vector<double> waits;
    // Pauses add up until a release clears them: a wait of 0.5 followed by 30 frames, counted at
    // 60 a second, gives 1.0 for the next press. Time passing between a press and its release is
    // dropped by that same reset.
    double since = 0.0;
    for (const nlohmann::json& step : script) {
        if (step.contains("wait"))
            since += step["wait"].get<double>();
        else if (step.contains("frames"))
            since += step["frames"].get<double>() / 60.0;
        else if (step.contains("press"))
            waits.push_back(since);
        else if (step.contains("release"))
            since = 0.0;
    }
    return waits;
}

std::string describeRanges(const nlohmann::json& ranges) {
    // Without this an empty list would come out as a bare " px".
    if (ranges.empty())
        return "no drag parks it";
    std::string text;
    for (const nlohmann::json& r : ranges)
        text += (text.empty() ? "" : ", ") + std::to_string(r[0].get<int>()) + ".." +
                std::to_string(r[1].get<int>());
    return text + " px";
}

// Formatting in a stream of its own leaves the number format of std::cout untouched for whatever
// is printed next.
std::string fixed(double value, int decimals) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(decimals);
    out << value;
    return out.str();
}

// Only the numbers are rounded; "inside" was decided on the exact values. A car 0.504 m off along
// a usual bay is reported as 0.5 and still counts as outside the 0.5 m limit.
nlohmann::json restJson(const RestOffset& rest) {
    return {{"across", rounded(rest.across, 0.01)},
            {"along", rounded(rest.along, 0.01)},
            {"angle", rounded(rest.angle, 0.1)},
            {"inside", rest.inside}};
}

// The moves' part of a level's report; problems found are added.
nlohmann::json movesJson(const SolveResult& result, const LevelDesc& level,
                         std::vector<std::string>& problems) {
    const std::vector<double> waits = waitsBeforeMoves(result.script);
    // Without a winning run there is no car list; the empty array then makes the loop below skip
    // the resting places.
    const nlohmann::json cars = result.winningGame.is_object()
                                    ? result.winningGame.value("player_cars", nlohmann::json::array())
                                    : nlohmann::json::array();
    nlohmann::json moves = nlohmann::json::array();
    // Both lists are indexed by i, so the shorter one sets the end.
    for (size_t i = 0; i < result.moves.size() && i < level.moves.size(); ++i) {
        const SolvedMove& solved = result.moves[i];
        const std::string which = "move " + std::to_string(i + 1);
        nlohmann::json ranges = nlohmann::json::array();
        // Starting at -1 lets a range of a single pixel, whose width is 0, count as the widest.
        // The width is to minus from, so 100..145 is 45 and just meets kMinDragRange.
        int widest = -1;
        for (const DragRange& r : solved.dragRanges) {
            ranges.push_back({r.from, r.to});
            widest = std::max(widest, r.to - r.from);
        }
        nlohmann::json move{{"parking_type", parkingName(level.moves[i].parkingType)},
                            {"drag_ranges", ranges},
                            {"widest_range", std::max(widest, 0)}};
        // A move with no range at all gets no "too narrow" problem and no chosen drag; its widest
        // range is reported as 0.
        if (!solved.dragRanges.empty()) {
            move["chosen_drag"] = solved.chosenDrag;
            if (widest < kMinDragRange)
                problems.push_back(which + ": its widest drag range is " + std::to_string(widest) + " px, " +
                                   std::to_string(kMinDragRange) + " needed");
        }
        // "wait" is measured from the script and is what printLevel shows; "solver_wait" comes
        // from the solved move and is what difficultyOf scores.
        if (i < waits.size())
            move["wait"] = rounded(waits[i], 0.001);
        move["solver_wait"] = solved.wait;
        // A negative window means there is no value to report. Leaving the key out matters,
        // because difficultyOf takes its absence as "no timing term".
        if (solved.timingWindow >= 0.0)
            move["timing_window"] = solved.timingWindow;
        // Entry i of player_cars is taken as the car of move i, so the two lists have to be in the
        // same order.
        if (result.solvable && i < cars.size()) {
            const nlohmann::json& car = cars[i];
            const glm::vec3 at{car["position"][0].get<float>(), car["position"][1].get<float>(),
                               car["position"][2].get<float>()};
            const RestOffset rest = restOffset(level, i, at, car.value("yaw", 0.0f));
            if (!rest.bayFound) {
                problems.push_back(which + ": its spot is not in a bay");
            } else {
                // The resting place is recorded whether or not it is good enough; only a car
                // outside the limits adds a problem, with the straight-line distance from the
                // bay's centre: 0.3 across and 0.4 along reads 0.50 m.
                move["rest"] = restJson(rest);
                if (!rest.inside)
                    problems.push_back(which + ": the parked car stands off its bay (" +
                                       fixed(std::hypot(rest.across, rest.along), 2) + " m, " +
                                       fixed(rest.angle, 1) + " degrees)");
            }
        }
        moves.push_back(move);
    }
    return moves;
}

// exitCode stays -1 when the child could not be started or did not end by exiting, for example
// when a signal killed it.
struct ChildRun {
    int exitCode = -1;
    std::string output;
};

// Runs this program again with the arguments, its standard output captured.
ChildRun runChild(const std::vector<std::string>& args) {
    ChildRun run;
    std::error_code ec;
    // On Linux this link names the running executable, so the child is the same program whatever
    // the working directory or argv[0].
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    int fds[2];
    // When the link cannot be read, pipe is not called, so there are no descriptors to close on
    // this early return.
    if (ec || pipe(fds) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These actions run in the child in the order added: the write end must become standard output
    // before the original descriptors are closed. Standard error is not redirected and goes where
    // the parent's goes.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<std::string> all{self.string()};
    all.insert(all.end(), args.begin(), args.end());
    // argv points into the strings of `all`, so that vector must be complete before this and stay
    // unchanged until the spawn; adding to it could move the strings.
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    // posix_spawn finds the end of the argument list by this null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's own write end has to be closed before reading, otherwise read would never
    // report the end of the output.
    close(fds[1]);
    if (spawned == 0) {
        std::array<char, 4096> buffer;
        // A read of 0 is the end of the output. An interrupted read is tried again; another error
        // stops reading but keeps what has arrived.
        for (ssize_t n; (n = read(fds[0], buffer.data(), buffer.size())) != 0;) {
            if (n > 0)
                run.output.append(buffer.data(), static_cast<size_t>(n));
            else if (errno != EINTR)
                break;
        }
        // Waiting comes after the pipe is drained: a child with more output than the pipe holds
        // would block on writing while the parent blocked here.
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    close(fds[0]);
    return run;
}

} // namespace

nlohmann::json checkLevelInChild(const SolverSettings& settings, int index) {
    // Passing --level makes the child solve in its own process, so it starts no further children.
    // The level comes from `index`, not from settings.level.
    std::vector<std::string> args{
        "--data-dir", settings.dataDir,
        "--seed",     std::to_string(settings.seed),
        "--size",     std::to_string(settings.width) + "x" + std::to_string(settings.height),
        "levels",     "check",
        "--level",    std::to_string(index),
        "--json"};
    if (warningsQuiet())
        args.push_back("--quiet");
    const ChildRun run = runChild(args);
    // With exceptions turned off, broken or empty output parses to a discarded value, which is not
    // an object and falls through to the failure report. The exit code cannot decide this, since 1
    // is also the normal code for a level that fails its check.
    nlohmann::json report = nlohmann::json::parse(run.output, nullptr, false);
    if (report.is_object() && report.contains("levels") && report["levels"].size() == 1)
        return report["levels"][0];
    // Carries the three keys that printLevel and the final tally read without testing for them;
    // printLevel stops early because there are no "moves".
    return {{"level", index},
            {"passed", false},
            {"problems", {"its check did not report (exit code " + std::to_string(run.exitCode) + ")"}}};
}

nlohmann::json checkCatalogueInChild(const SolverSettings& settings, int jobs) {
    std::vector<std::string> args{
        "--data-dir", settings.dataDir,
        "--seed",     std::to_string(settings.seed),
        "--size",     std::to_string(settings.width) + "x" + std::to_string(settings.height),
        "levels",     "check",
        "--json"};
    // With jobs at 0 or below the option is left out and the child picks the number itself.
    if (jobs > 0) {
        args.push_back("--jobs");
        args.push_back(std::to_string(jobs));
    }
    if (warningsQuiet())
        args.push_back("--quiet");
    nlohmann::json report = nlohmann::json::parse(runChild(args).output, nullptr, false);
    // The exit code is not looked at, because a catalogue with failing levels still gives a full
    // report. Callers have to test for null.
    return report.is_object() && report.contains("levels") ? report : nlohmann::json();
}

double difficultyOf(const nlohmann::json& report) {
    constexpr double kNarrow = 45.0, kTightWindow = 1.5;
    double total = 0.0;
    for (const nlohmann::json& move : report.value("moves", nlohmann::json::array())) {
        // A widest range of 90 px adds 1 + 45/90 = 1.5. The floor of 15 avoids dividing by zero
        // and caps this part at 4, which a move with no range gets.
        total += 1.0 + kNarrow / std::max(15.0, move.value("widest_range", 0.0));
        const double window = move.value("timing_window", -1.0);
        // A window of 3 s adds 2 × 1.5/3 = 1, and anything up to 1.5 s adds the full 2. The floor
        // of 0.25 keeps a window of 0 from dividing by zero.
        if (window >= 0.0)
            total += 2.0 * std::min(1.0, kTightWindow / std::max(window, 0.25));
        if (move.value("solver_wait", 0.0) > 0.0)
            total += 0.5;
    }
    return rounded(total, 0.01);
}

namespace {

void printLevel(const nlohmann::json& level) {
    // "level" and "problems" must be present in every report; the other keys are tested for or
    // have a default, since a child that did not report leaves them out.
    const auto& problems = level["problems"];
    std::string verdict = "ok";
    if (!problems.empty()) {
        verdict = "FAILED: ";
        for (size_t i = 0; i < problems.size(); ++i)
            verdict += (i ? "; " : "") + problems[i].get<std::string>();
    }
    std::cout << "level " << level["level"].get<int>() << ": " << verdict;
    if (level.contains("difficulty"))
        std::cout << " (difficulty " << fixed(level["difficulty"].get<double>(), 2) << ")";
    std::cout << '\n';
    if (!level.contains("moves"))
        return;
    for (size_t i = 0; i < level["moves"].size(); ++i) {
        const nlohmann::json& move = level["moves"][i];
        std::cout << "  move " << i + 1 << ": " << describeRanges(move["drag_ranges"]);
        if (move.contains("wait"))
            std::cout << "; after " << fixed(move["wait"].get<double>(), 2) << " s";
        if (move.contains("rest")) {
            const nlohmann::json& rest = move["rest"];
            std::cout << "; at rest " << fixed(rest["across"].get<double>(), 2) << " m across, "
                      << fixed(rest["along"].get<double>(), 2) << " m along, "
                      << fixed(rest["angle"].get<double>(), 1) << " degrees off its bay";
        }
        std::cout << '\n';
    }
    for (const nlohmann::json& hazard : level.value("idle_hazards", nlohmann::json::array()))
        std::cout << "  " << hazard.get<std::string>() << " never reaches the route\n";
    // checkLevel writes the win time, the level's own times and the rule's times together, so
    // testing for one key covers them all.
    if (level.contains("win_time"))
        std::cout << "  won in " << level["win_time"].get<int>() << " s; BeatTime "
                  << level["BeatTime"].get<int>() << " (the rule gives "
                  << level["rule_times"]["BeatTime"].get<int>() << "), TimeForLevel "
                  << level["TimeForLevel"].get<int>() << " (the rule gives "
                  << level["rule_times"]["TimeForLevel"].get<int>() << ")\n";
}

int jobsFor(const LevelsCheckOptions& options, size_t levels) {
    // hardware_concurrency may return 0, hence the inner minimum of 1. A number the user gives is
    // not held to kMaxJobs, only to the count of levels: 10 jobs for 4 levels become 4.
    unsigned jobs = options.jobs > 0 ? static_cast<unsigned>(options.jobs)
                                     : std::min(kMaxJobs, std::max(1u, std::thread::hardware_concurrency()));
    // std::clamp needs its upper bound to be no lower than its lower one, so an empty catalogue
    // counts as one level.
    return static_cast<int>(std::clamp<size_t>(jobs, 1, std::max<size_t>(levels, 1)));
}

// The portrait windows of today's phones (9:16 to 9:21) and of tablets (3:4).
constexpr std::array<glm::ivec2, 6> kCheckedScreens{
    {{540, 960}, {540, 1080}, {540, 1170}, {540, 1200}, {540, 1260}, {720, 960}}};
// Overlaps thinner than this many pixels are the edges of neighbours touching.
constexpr float kCoverSlack = 1.0f;

bool overlaps(const nlohmann::json& a, const nlohmann::json& b) {
    // Rectangles are min x, min y, max x, max y. Spans 0..100 and 99..200 share exactly 1 pixel,
    // which is not more than kCoverSlack and so no overlap. Anything that is not a four-number
    // array overlaps nothing.
    return a.is_array() && b.is_array() && a.size() == 4 && b.size() == 4 &&
           std::min(a[2].get<float>(), b[2].get<float>()) - std::max(a[0].get<float>(), b[0].get<float>()) >
               kCoverSlack &&
           std::min(a[3].get<float>(), b[3].get<float>()) - std::max(a[1].get<float>(), b[1].get<float>()) >
               kCoverSlack;
}

bool onScreen(const nlohmann::json& r, const nlohmann::json& size) {
    // A missing rectangle counts as off the screen, so a car or bay without one is reported rather
    // than passed over. Up to kCoverSlack pixels may stick out on each side.
    return r.is_array() && r.size() == 4 && r[0].get<float>() >= -kCoverSlack &&
           r[1].get<float>() >= -kCoverSlack && r[2].get<float>() <= size[0].get<float>() + kCoverSlack &&
           r[3].get<float>() <= size[1].get<float>() + kCoverSlack;
}

// Where, at the press of a move, its target bay or its car is covered by a
// part of the interface or lies off the window, at each checked window size.
nlohmann::json coveredOnScreens(const SolverSettings& settings, const SolveResult& result) {
    nlohmann::json found = nlohmann::json::array();
    for (const glm::ivec2 size : kCheckedScreens) {
        const std::string window = std::to_string(size.x) + "x" + std::to_string(size.y);
        std::string error;
        const std::vector<nlohmann::json> screens =
            screensAtPresses(settings, result, size.x, size.y, &error);
        if (screens.empty()) {
            // This entry has no "move", "what" or "under", so readers must not count on those
            // keys. The remaining window sizes are still tried.
            found.push_back({{"size", window}, {"problem", "at " + window + ": " + error}});
            continue;
        }
        for (size_t m = 0; m < screens.size(); ++m) {
            const nlohmann::json& screen = screens[m];
            // A press with no screen recorded is skipped without a problem; m still counts it, so
            // the move numbers stay right.
            if (!screen.is_object())
                continue;
            for (const char* what : {"target_bay", "driven_car"}) {
                const nlohmann::json& rect = screen.value(what, nlohmann::json());
                const std::string name = std::string(what) == "target_bay" ? "its target bay" : "its car";
                const std::string where = "move " + std::to_string(m + 1) + " at " + window + ": " + name;
                if (!onScreen(rect, screen["size"])) {
                    found.push_back({{"size", window},
                                     {"move", m + 1},
                                     {"what", what},
                                     {"under", "off screen"},
                                     {"problem", where + " is off the screen"}});
                    // A rectangle off the screen is reported once and not compared with the
                    // interface as well.
                    continue;
                }
                // Each zone of the interface that covers the rectangle gives an entry of its own,
                // so one car can be listed several times at one size.
                for (const auto& [zone, zoneRect] : screen["hud"].items())
                    if (overlaps(rect, zoneRect))
                        found.push_back({{"size", window},
                                         {"move", m + 1},
                                         {"what", what},
                                         {"under", zone},
                                         {"problem", where + " is under " + zone}});
            }
        }
    }
    return found;
}

} // namespace

RestOffset restOffset(const LevelDesc& level, size_t move, const glm::vec3& carPosition, float carYaw) {
    RestOffset rest;
    // A move out of range, like a spot outside every bay, returns with bayFound false; the other
    // fields then mean nothing.
    if (move >= level.moves.size())
        return rest;
    const MarkingDesc* bay = bayHolding(level, spotOf(level.moves[move]));
    if (!bay)
        return rest;
    rest.bayFound = true;
    const glm::vec2 f = facing(bay->pose.yaw);
    const glm::vec2 r = rightOf(f);
    // The offset is projected on the bay's own axes. For a bay at yaw 90, forward is (1, 0) and
    // right is (0, -1): a car 0.3 m further in x and 0.2 m further in z is 0.3 along and -0.2
    // across.
    const glm::vec2 d = flat(carPosition) - flat(bay->pose.position);
    rest.across = glm::dot(d, r);
    rest.along = glm::dot(d, f);
    // Nose-in and tail-in count alike: a car at 175 degrees in a bay at 0 is 5 degrees off, and
    // one at 350 leaves 170 after the fmod and is 10 off.
    const float turn = std::fmod(std::abs(carYaw - bay->pose.yaw), 180.0f);
    rest.angle = std::min(turn, 180.0f - turn);
    if (level.moves[move].parkingType == ParkingType::Parallel) {
        // The car's corners, in the bay's frame, within the grown box.
        const glm::vec2 cf = facing(carYaw), cr = rightOf(cf);
        rest.inside = true;
        for (const float sx : {-1.0f, 1.0f})
            for (const float sz : {-1.0f, 1.0f}) {
                // size.x is measured across the bay and size.y along it. No separate angle limit
                // applies here, as a turned car pushes its corners outwards until one leaves the
                // box.
                const glm::vec2 corner = d + cr * (sx * kCarWidth / 2) + cf * (sz * kCarLength / 2);
                rest.inside = rest.inside &&
                              std::abs(glm::dot(corner, r)) <= bay->size.x / 2 + kRestDistance &&
                              std::abs(glm::dot(corner, f)) <= bay->size.y / 2 + kRestDistance;
            }
    } else {
        // The distance is taken straight from the centre, not per axis: 0.4 across and 0.4 along
        // is about 0.57 m and fails.
        rest.inside = glm::length(d) <= kRestDistance && rest.angle <= kRestAngle;
    }
    return rest;
}

LevelTimes levelTimesFor(int32_t solverTime, size_t moves) {
    LevelTimes times;
    // A solver time of 20 s with 4 moves gives 20 + 12 = 32. A negative solver time counts as 0.
    times.BeatTime = std::max(solverTime, 0) + kPlayerSecondsPerMove * static_cast<int32_t>(moves);
    const int32_t level = kLevelTimeFactor * times.BeatTime;
    // Integer division rounds up once 4 is added: 3 × 32 = 96 becomes 100 / 5 * 5 = 100, while 90
    // becomes 94 / 5 * 5 and stays 90.
    times.TimeForLevel = (level + kLevelTimeRounding - 1) / kLevelTimeRounding * kLevelTimeRounding;
    return times;
}

nlohmann::json checkLevel(const SolverSettings& settings, const LevelDesc& level) {
    const auto started = std::chrono::steady_clock::now();
    // The solver gets only the settings while the results are judged against `level`, so the
    // caller must make settings.level the index of that same entry.
    const SolveResult result = solveLevel(settings);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;

    std::vector<std::string> problems;
    // An error takes the place of "cannot be won", so a run that broke off is not reported as a
    // verdict on the level.
    if (!result.error.empty())
        problems.push_back(result.error);
    else if (!result.solvable)
        problems.push_back("cannot be won");
    if (result.tapWins)
        problems.push_back("a plain tap on every move wins it");
    else if (!result.tapWaits.empty())
        problems.push_back("plain taps win it, each after a wait");
    if (!result.idleHazards.empty())
        problems.push_back("a moving hazard never reaches the route");
    nlohmann::json report{{"level", settings.level},
                          {"name", level.name},
                          {"underground", level.IsUndergroundParking},
                          {"solvable", result.solvable},
                          {"tap_wins", result.tapWins},
                          {"tap_waits", result.tapWaits},
                          {"solve_seconds", rounded(took.count(), 0.01)}};
    // movesJson also appends to `problems`, so the list may be stored in the report only after
    // this call.
    report["moves"] = movesJson(result, level, problems);
    report["idle_hazards"] = result.idleHazards;
    if (result.solvable && result.winningGame.is_object()) {
        const int32_t won = result.winningGame.value("TimePlus", 0);
        const LevelTimes rule = levelTimesFor(won, level.moves.size());
        report["win_time"] = won;
        report["BeatTime"] = level.BeatTime;
        report["TimeForLevel"] = level.TimeForLevel;
        report["rule_times"] = {{"BeatTime", rule.BeatTime}, {"TimeForLevel", rule.TimeForLevel}};
        // Only a BeatTime below the winning time fails; an equal one passes. The rule's times are
        // reported for comparison and never fail a level.
        if (level.BeatTime < won)
            problems.push_back("its BeatTime of " + std::to_string(level.BeatTime) +
                               " s is below the solver's own time, " + std::to_string(won) + " s");
    }
    // The screens are taken at the presses of the winning run, so a level that was not won has no
    // "hud_cover" key.
    if (result.solvable) {
        const nlohmann::json covered = coveredOnScreens(settings, result);
        report["hud_cover"] = covered;
        for (const nlohmann::json& c : covered)
            problems.push_back(c.value("problem", std::string()));
    }
    // Reads "moves" back out of the report, so it has to come after they are stored.
    report["difficulty"] = difficultyOf(report);
    report["problems"] = problems;
    report["passed"] = problems.empty();
    return report;
}

int runLevelsCheckCommand(const SolverSettings& settings, const LevelsCheckOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    const CatalogueRead read = readCatalogue(settings.dataDir);
    if (!read.catalogue) {
        reportError("the catalogue was refused: %s", read.error.c_str());
        return 2;
    }
    const std::vector<LevelDesc>& levels = read.catalogue->levels;
    std::vector<int> chosen;
    if (options.level) {
        // The test for a negative number comes first, because the cast would turn it into a huge
        // index.
        if (*options.level < 0 || static_cast<size_t>(*options.level) >= levels.size()) {
            reportError("there is no level %d (the catalogue has %zu)", *options.level, levels.size());
            return 2;
        }
        chosen.push_back(*options.level);
    } else {
        for (size_t i = 0; i < levels.size(); ++i)
            chosen.push_back(static_cast<int>(i));
    }

    // Sized in advance so that each worker writes to its own element and needs no lock; growing
    // the vector while they run would break that.
    std::vector<nlohmann::json> reports(chosen.size());
    // A chosen level is solved in this process whatever --jobs says. The children depend on it,
    // being started with --level themselves.
    const int jobs = options.level ? 1 : jobsFor(options, chosen.size());
    if (jobs == 1) {
        for (size_t i = 0; i < chosen.size(); ++i) {
            SolverSettings one = settings;
            one.level = chosen[i];
            // Levels are what runs side by side here: one trial at a time each.
            one.jobs = 1;
            reports[i] = checkLevel(one, levels[static_cast<size_t>(chosen[i])]);
        }
    } else {
        // Each level in a process of its own: the game's shared records are
        // one per process, so the solvers never meet. The levels with the
        // most moves take longest and go first, so that none is left to run
        // alone at the end.
        std::vector<size_t> order(chosen.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // `order` holds positions in `chosen`. Levels with equally many moves keep their catalogue
        // order.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return levels[static_cast<size_t>(chosen[a])].moves.size() >
                   levels[static_cast<size_t>(chosen[b])].moves.size();
        });
        std::atomic<size_t> next{0};
        std::vector<std::thread> workers;
        for (int j = 0; j < jobs; ++j)
            workers.emplace_back([&] {
                // The atomic increment gives each position to exactly one worker, and a worker
                // ends when its number is past the end. Results are stored under the original
                // position, so the report stays in catalogue order whichever child finishes first.
                for (size_t k; (k = next++) < order.size();)
                    reports[order[k]] = checkLevelInChild(settings, chosen[order[k]]);
            });
        // The threads use local variables by reference, so they must all be joined before the
        // reports are read or the function returns.
        for (std::thread& worker : workers)
            worker.join();
    }

    int failed = 0;
    for (const nlohmann::json& report : reports)
        failed += report["passed"].get<bool>() ? 0 : 1;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    if (options.json) {
        // A parent process parses the whole captured standard output as one document, so nothing
        // else may be written to it in this mode.
        std::cout << nlohmann::json{{"levels", reports},
                                    {"passed", static_cast<int>(reports.size()) - failed},
                                    {"failed", failed},
                                    {"jobs", jobs},
                                    {"wall_seconds", rounded(took.count(), 0.01)}}
                         .dump()
                  << '\n';
    } else {
        for (const nlohmann::json& report : reports)
            printLevel(report);
        std::cout << reports.size() - static_cast<size_t>(failed) << " of " << reports.size()
                  << " levels pass (" << fixed(took.count(), 1) << " s, " << jobs << " at a time)\n";
    }
    return failed == 0 ? 0 : 1;
}

} // namespace tv
