#include "app/LevelSolver.h"

#include "app/Application.h"
#include "app/Script.h"
#include "common/Vocabulary.h"
#include "game_flow/PlayDump.h"
#include "levels/GameData.h"
#include "levels/HazardKinds.h"
#include "platform/core/Diagnostics.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "worlds/Worlds.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace tv {

namespace {

namespace fs = std::filesystem;

// The play world fades in and the camera glides to the first car.
constexpr double kStartWait = 1.5;
// From a release to the next car being ready: the drive (about 1.8 s), the
// parking confirmation (0.5 s) and the camera's glide to the next path.
constexpr double kAfterRelease = 4.0;
// The pointer travels in this many steps from the press to the release.
constexpr int kDragSteps = 4;
// A launched car has parked or crashed well within this.
constexpr int kOutcomeFrames = 8 * 60;
// A range of drags this wide (pixels) is easy to hit: no need to wait longer for a wider one.
constexpr int kFairRange = 45;

enum class Outcome { Parked, Crashed, NotReady, Failed };

// A move as the solver plays it: a wait before the press, then the drag.
struct Choice {
    double wait = 0.0;
    int drag = 0;
};

std::vector<int> dragsOf(const std::vector<Choice>& moves) {
    std::vector<int> drags;
    for (const Choice& c : moves)
        drags.push_back(c.drag);
    return drags;
}

std::vector<double> waitsOf(const std::vector<Choice>& moves) {
    std::vector<double> waits;
    for (const Choice& c : moves)
        waits.push_back(c.wait);
    return waits;
}

// Where the driven cars and the moving hazards have been, on a grid of half
// metres seen from above, over every trial of a level: a moving hazard whose
// places never come near the cars' places cannot matter.
class Reach {
public:
    // A car's centre this close to a hazard's point can touch it.
    static constexpr double kNear = 3.0;

    void observe(const nlohmann::json& game, int32_t move) {
        const auto cars = game.find("player_cars");
        if (cars != game.end() && cars->is_array() && move >= 0 && static_cast<size_t>(move) < cars->size())
            add(carCells_, (*cars)[static_cast<size_t>(move)].value("position", nlohmann::json()));
        const auto hazards = game.find("hazards");
        if (hazards == game.end() || !hazards->is_object())
            return;
        for (const HazardKind* kind : hazardKinds()) {
            if (!kind->moves)
                continue;
            const auto list = hazards->find(kind->dumpKey);
            if (list == hazards->end() || !list->is_array())
                continue;
            for (const nlohmann::json& hazard : *list) {
                std::set<Cell>& cells =
                    hazardCells_[std::string(kind->dumpKey) + " " + hazard.value("name", "?")];
                for (const nlohmann::json& point : hazard.value("points", nlohmann::json::array()))
                    add(cells, point);
            }
        }
    }

    // What one trial saw, to hand from the trial's process to the solver's.
    nlohmann::json toJson() const {
        nlohmann::json hazards = nlohmann::json::object();
        for (const auto& [name, cells] : hazardCells_)
            hazards[name] = cells;
        return {{"cars", carCells_}, {"hazards", hazards}};
    }
    void merge(const nlohmann::json& seen) {
        for (const Cell& c : seen.value("cars", std::vector<Cell>()))
            carCells_.insert(c);
        const nlohmann::json hazards = seen.value("hazards", nlohmann::json::object());
        for (const auto& [name, cells] : hazards.items()) {
            std::set<Cell>& known = hazardCells_[name];
            for (const Cell& c : cells.get<std::vector<Cell>>())
                known.insert(c);
        }
    }

    std::vector<std::string> idle() const {
        std::vector<std::string> out;
        for (const auto& [name, cells] : hazardCells_)
            if (!near(cells))
                out.push_back(name);
        return out;
    }

private:
    using Cell = std::pair<int, int>;
    static constexpr double kCell = 0.5;

    static void add(std::set<Cell>& cells, const nlohmann::json& p) {
        if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[2].is_number())
            return;
        cells.insert({static_cast<int>(std::floor(p[0].get<double>() / kCell)),
                      static_cast<int>(std::floor(p[2].get<double>() / kCell))});
    }

    bool near(const std::set<Cell>& cells) const {
        const double limit = (kNear / kCell) * (kNear / kCell);
        for (const Cell& h : cells)
            for (const Cell& c : carCells_) {
                const double dx = h.first - c.first, dz = h.second - c.second;
                if (dx * dx + dz * dz <= limit)
                    return true;
            }
        return false;
    }

    std::set<Cell> carCells_;
    std::map<std::string, std::set<Cell>> hazardCells_;
};

nlohmann::json moveSteps(int drag, int width, int height) {
    const int x = width / 2;
    const int y = height / 2;
    nlohmann::json steps = nlohmann::json::array();
    steps.push_back({{"press", {x, y}}});
    for (int i = 1; i <= kDragSteps; ++i)
        steps.push_back({{"drag", {x + drag * i / kDragSteps, y}}});
    steps.push_back({{"release", {x + drag, y}}});
    return steps;
}

// The solver's scratch files go; one that cannot be removed is left behind.
void removeQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

bool writeScript(const fs::path& file, const nlohmann::json& script, std::string* error) {
    std::error_code made;
    fs::create_directories(file.parent_path(), made);
    std::ofstream out(file);
    out << script.dump();
    out.flush();
    if (!made && out)
        return true;
    *error = "cannot write " + file.string();
    return false;
}

// The play state as the dump shows it; null outside the play world.
struct PlayState {
    bool known = false;
    int32_t MoveCount = 0;
    bool Lose = false;
    bool WinBool = false;
    bool folowerMoving = false;
    bool winCheckRunning = false;
};

// watched, when given, takes the game section with only the hazards that
// move, which is all the trials watch frame by frame: the full section walks
// every hazard of the lot, the parked cars and pickups included.
PlayState playState(const Engine& engine, nlohmann::json* watched = nullptr) {
    PlayState state;
    nlohmann::json built;
    nlohmann::json& game = watched ? *watched : built;
    game = watched ? movingPlaySection(engine) : engine.stateDump().section("game");
    if (!game.is_object())
        return state;
    state.known = true;
    state.MoveCount = game.value("MoveCount", 0);
    state.Lose = game.value("Lose", false);
    state.WinBool = game.value("WinBool", false);
    if (const auto f = game.find("folower"); f != game.end())
        state.folowerMoving = f->value("IsMoving", false);
    const nlohmann::json routines = engine.stateDump().section("routines");
    state.winCheckRunning =
        routines.is_array() && std::find(routines.begin(), routines.end(), "WinCheckIE") != routines.end();
    return state;
}

std::vector<ScriptStep> stepsOf(const nlohmann::json& script) {
    return parseScript(script.dump()).steps;
}

// Everything a child process writes down its pipe, read to the end.
std::string readAll(int fd) {
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            return text;
    }
}

void writeAll(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (errno != EINTR)
            return;
    }
}

// A forked copy of this process runs work and sends back its JSON answer.
class Forked {
public:
    // False when no process could be started.
    template <class Work> bool start(Work&& work) {
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        // Nothing buffered may be written twice.
        std::fflush(nullptr);
        std::cout.flush();
        pid_ = ::fork();
        if (pid_ < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            return false;
        }
        if (pid_ == 0) {
            ::close(fds[0]);
            writeAll(fds[1], work().dump());
            ::close(fds[1]);
            // The copy's state is the solver's: nothing of it is torn down or flushed.
            ::_exit(0);
        }
        ::close(fds[1]);
        fd_ = fds[0];
        return true;
    }
    // The answer; null when the process ended without one.
    nlohmann::json finish() {
        const std::string text = readAll(fd_);
        ::close(fd_);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        nlohmann::json answer = nlohmann::json::parse(text, nullptr, false);
        return answer.is_discarded() || !WIFEXITED(status) ? nlohmann::json() : answer;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
};

int jobsFor(const SolverSettings& settings) {
    if (settings.jobs > 0)
        return settings.jobs;
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Trials of a level. One run of the game is kept at the start of the move
// being tried (the chosen moves played, the last wait begun); each trial is a
// forked copy of it that plays only the tried move, so a move costs its own
// frames and not those of every move before it. The runs keep their store in
// memory: they are thrown away.
class Trials {
public:
    Trials(const SolverSettings& settings, fs::path work) : settings_(settings), work_(std::move(work)) {}

    // Plays the moves before, then each tried move `before.size()`, several
    // at once; the outcomes come back in the order tried.
    std::vector<Outcome> run(const std::vector<Choice>& before, const std::vector<Choice>& tried,
                             std::vector<std::string>* errors) {
        errors->assign(tried.size(), std::string());
        std::vector<Outcome> outcomes(tried.size(), Outcome::Failed);
        std::string error;
        if (!reachStart(before, &error)) {
            errors->assign(tried.size(), error);
            return outcomes;
        }
        const auto move = static_cast<int32_t>(before.size());
        const size_t jobs = static_cast<size_t>(jobsFor(settings_));
        for (size_t first = 0; first < tried.size(); first += jobs) {
            const size_t last = std::min(tried.size(), first + jobs);
            std::vector<Forked> running(last - first);
            for (size_t i = first; i < last; ++i) {
                const Choice choice = tried[i];
                if (!running[i - first].start([this, choice, move] { return playTrial(choice, move); }))
                    (*errors)[i] = "cannot start a trial";
            }
            for (size_t i = first; i < last; ++i) {
                if (!(*errors)[i].empty())
                    continue;
                const nlohmann::json answer = running[i - first].finish();
                if (!answer.is_object()) {
                    (*errors)[i] = "a trial stopped before it had an outcome";
                    continue;
                }
                outcomes[i] =
                    static_cast<Outcome>(answer.value("outcome", static_cast<int>(Outcome::Failed)));
                (*errors)[i] = answer.value("error", "");
                reach_.merge(answer.value("reach", nlohmann::json::object()));
            }
        }
        return outcomes;
    }

    // Plays a whole script in a fresh run and tells whether the level was
    // won; `game`, when given, takes the play dump's game section at the
    // script's end.
    bool wins(const nlohmann::json& script, std::string* error, nlohmann::json* game = nullptr) {
        const fs::path dir = work_ / ("check" + std::to_string(count_++));
        bool won = false;
        if (auto app = startRun(dir, script, error)) {
            while (!app->scriptDone())
                app->runHeadlessFrame();
            if (!app->scriptError().empty()) {
                *error = app->scriptError();
            } else {
                const PlayState state = playState(app->engine());
                won = state.known && state.WinBool && !state.Lose;
                if (game)
                    *game = app->engine().stateDump().section("game");
            }
        }
        removeQuietly(dir);
        return won;
    }

    const Reach& reach() const { return reach_; }

    // A whole run (wins) resets the game's shared state, which the kept run
    // shares: the next trials start from a fresh one.
    void forgetKeptRun() {
        start_.reset();
        played_.clear();
    }

    // The "screen" section at each move's press, the moves played one by one.
    std::vector<nlohmann::json> screens(const std::vector<Choice>& moves, std::string* error) {
        std::vector<nlohmann::json> out;
        const fs::path dir = work_ / ("screens" + std::to_string(count_++));
        auto app = startRun(dir, nlohmann::json::array({{{"wait", kStartWait}}}), error);
        for (size_t i = 0; app && i < moves.size(); ++i) {
            if (moves[i].wait > 0.0)
                app->appendScript(stepsOf(nlohmann::json::array({{{"wait", moves[i].wait}}})));
            while (!app->scriptDone())
                app->runHeadlessFrame();
            if (!app->scriptError().empty()) {
                *error = app->scriptError();
                out.clear();
                break;
            }
            out.push_back(app->engine().stateDump().section("screen"));
            nlohmann::json steps = moveSteps(moves[i].drag, settings_.width, settings_.height);
            steps.push_back({{"wait", kAfterRelease}});
            app->appendScript(stepsOf(steps));
        }
        app.reset();
        removeQuietly(dir);
        return out;
    }

private:
    AppOptions options(const fs::path& dir, const fs::path& scriptFile) const {
        AppOptions o;
        o.headless = true;
        o.world = worldNumber(WorldIndex::Play);
        o.level = settings_.level;
        o.seed = settings_.seed;
        o.width = settings_.width;
        o.height = settings_.height;
        o.dataDir = settings_.dataDir;
        o.saveDir = (dir / "save").string();
        o.script = scriptFile.string();
        // The trial's save directory goes with it.
        o.flushEachFrame = false;
        o.scratchStore = true;
        return o;
    }

    // A fresh run of the program with the script; null, with the reason,
    // when the game did not start.
    std::unique_ptr<Application> startRun(const fs::path& dir, const nlohmann::json& script,
                                          std::string* error) {
        const fs::path scriptFile = dir / "script.json";
        if (!writeScript(scriptFile, script, error))
            return nullptr;
        resetGameForNewRun();
        auto app = std::make_unique<Application>(options(dir, scriptFile));
        if (app->startHeadless() != 0) {
            *error = "the game did not start";
            return nullptr;
        }
        return app;
    }

    // Plays until every step has begun and only the last wait runs.
    bool playToLastWait(Application& app, std::string* error) {
        while (!app.scriptOnItsLastWait() && !app.scriptDone())
            app.runHeadlessFrame();
        if (!app.scriptError().empty()) {
            *error = app.scriptError();
            return false;
        }
        if (!app.scriptOnItsLastWait()) {
            *error = "the script ended before the move";
            return false;
        }
        return true;
    }

    // The kept run at the start of move `before.size()`, played on from the
    // one kept for an earlier move when it can be.
    bool reachStart(const std::vector<Choice>& before, std::string* error) {
        const bool extends =
            start_ && played_.size() <= before.size() &&
            std::equal(played_.begin(), played_.end(), before.begin(),
                       [](Choice a, Choice b) { return a.wait == b.wait && a.drag == b.drag; });
        if (!extends) {
            start_.reset();
            played_.clear();
            start_ = startRun(work_ / "start", solutionScript({}, settings_.width, settings_.height), error);
            if (!start_ || !playToLastWait(*start_, error)) {
                start_.reset();
                return false;
            }
        }
        for (size_t i = played_.size(); i < before.size(); ++i) {
            nlohmann::json steps =
                solutionScript({before[i].drag}, {before[i].wait}, settings_.width, settings_.height);
            steps.erase(steps.begin()); // the start's wait, already played
            start_->appendScript(stepsOf(steps));
            played_.push_back(before[i]);
            if (!playToLastWait(*start_, error)) {
                start_.reset();
                played_.clear();
                return false;
            }
        }
        return true;
    }

    // In the forked copy of the kept run: the tried move and what became of it.
    nlohmann::json playTrial(Choice tried, int32_t move) {
        nlohmann::json steps = nlohmann::json::array();
        if (tried.wait > 0.0)
            steps.push_back({{"wait", tried.wait}});
        for (auto& step : moveSteps(tried.drag, settings_.width, settings_.height))
            steps.push_back(step);
        Application& app = *start_;
        app.appendScript(stepsOf(steps));
        reach_ = Reach();
        std::string error;
        while (!app.scriptDone())
            app.runHeadlessFrame();
        Outcome outcome = Outcome::Failed;
        if (!app.scriptError().empty())
            error = app.scriptError();
        else
            outcome = outcomeOf(app, move, &error);
        return {{"outcome", static_cast<int>(outcome)}, {"error", error}, {"reach", reach_.toJson()}};
    }

    // What became of the car of `move`, launched by the script's last release.
    Outcome outcomeOf(Application& app, int32_t move, std::string* error) {
        nlohmann::json section;
        PlayState game = playState(app.engine(), &section);
        if (!game.known) {
            *error = "the play world has no game flow or path follower";
            return Outcome::Failed;
        }
        if (game.Lose)
            return Outcome::Crashed;
        // The release launches the car at once; a car still standing was not
        // ready for the press.
        if (!game.folowerMoving && game.MoveCount == move)
            return Outcome::NotReady;
        for (int frame = 0; frame < kOutcomeFrames; ++frame) {
            reach_.observe(section, move);
            if (game.Lose)
                return Outcome::Crashed;
            if (game.MoveCount > move && !game.winCheckRunning)
                return Outcome::Parked;
            app.runHeadlessFrame();
            game = playState(app.engine(), &section);
        }
        return Outcome::Crashed;
    }

    const SolverSettings& settings_;
    fs::path work_;
    int count_ = 0;
    Reach reach_;
    std::unique_ptr<Application> start_;
    std::vector<Choice> played_;
};

std::vector<DragRange> rangesOf(const std::vector<std::pair<int, bool>>& sweep, int step) {
    std::vector<DragRange> ranges;
    for (const auto& [drag, parked] : sweep) {
        if (!parked)
            continue;
        if (!ranges.empty() && ranges.back().to + step == drag)
            ranges.back().to = drag;
        else
            ranges.push_back({drag, drag});
    }
    return ranges;
}

// The span of the widest range in pixels; -1 without any.
int widthOf(const std::vector<DragRange>& ranges) {
    int widest = -1;
    for (const DragRange& r : ranges)
        widest = std::max(widest, r.to - r.from);
    return widest;
}

int middleOfWidest(const std::vector<DragRange>& ranges, int step) {
    const DragRange* widest = &ranges.front();
    for (const DragRange& r : ranges)
        if (r.to - r.from > widest->to - widest->from)
            widest = &r;
    // Keep to the sweep's grid, so the chosen drag is one that was tried.
    const int steps = (widest->to - widest->from) / step;
    return widest->from + steps / 2 * step;
}

fs::path makeWorkDirectory() {
    std::string pattern = (fs::temp_directory_path() / "tarvello-solve-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return {};
    return pattern;
}

struct CatalogueLevel {
    size_t moves = 0;
    // Something on the lot moves: the moment of the press may matter.
    bool movingHazards = false;
};

// The move count of every catalogue level; empty with the error when the
// catalogue is refused.
std::vector<CatalogueLevel> catalogueLevels(const std::string& dataDir, std::string* error) {
    const CatalogueRead read = readCatalogue(dataDir);
    std::vector<CatalogueLevel> levels;
    if (!read.catalogue) {
        *error = read.error;
        return levels;
    }
    for (const LevelDesc& level : read.catalogue->levels)
        levels.push_back({level.moves.size(), std::any_of(hazardKinds().begin(), hazardKinds().end(),
                                                          [&](const HazardKind* kind) {
                                                              return kind->moves && kind->count(level) > 0;
                                                          })});
    return levels;
}

// The press times around the chosen one after which the chosen drag still
// parks the car (see SolvedMove::timingWindow).
double timingWindowOf(const SolverSettings& settings, Trials& trials, const std::vector<Choice>& before,
                      Choice chosen) {
    const double step = std::max(settings.waitStep, 0.01);
    std::vector<Choice> tried;
    for (double wait = 0.0; wait <= settings.maxWait + 1e-9; wait += step)
        tried.push_back({wait, chosen.drag});
    std::vector<std::string> errors;
    const std::vector<Outcome> outcomes = trials.run(before, tried, &errors);
    if (std::all_of(outcomes.begin(), outcomes.end(), [](Outcome o) { return o == Outcome::Parked; }))
        return -1.0;
    const auto at = static_cast<ptrdiff_t>(std::lround(chosen.wait / step));
    if (at >= static_cast<ptrdiff_t>(outcomes.size()) || outcomes[static_cast<size_t>(at)] != Outcome::Parked)
        return 0.0;
    ptrdiff_t low = at, high = at;
    while (low > 0 && outcomes[static_cast<size_t>(low - 1)] == Outcome::Parked)
        --low;
    while (high + 1 < static_cast<ptrdiff_t>(outcomes.size()) &&
           outcomes[static_cast<size_t>(high + 1)] == Outcome::Parked)
        ++high;
    return static_cast<double>(high - low + 1) * step;
}

// Waits before plain taps, one per move, after which every tap parks its car
// and the taps win the level; empty when some move's car parks on a tap after
// no wait the solver tries. Each move takes the shortest wait that parks it.
std::vector<double> tapWaitsThatWin(const SolverSettings& settings, Trials& trials, size_t moveCount) {
    std::vector<Choice> taps;
    const double step = std::max(settings.waitStep, 0.01);
    trials.forgetKeptRun();
    for (size_t move = 0; move < moveCount; ++move) {
        std::vector<Choice> tried;
        for (double wait = 0.0; wait <= settings.maxWait + 1e-9; wait += step)
            tried.push_back({wait, 0});
        std::vector<std::string> errors;
        const std::vector<Outcome> outcomes = trials.run(taps, tried, &errors);
        const auto parked = std::find(outcomes.begin(), outcomes.end(), Outcome::Parked);
        if (parked == outcomes.end())
            return {};
        taps.push_back(tried[static_cast<size_t>(parked - outcomes.begin())]);
    }
    std::string error;
    if (!trials.wins(solutionScript(dragsOf(taps), waitsOf(taps), settings.width, settings.height), &error))
        return {};
    return waitsOf(taps);
}

} // namespace

nlohmann::json solutionScript(const std::vector<int>& drags, int width, int height) {
    return solutionScript(drags, {}, width, height);
}

nlohmann::json solutionScript(const std::vector<int>& drags, const std::vector<double>& waits, int width,
                              int height) {
    nlohmann::json script = nlohmann::json::array();
    script.push_back({{"wait", kStartWait}});
    for (size_t i = 0; i < drags.size(); ++i) {
        if (i < waits.size() && waits[i] > 0.0)
            script.push_back({{"wait", waits[i]}});
        for (auto& step : moveSteps(drags[i], width, height))
            script.push_back(step);
        script.push_back({{"wait", kAfterRelease}});
    }
    return script;
}

nlohmann::json SolveResult::toJson() const {
    nlohmann::json out{{"level", level}, {"solvable", solvable}, {"moves", nlohmann::json::array()}};
    for (const SolvedMove& move : moves) {
        nlohmann::json ranges = nlohmann::json::array();
        for (const DragRange& r : move.dragRanges)
            ranges.push_back({r.from, r.to});
        out["moves"].push_back({{"drag_ranges", ranges}, {"wait", move.wait}});
    }
    out["script"] = script;
    out["idle_hazards"] = idleHazards;
    out["tap_waits"] = tapWaits;
    return out;
}

SolveResult solveLevel(const SolverSettings& settings) {
    SolveResult result;
    result.level = settings.level;
    std::string catalogueError;
    const std::vector<CatalogueLevel> levels = catalogueLevels(settings.dataDir, &catalogueError);
    if (levels.empty()) {
        result.error = "the catalogue was refused: " + catalogueError;
        return result;
    }
    if (settings.level < 0 || static_cast<size_t>(settings.level) >= levels.size()) {
        result.error = "there is no level " + std::to_string(settings.level) + " (the catalogue has " +
                       std::to_string(levels.size()) + ")";
        return result;
    }
    const size_t moveCount = levels[static_cast<size_t>(settings.level)].moves;
    const bool movingHazards = levels[static_cast<size_t>(settings.level)].movingHazards;

    const fs::path work = makeWorkDirectory();
    if (work.empty()) {
        result.error = "cannot make a working directory";
        return result;
    }
    Trials trials(settings, work);
    const int step = std::max(1, settings.dragStep);
    const int reach = settings.width / 2 / step * step;
    std::vector<Choice> chosen;
    for (size_t move = 0; move < moveCount; ++move) {
        SolvedMove solved;
        // Moving hazards may block every drag for a while: wait longer before
        // the press, until some wait leaves a fair range of drags (or keep the
        // widest range any wait left).
        // On a lot where nothing moves, a wait changes nothing.
        const double maxWait = movingHazards ? settings.maxWait : 0.0;
        for (double wait = 0.0; wait <= maxWait + 1e-9; wait += std::max(settings.waitStep, 0.01)) {
            std::vector<Choice> tried;
            for (int drag = -reach; drag <= reach; drag += step)
                tried.push_back({wait, drag});
            std::vector<std::string> errors;
            const std::vector<Outcome> outcomes = trials.run(chosen, tried, &errors);
            std::vector<std::pair<int, bool>> sweep;
            for (size_t i = 0; i < tried.size(); ++i) {
                const Outcome outcome = outcomes[i];
                if (outcome == Outcome::Failed || outcome == Outcome::NotReady) {
                    result.error = outcome == Outcome::NotReady ? "the car of move " + std::to_string(move) +
                                                                      " was not ready for the press"
                                                                : errors[i];
                    removeQuietly(work);
                    return result;
                }
                sweep.emplace_back(tried[i].drag, outcome == Outcome::Parked);
            }
            const std::vector<DragRange> ranges = rangesOf(sweep, step);
            if (widthOf(ranges) > widthOf(solved.dragRanges)) {
                solved.dragRanges = ranges;
                solved.wait = wait;
            }
            if (widthOf(solved.dragRanges) >= kFairRange)
                break;
        }
        if (solved.dragRanges.empty()) {
            solved.wait = 0.0;
            result.moves.push_back(solved);
            result.idleHazards = trials.reach().idle();
            removeQuietly(work);
            return result;
        }
        solved.chosenDrag = middleOfWidest(solved.dragRanges, step);
        if (movingHazards)
            solved.timingWindow = timingWindowOf(settings, trials, chosen, {solved.wait, solved.chosenDrag});
        chosen.push_back({solved.wait, solved.chosenDrag});
        result.moves.push_back(solved);
    }

    std::string error;
    const nlohmann::json script =
        solutionScript(dragsOf(chosen), waitsOf(chosen), settings.width, settings.height);
    result.solvable = trials.wins(script, &error, &result.winningGame);
    if (result.solvable)
        result.script = script;
    else if (!error.empty())
        result.error = error;
    result.tapWins =
        trials.wins(solutionScript(std::vector<int>(moveCount, 0), settings.width, settings.height), &error);
    // Only the solver's own drives tell whether a hazard comes near the route.
    result.idleHazards = trials.reach().idle();
    if (!result.tapWins && movingHazards)
        result.tapWaits = tapWaitsThatWin(settings, trials, moveCount);
    removeQuietly(work);
    return result;
}

std::vector<nlohmann::json> screensAtPresses(const SolverSettings& settings, const SolveResult& solved,
                                             int width, int height, std::string* error) {
    SolverSettings sized = settings;
    sized.width = width;
    sized.height = height;
    const fs::path work = makeWorkDirectory();
    if (work.empty()) {
        *error = "cannot make a working directory";
        return {};
    }
    std::vector<Choice> moves;
    for (const SolvedMove& m : solved.moves)
        moves.push_back({m.wait, static_cast<int>(std::lround(static_cast<double>(m.chosenDrag) * width /
                                                              std::max(settings.width, 1)))});
    Trials trials(sized, work);
    std::vector<nlohmann::json> screens = trials.screens(moves, error);
    removeQuietly(work);
    return screens;
}

namespace {

std::string describeRanges(const SolvedMove& move) {
    if (move.dragRanges.empty())
        return "no drag parks it";
    std::string text;
    for (const DragRange& r : move.dragRanges)
        text += (text.empty() ? "" : ", ") + std::to_string(r.from) + ".." + std::to_string(r.to);
    text += " px";
    if (move.wait > 0.0) {
        char wait[32];
        std::snprintf(wait, sizeof wait, " after a %.1f s wait", move.wait);
        text += wait;
    }
    return text;
}

void describeIdle(const SolveResult& result) {
    for (const std::string& hazard : result.idleHazards)
        std::cout << "  " << hazard << " never reaches the route\n";
}

} // namespace

int runSolveCommand(const SolverSettings& settings, bool json, const std::string& scriptFile) {
    const SolveResult result = solveLevel(settings);
    if (!result.error.empty()) {
        reportError("level %d: %s", settings.level, result.error.c_str());
        return 2;
    }
    if (json) {
        std::cout << result.toJson().dump() << '\n';
    } else {
        std::cout << "level " << result.level << (result.solvable ? ": solvable" : ": not solvable") << '\n';
        for (size_t i = 0; i < result.moves.size(); ++i)
            std::cout << "  move " << i + 1 << ": " << describeRanges(result.moves[i]) << '\n';
        if (result.tapWins)
            std::cout << "  a plain tap on every move wins it\n";
        else if (!result.tapWaits.empty())
            std::cout << "  plain taps win it, each after its wait\n";
        describeIdle(result);
    }
    if (result.solvable && !scriptFile.empty()) {
        std::ofstream out(scriptFile);
        out << result.script.dump(2) << '\n';
        if (!out) {
            reportError("cannot write the script to %s", scriptFile.c_str());
            return 2;
        }
    }
    return result.solvable ? 0 : 1;
}

} // namespace tv
