/*
 * Makes new levels from a seed, has each one solved in a child process and writes those that pass
 * as level files. Assembly draws a level step by step from a random stream of its own, so a
 * candidate depends only on the seed, its number and the aim. The command's worker threads take
 * candidate numbers in turn, lay out a data folder through Workbench, run the solver there and
 * store level and report under one lock. After the workers are joined, the first passing
 * candidates in number order get their times from the report, are put on a difficulty curve if
 * asked, and are written out. The difficulty aimed at only steers the drawing; the solver's figure
 * decides what is kept.
 */
#include "app/LevelGenerator.h"

#include "app/LevelReport.h"
#include "levels/HazardKinds.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

namespace tv {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// splitmix64: the same numbers on every machine and standard library.
class Rng {
public:
    // The state moves on with each draw, so adding, dropping or reordering a draw changes what
    // every later draw of the level gives for the same seed.
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform(double low, double high) {
        // Keeps the top 53 bits, as many as a double holds exactly, so the fraction lies in 0 up
        // to but not including 1.
        return low + (high - low) * static_cast<double>(next() >> 11) / static_cast<double>(1ull << 53);
    }
    // An integer in [low, high].
    int range(int low, int high) {
        // high must not be below low: with high = low - 1 the modulus would be zero.
        return low + static_cast<int>(next() % static_cast<uint64_t>(high - low + 1));
    }
    bool chance(double p) { return uniform(0.0, 1.0) < p; }

private:
    uint64_t state_;
};

// Numbers in the files are kept to centimetres, so files read back as written.
double cm(double v) {
    // Comparing with 0.0 also catches negative zero: -0.004 rounds to -0.0 and is written as 0.0.
    const double r = std::round(v * 100.0) / 100.0;
    return r == 0.0 ? 0.0 : r;
}

json vec(double x, double y, double z) {
    return json::array({cm(x), cm(y), cm(z)});
}

// A route runs into what comes this close to its middle line, metres.
constexpr double kCarHalfWidth = 1.0;
// Metres of lot kept behind a start for each further car of its queue.
constexpr double kQueueSpacing = 6.5;
// Models are drawn from 0 to 8 and colours from 0 to 11, so both counts must not exceed what the
// game can show.
constexpr int kCarModels = 9;
constexpr int kColours = 12;

// Parallel changes the layout (long bays lying across, wider pitch, one start); Backfront differs
// from Usual only in the parkingType written to the file.
enum class Manoeuvre { Usual, Backfront, Parallel };

// Something standing on the lot, as a circle seen from above (enough to tell
// whether a written route runs into it).
struct Footprint {
    // Seen from above: x is the lot's x and y is the lot's z, here and in Move.
    glm::dvec2 at;
    double radius;
};

// Both ends are in lot coordinates; moves of the same queue share the same start.
struct Move {
    glm::dvec2 start;
    glm::dvec2 spot;
};

// Point `t` (0..1 over both segments) of a move's written route, on the lot.
glm::dvec2 routePoint(const std::array<glm::dvec2, 7>& p, double t) {
    // Two cubic Bezier segments that share p[3]: t = 0.25 is the middle of the first, with weights
    // 1/8, 3/8, 3/8 and 1/8, and t = 0.5 is exactly the bend point.
    const int segment = t < 0.5 ? 0 : 1;
    const double u = segment == 0 ? t * 2.0 : t * 2.0 - 1.0;
    const glm::dvec2* q = &p[static_cast<size_t>(segment * 3)];
    const double v = 1.0 - u;
    return v * v * v * q[0] + 3.0 * v * v * u * q[1] + 3.0 * v * u * u * q[2] + u * u * u * q[3];
}

// The seven points of a route from the start (facing +z) to the spot, in the
// path's own space: straight out for 3 m, the bend point halfway, straight in
// for the last 3.5 m, the control points 70 % of the way to the bend point.
std::array<glm::dvec2, 7> routeOf(const Move& m) {
    const glm::dvec2 d = m.spot - m.start;
    std::array<glm::dvec2, 7> p;
    p[0] = {0.0, 0.0};
    p[1] = {0.0, 3.0};
    p[5] = {d.x, d.y - 3.5};
    p[6] = d;
    // For a spot 4 m across and 25 m ahead, p[1] is (0, 3), p[5] is (4, 21.5) and the bend (2,
    // 12.25). The control points become (0.6, 5.775) and (3.4, 18.725), in line with the bend, so
    // the two segments join without a kink.
    p[3] = (p[1] + p[5]) * 0.5;
    p[2] = p[3] + 0.7 * (p[1] - p[3]);
    p[4] = p[3] + 0.7 * (p[5] - p[3]);
    return p;
}

// Samples the middle line and compares distances with the circles, widened by half a car. Only
// what is in things counts, so the caller decides what stands on the lot at the time of the move.
bool routeHits(const Move& m, const std::vector<Footprint>& things) {
    const std::array<glm::dvec2, 7> local = routeOf(m);
    std::array<glm::dvec2, 7> p;
    for (size_t i = 0; i < 7; ++i)
        p[i] = m.start + local[i];
    // Up to the bay's mouth: the cars beside the bay come close on the way
    // in without being in the way.
    for (double t = 0.05; t <= 0.75; t += 0.01) {
        const glm::dvec2 at = routePoint(p, t);
        for (const Footprint& f : things)
            if (glm::distance(at, f.at) < f.radius + kCarHalfWidth)
                return true;
    }
    return false;
}

const char* const kPlaces[] = {"Harbour", "Market", "Station", "Hospital", "Airport", "Stadium", "Office",
                               "Campus",  "Cinema", "Museum",  "Library",  "Marina",  "Depot",   "Plaza"};
const char* const kLots[] = {"yard", "deck", "lot", "court", "row", "square", "corner", "garage"};

// One level being put together.
class Assembly {
public:
    // Mixes the candidate's number into the seed, so each candidate has its own stream and comes
    // out the same whichever thread builds it. The aim is held to 0..20, which bounds the
    // probabilities and counts derived from it.
    Assembly(uint64_t seed, int candidate, const CandidateAim& aim)
        : rng_(seed * 0x100000001B3ull + static_cast<uint64_t>(candidate) * 0x9E3779B1ull + 7),
          aim_(std::clamp(aim.difficulty, 0.0, 20.0)), kind_(aim.kind), fixedMoves_(aim.moves) {}

    // The order is fixed: each step reads fields the earlier ones filled, and all draw from the
    // one stream. The hazards need the plan, the blockers need the parked cars and the cone and
    // barricade flags, and finish() writes out what has been gathered. Call it once per object, as
    // the lists are only appended to.
    json build() {
        chooseShape();
        layOutLot();
        layOutBays();
        layOutMoves();
        placeHazards();
        blockEveryRoute();
        return finish();
    }

private:
    void chooseShape() {
        // A rough guess of what the solver will measure: a move costs about
        // 1.5, hazards about 1 each. The solver's figure decides what is kept.
        const double u = aim_ / 16.0;
        // An aim of 8 gives u = 0.5 and 4.5 plus or minus 0.8, so 3 to 5 moves. The draw is made
        // even when a fixed count replaces it, which keeps the later draws the same.
        moves_ = std::clamp(static_cast<int>(std::floor(1.0 + u * 7.0 + rng_.uniform(-0.8, 0.8))), 1, 8);
        if (fixedMoves_ > 0)
            moves_ = std::min(fixedMoves_, 8);
        const double kind = rng_.uniform(0.0, 1.0);
        // About 62 % Usual, 20 % Backfront and 18 % Parallel, before the limit on Parallel below.
        manoeuvre_ = kind < 0.62   ? Manoeuvre::Usual
                     : kind < 0.82 ? Manoeuvre::Backfront
                                   : Manoeuvre::Parallel;
        // Parallel bays take 7.8 m of the row each, so more than three moves would make the lot
        // very wide.
        if (manoeuvre_ == Manoeuvre::Parallel && moves_ > 3)
            manoeuvre_ = Manoeuvre::Usual;
        underground_ = rng_.chance(0.18);
        int hazards = 0;
        // An aim of 8 gives some hazard in 47.5 % of the levels, and a second draw in 45 % of
        // those.
        if (rng_.chance(0.25 + 0.45 * std::min(u, 1.0)))
            hazards = 1 + (rng_.chance(0.25 + 0.4 * std::min(u, 1.0)) ? 1 : 0);
        // A kind asked for replaces the random ones: kinds_ gets that one index and the random
        // count is dropped. A key not in hazardBlocks() would leave the level without hazards, so
        // the command refuses it beforehand.
        if (!kind_.empty()) {
            for (size_t k = 0; k < hazardBlocks().size(); ++k)
                if (kind_ == hazardBlocks()[k].key)
                    kinds_.push_back(k);
            hazards = 0;
        }
        for (int i = 0; i < hazards; ++i) {
            const size_t k = static_cast<size_t>(rng_.range(0, static_cast<int>(hazardBlocks().size()) - 1));
            // The same kind drawn twice counts once, so kinds_ never holds duplicates and two
            // draws may give a single hazard.
            if (std::find(kinds_.begin(), kinds_.end(), k) == kinds_.end())
                kinds_.push_back(k);
        }
        // From four moves on the cars are split over two starts, which keeps the queues, and with
        // them the lot's depth, short.
        starts_ = moves_ >= 4 && manoeuvre_ != Manoeuvre::Parallel ? 2 : 1;
        // One car at least; the upper end grows with the aim, from 2 at u = 0 to 5 at u = 1.
        parked_ = rng_.range(1, 2 + static_cast<int>(u * 3.0));
        // Bays move closer together as the aim rises, from 3.25 m down to 2.95 m; parallel bays
        // are 7 m long along the row and need 7.8 m.
        pitch_ = manoeuvre_ == Manoeuvre::Parallel ? 7.8 : 3.25 - 0.3 * std::min(u, 1.0);
    }

    // Cars in the longer queue: 5 moves over 2 starts give 3, which matches how layOutMoves splits
    // them.
    double queueLength() const { return std::ceil(static_cast<double>(moves_) / starts_); }

    // Sizes the lot around the bays and the queue. Four moves, two parked cars and a pitch of 3.1
    // need 27.6 m, rounded up to an even 28. With a 25 m route and one car waiting behind each
    // start the depth is 4 + 6.5 + 25 + 4.2 = 39.7, so 40; the start then lies at z = -9.5 and the
    // bays at 15.5.
    void layOutLot() {
        const int bays = moves_ + parked_;
        double width = std::max(20.0, bays * pitch_ + 9.0);
        if (starts_ == 2)
            width = std::max(width, 26.0);
        for (size_t k : kinds_)
            width = std::max(width, static_cast<double>(hazardBlocks()[k].minLotWidth));
        width_ = 2.0 * std::ceil(width / 2.0);
        // With hazards the route is always 30 m, which puts the early and the late band 30 - 7.5 -
        // 9 = 13.5 m apart, so two hazards on different bands have room.
        route_ = kinds_.empty() ? rng_.uniform(24.0, 27.0) : 30.0;
        const double queue = (queueLength() - 1.0) * kQueueSpacing;
        depth_ = 2.0 * std::ceil((4.0 + queue + route_ + 4.2) / 2.0);
        startZ_ = -depth_ / 2 + 4.0 + queue;
        spotZ_ = startZ_ + route_;
    }

    void layOutBays() {
        const int bays = moves_ + parked_;
        // The row is centred on x = 0: six bays at 3.1 m run from -7.75 to 7.75.
        const double row = (bays - 1) * pitch_;
        for (int i = 0; i < bays; ++i)
            bayX_.push_back(cm(-row / 2 + i * pitch_));
        // Which bays the player's cars take, the others hold parked cars.
        std::vector<int> order(static_cast<size_t>(bays));
        for (int i = 0; i < bays; ++i)
            order[static_cast<size_t>(i)] = i;
        // A hand-written shuffle, since std::shuffle may use the random numbers differently in
        // each standard library and so change the levels.
        for (int i = bays - 1; i > 0; --i)
            std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(rng_.range(0, i))]);
        targets_.assign(order.begin(), order.begin() + moves_);
        const bool parallel = manoeuvre_ == Manoeuvre::Parallel;
        for (int i = 0; i < bays; ++i) {
            const double x = bayX_[static_cast<size_t>(i)];
            markings_.push_back({{"kind", "bay"},
                                 {"position", vec(x, 0, spotZ_)},
                                 {"yaw", parallel ? 90 : 0},
                                 {"size", parallel ? json::array({2.6, 7.0}) : json::array({2.8, 5.4})}});
            // A target bay gets its marking but no car, and it stays out of things_ until a move
            // has filled it.
            if (std::find(targets_.begin(), targets_.end(), i) != targets_.end())
                continue;
            parkedCars_.push_back({{"position", vec(x, 0, spotZ_)},
                                   {"yaw", parallel ? 90 : 0},
                                   {"model", rng_.range(0, kCarModels - 1)},
                                   {"color", rng_.range(0, kColours - 1)}});
            things_.push_back({{x, spotZ_}, parallel ? 2.2 : 1.6});
        }
        if (underground_) {
            // Pillars between every other pair of bays, at the row's mouth.
            for (int i = 0; i + 1 < bays; i += 2) {
                // Each pillar stands midway between bays i and i + 1, in front of the row, and the
                // step of 2 leaves every other gap open.
                const double x = (bayX_[static_cast<size_t>(i)] + bayX_[static_cast<size_t>(i) + 1]) / 2;
                const double z = spotZ_ - (parallel ? 2.2 : 3.4);
                addObstacle("pillar", "cylinder", x, z, 0, {0.8, 3.0, 0.8});
            }
        }
    }

    void layOutMoves() {
        // Targets left to right; with two starts the left half queues at the left one.
        std::vector<int> sorted = targets_;
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::vector<int>> queues(static_cast<size_t>(starts_));
        // With five targets, i = 0, 1 and 2 go to the left queue and 3 and 4 to the right one, so
        // routes from the two starts do not have to cross.
        for (size_t i = 0; i < sorted.size(); ++i)
            queues[starts_ == 1 ? 0 : (i * 2 < sorted.size() ? 0 : 1)].push_back(sorted[i]);
        // Shuffled within a queue only, so the order of the bays varies while each start keeps its
        // own half.
        for (std::vector<int>& q : queues)
            for (int i = static_cast<int>(q.size()) - 1; i > 0; --i)
                std::swap(q[static_cast<size_t>(i)], q[static_cast<size_t>(rng_.range(0, i))]);
        // The plan holds the whole left queue before the right one; this is the order of the moves
        // in the file and the one blockEveryRoute walks.
        for (int s = 0; s < starts_; ++s) {
            const double x = starts_ == 1 ? cm(rng_.uniform(-2.0, 2.0)) : (s == 0 ? -1.0 : 1.0) * width_ / 4;
            for (int bay : queues[static_cast<size_t>(s)])
                plan_.push_back({{x, startZ_}, {bayX_[static_cast<size_t>(bay)], spotZ_}});
        }
        markings_.push_back(
            {{"kind", "arrow"}, {"position", vec(0, 0, startZ_ + 6.0)}, {"yaw", 0}, {"size", {1.2, 3.0}}});
    }

    // Band of the lot the routes cross early (0) or late (1) on their way.
    double bandZ(int band) const { return band == 0 ? startZ_ + 7.5 : spotZ_ - 9.0; }

    // Puts each chosen hazard across the routes. Cones and barricades only set flags here, because
    // they are placed beside the first route's bend later on.
    void placeHazards() {
        int band = rng_.range(0, 1);
        for (size_t k : kinds_) {
            const std::string key = hazardBlocks()[k].key;
            const double z = bandZ(band);
            // The first move's start; the gate, the crossing's stripes and the circling car are
            // laid out around it.
            const double centre = plan_.front().start.x;
            if (key == "traffic") {
                // The car is tied to one move drawn at random: trafficStarts_ has an entry per
                // move, 0 at that move and null at the others, so four moves with the third drawn
                // give [null, null, 0, null].
                const int move = rng_.range(0, moves_ - 1);
                // At yaw 90 the path's own z runs along the lot's x, from 2.5 m inside one side to
                // 2.5 m inside the other. At the 32 m minimum width it is 27 m long, and its third
                // point at 17 stays beyond the second at 10.
                traffic_.push_back(
                    {{"path",
                      {{"position", vec(-width_ / 2 + 2.5, 0, z)},
                       {"yaw", 90},
                       {"points",
                        {vec(0, 0, 0), vec(0, 0, 10), vec(0, 0, width_ - 15), vec(0, 0, width_ - 5)}}}},
                     {"model", rng_.range(0, kCarModels - 1)},
                     {"color", rng_.range(0, kColours - 1)},
                     {"speed", cm(rng_.uniform(0.09, 0.16))},
                     {"brakes", 0.008},
                     {"gain", 50}});
                trafficStarts_ = json::array();
                for (int i = 0; i < moves_; ++i)
                    trafficStarts_.push_back(i == move ? json(0) : json(nullptr));
            } else if (key == "barriers") {
                // A gate across the early band: walls from both sides, an arm across the gap.
                const double zg = bandZ(0);
                // Leaves a gap of 9 m around the start. With a width of 28 and a centre of -7 the
                // left wall runs from -14 to -11.5 and the right one from -2.5 to 14; a piece of
                // 0.3 m or less is left out.
                const double half = 4.5;
                const double left = -width_ / 2, right = width_ / 2;
                if (centre - half - left > 0.3)
                    addObstacle("wall", "box", (left + centre - half) / 2, zg, 0,
                                {centre - half - left, 1.2, 0.5});
                if (right - centre - half > 0.3)
                    addObstacle("wall", "box", (right + centre + half) / 2, zg, 0,
                                {right - centre - half, 1.2, 0.5});
                barriers_.push_back({{"position", vec(centre - half - 0.05, 0, zg + 0.45)},
                                     {"yaw", 0},
                                     {"length", cm(2 * half + 0.05)},
                                     {"timer", cm(rng_.uniform(0.8, 2.0))}});
            } else if (key == "trains") {
                // The track begins 16 m outside one side of the lot and ends 16 m beyond the
                // other, so the train comes from and leaves to the outside.
                trains_.push_back({{"position", vec(-width_ / 2 - 16.0, 0, z)},
                                   {"yaw", 90},
                                   {"length", cm(width_ + 32.0)},
                                   {"speed", cm(rng_.uniform(12.0, 16.0))},
                                   {"wagons", rng_.range(1, 3)}});
                // Tells addWalls where the side walls must open for the track.
                trackZ_.push_back(z);
            } else if (key == "cones") {
                wantCones_ = true;
            } else if (key == "barricades") {
                wantBarricade_ = true;
            } else if (key == "pedestrians") {
                const double speed = cm(rng_.uniform(0.022, 0.034));
                pedestrians_.push_back({{"from", vec(-width_ / 2 + 1.5, 0, z)},
                                        {"to", vec(width_ / 2 - 1.5, 0, z)},
                                        {"speed", speed}});
                // Half the time a second walker crosses the other way, 1.3 m further on and 15 %
                // slower, so the two do not keep in step.
                if (rng_.chance(0.5))
                    pedestrians_.push_back({{"from", vec(width_ / 2 - 1.5, 0, z + 1.3)},
                                            {"to", vec(-width_ / 2 + 1.5, 0, z + 1.3)},
                                            {"speed", cm(speed * 0.85)}});
                // Eight stripes from 4.2 m left to 4.2 m right of the start, centred at z + 0.6 to
                // lie under both walkers.
                for (int i = 0; i < 8; ++i)
                    markings_.push_back({{"kind", "line"},
                                         {"position", vec(centre - 4.2 + 1.2 * i, 0, z + 0.6)},
                                         {"yaw", 0},
                                         {"size", {0.55, 3.2}}});
            } else if (key == "lanes") {
                json cars = json::array();
                for (int i = 0; i < 3; ++i)
                    cars.push_back(
                        {{"model", rng_.range(0, kCarModels - 1)}, {"color", rng_.range(0, kColours - 1)}});
                // Runs from 3 m inside one side to 5.5 m short of the other; the two lines mark it
                // 2.8 m to either side.
                lanes_.push_back({{"position", vec(-width_ / 2 + 3.0, 0, z)},
                                  {"yaw", 90},
                                  {"length", cm(width_ - 8.5)},
                                  {"speed", cm(rng_.uniform(7.0, 10.0))},
                                  {"cars", cars}});
                for (double zl : {z - 2.8, z + 2.8})
                    markings_.push_back({{"kind", "line"},
                                         {"position", vec(0, 0, zl)},
                                         {"yaw", 0},
                                         {"size", {width_, 0.15}}});
            } else if (key == "circlingCars") {
                // Always on the early band, 7.5 m ahead of the start: with a radius of at most 3.5
                // m the circle stays 4 m clear of the start line.
                const double zc = bandZ(0);
                circling_.push_back({{"position", vec(centre + rng_.uniform(-1.5, 1.5), 0, zc)},
                                     {"yaw", 0},
                                     {"model", rng_.range(0, kCarModels - 1)},
                                     {"color", rng_.range(0, kColours - 1)},
                                     {"radius", cm(rng_.uniform(3.0, 3.5))},
                                     {"speed", cm(rng_.uniform(7.0, 9.0))}});
            }
            // The next kind takes the other band, so two kinds that follow the band never share
            // one.
            band = 1 - band;
        }
    }

    // Each move's route as written must run into something, so a tap fails:
    // a blocker goes on the bend point of every route that runs free.
    void blockEveryRoute() {
        // The lot as it stands before each move; it grows as the moves are gone through in plan
        // order, so a blocker set for one route also counts for the later ones.
        std::vector<Footprint> standing = things_;
        for (size_t i = 0; i < plan_.size(); ++i) {
            const Move& m = plan_[i];
            std::vector<Footprint> around = standing;
            // The cars still waiting at the other start stand in the way too.
            for (size_t j = i + 1; j < plan_.size(); ++j)
                if (plan_[j].start != m.start)
                    around.push_back({plan_[j].start, 1.6});
            if (!routeHits(m, around)) {
                // The bend is the route's point at t = 0.5, inside the stretch routeHits samples,
                // so a circle centred there is sure to be hit.
                const glm::dvec2 bend = m.start + routeOf(m)[3];
                addBlocker(bend);
                // Relies on addBlocker adding exactly one footprint, and adding it last, in each
                // of its cases.
                standing.push_back(things_.back());
            }
            // Cones or a barricade beside the bend narrow the way round it.
            if (i == 0 && (wantCones_ || wantBarricade_)) {
                const glm::dvec2 bend = m.start + routeOf(m)[3];
                // Cones go to one side of the first route's bend, 3.6 to 6 m away, and the
                // barricade 4.2 m to the other, so with both the way round is narrowed on both
                // sides.
                const double side = rng_.chance(0.5) ? 1.0 : -1.0;
                if (wantCones_)
                    for (int c = 0; c < 4; ++c)
                        cones_.push_back(
                            {{"position", vec(bend.x + side * (3.6 + 0.8 * c), 0, bend.y + 0.4 * c)}});
                if (wantBarricade_)
                    barricades_.push_back({{"position", vec(bend.x - side * 4.2, 0, bend.y + 1.0)},
                                           {"yaw", 0},
                                           {"width", 2.4}});
            }
            // Once parked, the car stands in its bay for those that follow.
            standing.push_back({m.spot, 1.6});
        }
    }

    // Sets one of four things on the point. Each case must add the drawn object and its circle in
    // things_ together, or the route test and the written level would differ.
    void addBlocker(glm::dvec2 at) {
        switch (rng_.range(0, 3)) {
        case 0: {
            const double d = cm(rng_.uniform(1.0, 1.5));
            addObstacle("pillar", "cylinder", at.x, at.y, 0, {d, 3.0, d});
            things_.push_back({at, d / 2});
            break;
        }
        case 1: {
            // The circle is the one inside the square, w / 2, so the corners reach a little
            // further than the test assumes.
            const double w = cm(rng_.uniform(2.0, 2.8));
            addObstacle("planter", "box", at.x, at.y, 0, {w, 0.8, w});
            things_.push_back({at, w / 2});
            break;
        }
        case 2:
            addObstacle("booth", "box", at.x, at.y, 0, {1.8, 2.4, 1.8});
            things_.push_back({at, 0.9});
            break;
        default:
            // The car stands across the route at yaw 90, so its broad side blocks the way; this is
            // why its circle is wider than a car in a bay.
            parkedCars_.push_back({{"position", vec(at.x, 0, at.y)},
                                   {"yaw", 90},
                                   {"model", rng_.range(0, kCarModels - 1)},
                                   {"color", rng_.range(0, kColours - 1)}});
            things_.push_back({at, 1.8});
            break;
        }
    }

    // size is x, height, z in metres, and the position is at ground level. Things added here do
    // not enter things_, so a caller that wants the route test to count them must add a footprint
    // itself.
    void addObstacle(const char* kind, const char* shape, double x, double z, double yaw,
                     std::array<double, 3> size) {
        obstacles_.push_back({{"kind", kind},
                              {"shape", shape},
                              {"position", vec(x, 0, z)},
                              {"yaw", yaw},
                              {"size", vec(size[0], size[1], size[2])}});
    }

    // The walls round the lot; a side wall leaves a gap where a track runs through.
    void addWalls() {
        const double w = width_, d = depth_;
        // The centre lies 0.2 m outside the edge, so the inner face of the 0.4 m wall is on it;
        // the extra 0.8 m of length closes the corners.
        addObstacle("wall", "box", 0, d / 2 + 0.2, 0, {w + 0.8, 2.5, 0.4});
        addObstacle("wall", "box", 0, -d / 2 - 0.2, 0, {w + 0.8, 2.5, 0.4});
        // The cuts are read in pairs, the start and end of each wall piece. A depth of 40 with a
        // track at z = -2 gives -20, -4.5, 0.5 and 20, so one piece from -20 to -4.5 and one from
        // 0.5 to 20, with 5 m open between them.
        std::vector<double> cuts{-d / 2};
        for (double z : trackZ_) {
            cuts.push_back(z - 2.5);
            cuts.push_back(z + 2.5);
        }
        cuts.push_back(d / 2);
        std::sort(cuts.begin() + 1, cuts.end() - 1);
        for (double x : {w / 2 + 0.2, -w / 2 - 0.2})
            for (size_t i = 0; i + 1 < cuts.size(); i += 2)
                if (cuts[i + 1] - cuts[i] > 0.3)
                    addObstacle("wall", "box", x, (cuts[i] + cuts[i + 1]) / 2, 0,
                                {0.4, 2.5, cuts[i + 1] - cuts[i]});
    }

    // Writes the gathered parts as one level object. The outer walls come first, since they add to
    // obstacles_, which is copied below.
    json finish() {
        addWalls();
        std::string name = std::string(kPlaces[rng_.range(0, static_cast<int>(std::size(kPlaces)) - 1)]) +
                           " " + kLots[rng_.range(0, static_cast<int>(std::size(kLots)) - 1)];
        json level{{"name", name},
                   {"lot", {{"size", {width_, depth_}}, {"surface", underground_ ? "concrete" : "asphalt"}}},
                   // Placeholders: the solver's own time gives the real ones.
                   {"BeatTime", 3600},
                   {"TimeForLevel", 3600}};
        if (underground_)
            level["IsUndergroundParking"] = true;
        level["markings"] = markings_;
        level["obstacles"] = obstacles_;
        level["parkedCars"] = parkedCars_;
        const char* type = manoeuvre_ == Manoeuvre::Parallel    ? "Parallel"
                           : manoeuvre_ == Manoeuvre::Backfront ? "Backfront"
                                                                : "Usual";
        json moves = json::array();
        for (const Move& m : plan_) {
            // The points stay relative to the start, which is the path's position, so the file
            // holds the same curve that routeHits tested.
            json points = json::array();
            for (const glm::dvec2& p : routeOf(m))
                points.push_back(vec(p.x, 0, p.y));
            moves.push_back(
                {{"path", {{"position", vec(m.start.x, 0, m.start.y)}, {"yaw", 0}, {"points", points}}},
                 {"parkingType", type},
                 {"settingsType", settingsFor()}});
        }
        level["moves"] = moves;
        if (!traffic_.empty()) {
            level["traffic"] = traffic_;
            level["trafficStarts"] = trafficStarts_;
        }
        const std::pair<const char*, const json*> lists[] = {
            {"barriers", &barriers_},     {"trains", &trains_},           {"cones", &cones_},
            {"barricades", &barricades_}, {"pedestrians", &pedestrians_}, {"lanes", &lanes_},
            {"circlingCars", &circling_}};
        // An empty list is left out altogether, because hazardsOf and movesSomething take the mere
        // presence of a key as the hazard being on the lot.
        for (const auto& [key, list] : lists)
            if (!list->empty())
                level[key] = *list;
        return level;
    }

    const char* settingsFor() {
        // Drawn for each move on its own: about 80 % Usual, 10 % Energy and 10 % Gas.
        const double r = rng_.uniform(0.0, 1.0);
        return r < 0.8 ? "Usual" : r < 0.9 ? "Energy" : "Gas";
    }

    Rng rng_;
    double aim_;
    std::string kind_;
    int fixedMoves_ = 0;
    int moves_ = 1;
    Manoeuvre manoeuvre_ = Manoeuvre::Usual;
    bool underground_ = false;
    // Indices into hazardBlocks(), each at most once.
    std::vector<size_t> kinds_;
    int starts_ = 1;
    int parked_ = 1;
    double pitch_ = 3.2;
    // In metres. The lot's middle is the origin, so the edges lie at plus and minus half of width_
    // and depth_; startZ_ and spotZ_ are the lines of the starts and of the bays.
    double width_ = 20, depth_ = 34, route_ = 25, startZ_ = 0, spotZ_ = 0;
    std::vector<double> bayX_;
    // Bay indices of the player's cars, in shuffled order.
    std::vector<int> targets_;
    std::vector<Move> plan_;
    // The parked cars and the blockers only. Pillars between bays, gate walls and moving hazards
    // are not in it, so a route passes as blocked only by what is listed here or by another car of
    // the plan.
    std::vector<Footprint> things_;
    std::vector<double> trackZ_;
    bool wantCones_ = false, wantBarricade_ = false;
    json markings_ = json::array(), obstacles_ = json::array(), parkedCars_ = json::array();
    json traffic_ = json::array(), trafficStarts_ = json::array(), barriers_ = json::array(),
         trains_ = json::array(), cones_ = json::array(), barricades_ = json::array(),
         pedestrians_ = json::array(), lanes_ = json::array(), circling_ = json::array();
};

// Pads to three digits, so 7 gives level_007.json; larger numbers simply get longer.
std::string fileName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "level_%03d.json", number);
    return name;
}

bool writeText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    // Flushed before the state is read, so a write that fails only when the buffer goes out, as on
    // a full disk, is reported too.
    out.flush();
    return static_cast<bool>(out);
}

// Data folders for checking candidates: each holds links to the game's own
// files and a catalogue that lists the shipped levels and then one candidate.
class Workbench {
public:
    // Must succeed before stage() or candidateIndex() is called, as both read the catalogue
    // checked here.
    bool open(const std::string& dataDir, std::string* error) {
        std::string pattern = (fs::temp_directory_path() / "tarvello-generate-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so pattern holds the real name
        // afterwards.
        if (!mkdtemp(pattern.data())) {
            *error = "cannot make a working folder";
            return false;
        }
        dir_ = pattern;
        // Made absolute because a relative link target would be looked up from the folder the link
        // is in.
        data_ = fs::absolute(dataDir);
        std::ifstream in(data_ / "catalogue.json");
        catalogue_ = json::parse(in, nullptr, false);
        if (catalogue_.is_discarded() || !catalogue_.is_object() || !catalogue_.contains("levels") ||
            !catalogue_["levels"].is_array()) {
            *error = "cannot read " + (data_ / "catalogue.json").string();
            return false;
        }
        return true;
    }
    // Also runs after a failed open(), when dir_ may still be empty. remove_all deletes the links
    // and does not follow them, so the game's own files stay.
    ~Workbench() {
        std::error_code ignored;
        if (!dir_.empty())
            fs::remove_all(dir_, ignored);
    }

    // The data folder of candidate k, laid out; empty when it cannot be.
    std::string stage(int k, const json& level) const {
        const fs::path folder = dir_ / std::to_string(k);
        std::error_code ec;
        fs::create_directories(folder, ec);
        for (const fs::directory_entry& entry : fs::directory_iterator(data_, ec))
            if (entry.path().filename() != "catalogue.json")
                fs::create_symlink(entry.path(), folder / entry.path().filename(), ec);
        if (ec)
            return {};
        json catalogue = catalogue_;
        catalogue["levels"].push_back("candidate.json");
        if (!writeText(folder / "candidate.json", level.dump(2) + "\n") ||
            !writeText(folder / "catalogue.json", catalogue.dump(2) + "\n"))
            return {};
        return folder.string();
    }
    void clear(int k) const {
        std::error_code ignored;
        fs::remove_all(dir_ / std::to_string(k), ignored);
    }

    // The catalogue index each candidate takes.
    int candidateIndex() const { return static_cast<int>(catalogue_["levels"].size()); }

private:
    fs::path dir_;
    fs::path data_;
    json catalogue_;
};

std::string hazardsOf(const json& level) {
    std::string out;
    for (const HazardKind* kind : hazardKinds())
        if (level.contains(kind->fileKey))
            out += (out.empty() ? "" : "+") + std::string(kind->fileKey);
    return out.empty() ? "-" : out;
}

bool movesSomething(const json& level) {
    for (const HazardKind* kind : hazardKinds())
        if (kind->moves && level.contains(kind->fileKey))
            return true;
    return false;
}

// Some move's press time is limited by a moving hazard: a lesson in timing.
bool pressTimeMatters(const json& report) {
    for (const json& move : report.value("moves", json::array()))
        if (move.value("timing_window", -1.0) >= 0.0)
            return true;
    return false;
}

std::string problemsOf(const json& report) {
    std::string out;
    for (const json& p : report.value("problems", json::array()))
        out += (out.empty() ? "" : "; ") + p.get<std::string>();
    return out;
}

// A level that passed, with its candidate number for the printout and the difficulty the solver
// measured.
struct Kept {
    int candidate = 0;
    double difficulty = 0.0;
    json level;
};

// Every tenth level a breather: the levels rise by measured difficulty, and
// each tenth place takes, of the levels easier than the one that would stand
// there, the one nearest to 60 % of its difficulty.
std::vector<Kept> curveOrder(std::vector<Kept> levels) {
    constexpr size_t kEvery = 10;
    constexpr double kBreatherShare = 0.6;
    // Stable, so levels of equal difficulty stay in candidate order and the result is the same on
    // every run.
    std::stable_sort(levels.begin(), levels.end(),
                     [](const Kept& a, const Kept& b) { return a.difficulty < b.difficulty; });
    std::vector<bool> taken(levels.size(), false);
    std::vector<std::optional<size_t>> breatherAt(levels.size());
    // Goes from the hardest tenth place down, and a level once taken is not offered again. With
    // difficulties 1 to 10 the last place aims at 6, and the order becomes 1, 2, 3, 4, 5, 7, 8, 9,
    // 10, 6.
    for (size_t slot = levels.size(); slot-- > 0;) {
        if ((slot + 1) % kEvery != 0)
            continue;
        const double aim = kBreatherShare * levels[slot].difficulty;
        std::optional<size_t> best;
        for (size_t i = 0; i < slot; ++i)
            if (!taken[i] &&
                (!best || std::abs(levels[i].difficulty - aim) < std::abs(levels[*best].difficulty - aim)))
                best = i;
        if (best) {
            taken[*best] = true;
            breatherAt[slot] = best;
        }
    }
    std::vector<Kept> out;
    size_t next = 0;
    for (size_t slot = 0; slot < levels.size(); ++slot) {
        if (breatherAt[slot]) {
            out.push_back(levels[*breatherAt[slot]]);
            continue;
        }
        // Stays within the list: each breather place uses one taken level, so the other places are
        // exactly as many as the levels not taken.
        while (taken[next])
            ++next;
        out.push_back(levels[next++]);
    }
    return out;
}

} // namespace

// The random choice goes by index, so reordering or inserting entries changes the levels a seed
// gives. The list is built on first use, which C++ makes safe for the workers calling it at the
// same time.
const std::vector<HazardBlock>& hazardBlocks() {
    static const std::vector<HazardBlock> blocks{
        {"traffic", 32.0f},     {"barriers", 20.0f}, {"trains", 20.0f},       {"cones", 20.0f},
        {"pedestrians", 20.0f}, {"lanes", 30.0f},    {"circlingCars", 20.0f}, {"barricades", 20.0f}};
    return blocks;
}

// The same arguments give the same hazards and layout, and nothing is shared between calls, so the
// workers call it without the lock.
json assembleLevel(uint64_t seed, int candidate, const CandidateAim& aim) {
    return Assembly(seed, candidate, aim).build();
}

// Returns 2 for a bad setting or a file error, 1 when too few levels passed and 0 when all were
// written.
int runLevelsGenerateCommand(const GeneratorSettings& settings) {
    if (settings.outDir.empty()) {
        std::fprintf(stderr, "error: levels generate needs --out DIR\n");
        return 2;
    }
    if (!settings.kind.empty() &&
        std::none_of(hazardBlocks().begin(), hazardBlocks().end(),
                     [&](const HazardBlock& h) { return settings.kind == h.key; })) {
        std::string known;
        for (const HazardBlock& h : hazardBlocks())
            known += (known.empty() ? "" : ", ") + std::string(h.key);
        std::fprintf(stderr, "error: there is no hazard kind \"%s\" (known: %s)\n", settings.kind.c_str(),
                     known.c_str());
        return 2;
    }
    std::error_code ec;
    fs::create_directories(settings.outDir, ec);
    if (ec) {
        std::fprintf(stderr, "error: cannot make %s: %s\n", settings.outDir.c_str(), ec.message().c_str());
        return 2;
    }
    Workbench bench;
    std::string error;
    if (!bench.open(settings.dataDir, &error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 2;
    }
    // hardware_concurrency may return 0 when it does not know; the clamp then gives one worker,
    // and never more than six.
    const int jobs = settings.jobs > 0
                         ? settings.jobs
                         : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 6u));
    // Bounds the search when few candidates pass: 10 levels wanted allow 144 candidates.
    const int maxCandidates = settings.count * 12 + 24;
    // An upper end of 1e8 or more means that no range was given, and the aims then spread over 0
    // to 16.
    const bool ranged = settings.to < 1e8;
    auto candidateLevel = [&](int c) {
        // Aims spread evenly over the range asked for (golden-ratio steps).
        const double spread = std::fmod(0.618033988749895 * (c + 1), 1.0);
        CandidateAim aim;
        aim.difficulty = ranged ? settings.from + (settings.to - settings.from) * spread : 16.0 * spread;
        aim.kind = settings.kind;
        aim.moves = settings.moves;
        return assembleLevel(settings.seed, c, aim);
    };
    // An empty string means the level is kept. It depends only on level and report, so asking
    // again later gives the same answer.
    auto verdictOf = [&](const json& level, const json& report) -> std::string {
        const double difficulty = report.value("difficulty", 0.0);
        if (!report.value("passed", false))
            return "refused: " + problemsOf(report);
        // A level with a moving hazard must have at least one move whose press time it limits,
        // else the hazard would be mere decoration.
        if (movesSomething(level) && !pressTimeMatters(report))
            return "refused: its moving hazards never change when to press";
        if (difficulty < settings.from || difficulty > settings.to)
            return "refused: its difficulty is out of the range asked for";
        return {};
    };

    // Workers take candidates in order; the levels kept are the first
    // `count` that pass, in candidate order, so the machine's pace never
    // changes which levels come out.
    std::mutex lock;
    std::map<int, std::pair<json, json>> done; // candidate -> level, report
    int nextCandidate = 0;
    // Counts only the unbroken run of finished candidates from 0. With 0, 1 and 3 done, 3 is not
    // counted, because 2 may still pass and come before it. The caller must hold the lock.
    auto enough = [&] {
        int passed = 0;
        for (int c = 0; done.count(c); ++c)
            passed += verdictOf(done[c].first, done[c].second).empty() ? 1 : 0;
        return passed >= settings.count;
    };
    std::vector<std::thread> workers;
    for (int j = 0; j < jobs; ++j)
        workers.emplace_back([&] {
            for (;;) {
                int c = 0;
                {
                    // Held only to take a number; building and solving run outside it, or the
                    // workers would wait for one another.
                    const std::lock_guard<std::mutex> hold(lock);
                    if (nextCandidate >= maxCandidates || enough())
                        return;
                    // Each number is given out once and in order, and a worker finishes what it
                    // took, so after the joins done has no gaps.
                    c = nextCandidate++;
                }
                json level = candidateLevel(c);
                SolverSettings solver;
                solver.dataDir = bench.stage(c, level);
                solver.seed = settings.seed;
                solver.width = settings.width;
                solver.height = settings.height;
                // A folder that could not be laid out becomes a failed report, so the candidate is
                // booked and refused like any other and leaves no gap in done.
                json report = solver.dataDir.empty()
                                  ? json{{"passed", false}, {"problems", {"cannot lay out its data folder"}}}
                                  : checkLevelInChild(solver, bench.candidateIndex());
                bench.clear(c);
                const std::lock_guard<std::mutex> hold(lock);
                const std::string verdict = verdictOf(level, report);
                if (verdict.empty())
                    std::fprintf(stderr, "candidate %d: passes, difficulty %.2f\n", c,
                                 report.value("difficulty", 0.0));
                else
                    std::fprintf(stderr, "candidate %d: %s\n", c, verdict.c_str());
                // Stored last, as level and report are moved from and the lines above still read
                // them.
                done[c] = {std::move(level), std::move(report)};
            }
        });
    // From here on done and nextCandidate are read without the lock, which needs all workers to
    // have ended.
    for (std::thread& w : workers)
        w.join();

    std::vector<Kept> kept;
    // Workers may finish more passing levels than needed; those after the first count are ignored
    // here, which keeps the result independent of the number of jobs.
    for (int c = 0; done.count(c) && static_cast<int>(kept.size()) < settings.count; ++c) {
        const auto& [candidate, report] = done[c];
        if (!verdictOf(candidate, report).empty())
            continue;
        json level = candidate;
        // Replaces the placeholder times from finish(). The report is const here, so a passing one
        // must hold both times.
        level["BeatTime"] = report["rule_times"]["BeatTime"];
        level["TimeForLevel"] = report["rule_times"]["TimeForLevel"];
        kept.push_back({c, report.value("difficulty", 0.0), std::move(level)});
    }
    // Without this the files are numbered in candidate order, whatever their difficulty.
    if (settings.ordered)
        kept = curveOrder(std::move(kept));
    for (size_t i = 0; i < kept.size(); ++i) {
        const int number = settings.first + static_cast<int>(i);
        const fs::path file = fs::path(settings.outDir) / fileName(number);
        if (!writeText(file, kept[i].level.dump(2) + "\n")) {
            std::fprintf(stderr, "error: cannot write %s\n", file.string().c_str());
            return 2;
        }
        std::ostringstream line;
        line << fileName(number) << "  difficulty " << kept[i].difficulty << "  moves "
             << kept[i].level["moves"].size() << "  hazards " << hazardsOf(kept[i].level)
             << (kept[i].level.value("IsUndergroundParking", false) ? "  underground" : "") << "  (candidate "
             << kept[i].candidate << ")";
        std::cout << line.str() << '\n';
    }
    // Checked after the writing, so a run that falls short still leaves the levels that passed in
    // the folder.
    if (static_cast<int>(kept.size()) < settings.count) {
        std::fprintf(stderr, "error: only %zu of %d levels passed among %d candidates\n", kept.size(),
                     settings.count, nextCandidate);
        return 1;
    }
    return 0;
}

} // namespace tv
