#include "levels/LevelFile.h"

#include "common/Vocabulary.h"

#include "levels/JsonReader.h"
#include "platform/bezier/BezierPath.h"
#include "platform/core/DataFile.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <numbers>

namespace tv {

namespace {

using json_read::Value;
using PT = LevelController::ParkingType;
using ST = LevelController::SettingsType;

constexpr float kMax = kMaxLevelExtent;
constexpr int kMaxModel = 99;
constexpr int kMaxMoves = 8;

float readYaw(const Value& v) {
    const auto yaw = v.find("yaw");
    return yaw ? yaw->number(-360.0f, 360.0f) : 0.0f;
}

Pose readPose(const Value& v) {
    return {v.at("position").vec3(), readYaw(v)};
}

CarLook readLook(const Value& v) {
    const auto color = v.find("color");
    return {v.at("model").integer(0, kMaxModel), color ? color->integer(0, kMaxModel) : 0};
}

std::vector<glm::vec3> readPoints(const Value& v) {
    std::vector<glm::vec3> points;
    for (const Value& p : v.items())
        points.push_back(p.vec3());
    return points;
}

PathDesc readPlayerPath(const Value& v) {
    v.expectObject({"position", "yaw", "points"});
    PathDesc path{readPose(v), {}};
    const Value points = v.at("points");
    path.points = readPoints(points);
    if (path.points.size() != 7)
        points.fail("expected 7 points, got " + std::to_string(path.points.size()));
    if (glm::length(path.points[path_point::kCar]) > 1e-4f)
        points.items()[0].fail("point 0 is the car and must be the local origin [0, 0, 0]");
    if (glm::length(path.points[path_point::kSpot] - path.points[path_point::kCar]) < 1.0f)
        points.items()[6].fail("the spot (point 6) must be at least 1 m from the car");
    return path;
}

// Guides and traffic routes: any open poly-Bezier (3k + 1 points).
PathDesc readRoute(const Value& v) {
    v.expectObject({"position", "yaw", "points"});
    PathDesc path{readPose(v), {}};
    const Value points = v.at("points");
    path.points = readPoints(points);
    if (const std::string why = BezierPath::checkPoints(path.points); !why.empty())
        points.fail(why);
    return path;
}

MarkingDesc readMarking(const Value& v) {
    v.expectObject({"kind", "position", "yaw", "size"});
    MarkingDesc m;
    m.kind = v.at("kind").choice<MarkingKind>(
        {{"bay", MarkingKind::Bay}, {"line", MarkingKind::Line}, {"arrow", MarkingKind::Arrow}});
    m.pose = readPose(v);
    m.size = v.at("size").vec2(0.05f, kMax);
    return m;
}

ObstacleDesc readObstacle(const Value& v) {
    v.expectObject({"kind", "shape", "position", "yaw", "size"});
    ObstacleDesc o;
    o.kind = v.at("kind").choice<ObstacleKind>({{"wall", ObstacleKind::Wall},
                                                {"pillar", ObstacleKind::Pillar},
                                                {"planter", ObstacleKind::Planter},
                                                {"kerb", ObstacleKind::Kerb},
                                                {"booth", ObstacleKind::Booth}});
    if (const auto shape = v.find("shape"))
        o.shape = shape->choice<ObstacleShape>(
            {{"box", ObstacleShape::Box}, {"cylinder", ObstacleShape::Cylinder}});
    o.pose = readPose(v);
    const Value size = v.at("size");
    const std::vector<Value> s = size.items(3);
    o.size = {s[0].number(0.05f, kMax), s[1].number(0.05f, kMax), s[2].number(0.05f, kMax)};
    if (o.shape == ObstacleShape::Cylinder && o.size.x != o.size.z)
        size.fail("a cylinder's x and z are its diameter and must be equal");
    return o;
}

ParkedCarDesc readParkedCar(const Value& v) {
    v.expectObject({"position", "yaw", "model", "color", "signal"});
    const auto signal = v.find("signal");
    return {readPose(v), readLook(v), signal && signal->boolean()};
}

MoveDesc readMove(const Value& v) {
    v.expectObject({"path", "guide", "parkingType", "settingsType"});
    MoveDesc m;
    m.path = readPlayerPath(v.at("path"));
    const auto guide = v.find("guide");
    m.guide = guide ? readRoute(*guide) : m.path;
    if (auto t = v.find("parkingType"))
        m.parkingType =
            t->choice<PT>({{"Usual", PT::Usual}, {"Parallel", PT::Parallel}, {"Backfront", PT::Backfront}});
    if (auto t = v.find("settingsType"))
        m.settingsType = t->choice<ST>({{"Usual", ST::Usual}, {"Energy", ST::Energy}, {"Gas", ST::Gas}});
    return m;
}

TrafficCarDesc readTraffic(const Value& v) {
    v.expectObject({"path", "model", "color", "speed", "brakes", "gain", "startPosition"});
    TrafficCarDesc t;
    t.path = readRoute(v.at("path"));
    t.look = readLook(v);
    t.speed = v.at("speed").number(0.001f, 10.0f);
    t.brakes = v.at("brakes").number(0.0001f, 10.0f);
    t.gain = v.at("gain").number(0.0f, kMax);
    const auto start = v.find("startPosition");
    t.startPosition = start ? start->number(0.0f, kMax) : 0.0f;
    const float length = BezierPath::create(t.path.points)->vertexPath().length();
    if (t.startPosition >= length)
        v.at("startPosition")
            .fail("the car would start past the end of its " + std::to_string(length) + " m route");
    return t;
}

BarrierDesc readBarrier(const Value& v) {
    v.expectObject({"position", "yaw", "length", "timer"});
    BarrierDesc b{readPose(v), v.at("length").number(0.5f, 50.0f), 3.0f};
    if (const auto timer = v.find("timer"))
        b.timer = timer->number(0.0f, 600.0f);
    return b;
}

TrainDesc readTrain(const Value& v) {
    v.expectObject({"position", "yaw", "length", "speed", "wagons"});
    TrainDesc t{readPose(v), v.at("length").number(1.0f, kMax), v.at("speed").number(0.01f, 100.0f)};
    if (const auto wagons = v.find("wagons"))
        t.wagons = wagons->integer(0, 8);
    return t;
}

ConeDesc readCone(const Value& v) {
    v.expectObject({"position"});
    return {v.at("position").vec3()};
}

BarricadeDesc readBarricade(const Value& v) {
    v.expectObject({"position", "yaw", "width"});
    return {readPose(v), v.at("width").number(0.5f, 8.0f)};
}

PedestrianDesc readPedestrian(const Value& v) {
    v.expectObject({"from", "to", "speed"});
    PedestrianDesc p{v.at("from").vec3(), v.at("to").vec3(), v.at("speed").number(0.001f, 10.0f)};
    if (glm::length(p.to - p.from) <= 0.1f)
        v.at("to").fail("the walk must be longer than 0.1 m");
    return p;
}

LaneDesc readLane(const Value& v) {
    v.expectObject({"position", "yaw", "length", "speed", "cars"});
    LaneDesc l{readPose(v), v.at("length").number(1.0f, kMax), v.at("speed").number(0.01f, 100.0f), {}};
    const Value cars = v.at("cars");
    for (const Value& c : cars.items()) {
        c.expectObject({"model", "color"});
        l.cars.push_back(readLook(c));
    }
    if (l.cars.size() < 2)
        cars.fail("a lane needs at least 2 cars, got " + std::to_string(l.cars.size()));
    return l;
}

// The turn per physics step (degrees) that carries a car round the radius at the speed.
float circlingTurn(float radius, float speed) {
    constexpr float kStepsPerSecond = 50.0f;
    return speed / radius / kStepsPerSecond * 180.0f / std::numbers::pi_v<float>;
}

CirclingCarDesc readCircling(const Value& v) {
    v.expectObject({"position", "yaw", "model", "color", "radius", "speed", "rotateSpeed"});
    CirclingCarDesc c;
    c.pose = readPose(v);
    c.look = readLook(v);
    c.radius = v.at("radius").number(0.5f, 50.0f);
    c.speed = v.at("speed").number(0.1f, 50.0f);
    const float turn = circlingTurn(c.radius, c.speed);
    c.rotateSpeed = turn;
    if (auto given = v.find("rotateSpeed")) {
        c.rotateSpeed = given->number(-30.0f, 30.0f);
        // A turn that does not match the speed drives the car off its circle.
        if (std::abs(std::abs(c.rotateSpeed) - turn) > 0.25f * turn)
            given->fail("at " + std::to_string(c.speed) + " m/s a circle of " + std::to_string(c.radius) +
                        " m turns about " + std::to_string(turn) +
                        " degrees per step (its sign gives the way round)");
    }
    return c;
}

// Every player car parks in a painted bay.
void checkSpots(const LevelDesc& level, const Value& moves) {
    const std::vector<Value> items = moves.items();
    for (size_t i = 0; i < level.moves.size(); ++i) {
        if (!bayHolding(level, spotOf(level.moves[i])))
            items[i].at("path").at("points").items()[path_point::kSpot].fail(
                "the spot (point 6) must lie in a bay");
    }
}

template <class T, class F> std::vector<T> readList(const Value& root, const char* key, F read) {
    std::vector<T> out;
    if (auto list = root.find(key))
        for (const Value& item : list->items())
            out.push_back(read(item));
    return out;
}

// Empty, or one traffic car index (or null) per move.
std::vector<int> readPerMove(const Value& root, const char* key, size_t moves, size_t trafficCount) {
    std::vector<int> out;
    auto list = root.find(key);
    if (!list)
        return out;
    const std::vector<Value> items = list->items();
    if (!items.empty() && items.size() != moves)
        list->fail("expected one entry per move (" + std::to_string(moves) + "), got " +
                   std::to_string(items.size()));
    for (const Value& item : items) {
        if (item.isNull()) {
            out.push_back(-1);
            continue;
        }
        if (trafficCount == 0)
            item.fail("names a traffic car, but the level has none");
        out.push_back(item.integer(0, static_cast<int>(trafficCount) - 1));
    }
    return out;
}

LevelDesc readLevel(const Value& root) {
    root.expectObject({"name", "lot", "BeatTime", "TimeForLevel", "IsUndergroundParking", "markings",
                       "obstacles", "parkedCars", "moves", "traffic", "trafficStarts", "trafficStops",
                       "barriers", "trains", "cones", "barricades", "pedestrians", "lanes", "circlingCars"});
    LevelDesc level;
    level.name = root.at("name").text();
    if (level.name.empty())
        root.at("name").fail("the name must not be empty");
    const Value lot = root.at("lot");
    lot.expectObject({"size", "surface"});
    level.lotSize = lot.at("size").vec2(4.0f, kMax);
    if (auto surface = lot.find("surface"))
        level.surface = surface->choice<GroundSurface>(
            {{"asphalt", GroundSurface::Asphalt}, {"concrete", GroundSurface::Concrete}});
    level.BeatTime = root.at("BeatTime").integer(0, 3600);
    level.TimeForLevel = root.at("TimeForLevel").integer(1, 3600);
    const auto underground = root.find("IsUndergroundParking");
    level.IsUndergroundParking = underground && underground->boolean();

    level.markings = readList<MarkingDesc>(root, "markings", readMarking);
    level.obstacles = readList<ObstacleDesc>(root, "obstacles", readObstacle);
    level.parkedCars = readList<ParkedCarDesc>(root, "parkedCars", readParkedCar);

    const Value moves = root.at("moves");
    for (const Value& m : moves.items())
        level.moves.push_back(readMove(m));
    if (level.moves.empty() || level.moves.size() > kMaxMoves)
        moves.fail("expected 1 to " + std::to_string(kMaxMoves) + " moves, got " +
                   std::to_string(level.moves.size()));
    checkSpots(level, moves);

    level.traffic = readList<TrafficCarDesc>(root, "traffic", readTraffic);
    level.trafficStarts = readPerMove(root, "trafficStarts", level.moves.size(), level.traffic.size());
    level.trafficStops = readPerMove(root, "trafficStops", level.moves.size(), level.traffic.size());
    level.barriers = readList<BarrierDesc>(root, "barriers", readBarrier);
    level.trains = readList<TrainDesc>(root, "trains", readTrain);
    level.cones = readList<ConeDesc>(root, "cones", readCone);
    level.barricades = readList<BarricadeDesc>(root, "barricades", readBarricade);
    level.pedestrians = readList<PedestrianDesc>(root, "pedestrians", readPedestrian);
    level.lanes = readList<LaneDesc>(root, "lanes", readLane);
    level.circlingCars = readList<CirclingCarDesc>(root, "circlingCars", readCircling);
    return level;
}

} // namespace

std::vector<std::pair<std::string, CarLook>> LevelDesc::carLooks() const {
    std::vector<std::pair<std::string, CarLook>> out;
    for (size_t i = 0; i < parkedCars.size(); ++i)
        out.emplace_back("/parkedCars/" + std::to_string(i), parkedCars[i].look);
    for (size_t i = 0; i < traffic.size(); ++i)
        out.emplace_back("/traffic/" + std::to_string(i), traffic[i].look);
    for (size_t i = 0; i < lanes.size(); ++i)
        for (size_t j = 0; j < lanes[i].cars.size(); ++j)
            out.emplace_back("/lanes/" + std::to_string(i) + "/cars/" + std::to_string(j), lanes[i].cars[j]);
    for (size_t i = 0; i < circlingCars.size(); ++i)
        out.emplace_back("/circlingCars/" + std::to_string(i), circlingCars[i].look);
    return out;
}

LevelParse parseLevel(const std::string& text, const std::string& source) {
    const StrictJson json = parseStrictJson(text);
    if (!json.ok)
        return {std::nullopt, source + ": " + json.error};
    try {
        return {readLevel(Value(json.value, "")), {}};
    } catch (const json_read::FormatError& e) {
        return {std::nullopt, source + ": " + e.pointer + ": " + e.what()};
    }
}

LevelParse loadLevelFile(const std::filesystem::path& path) {
    std::string text, error;
    if (!readDataFile(path, kMaxLevelFileBytes, text, error))
        return {std::nullopt, path.string() + ": " + error};
    return parseLevel(text, path.string());
}

glm::vec3 onLot(const Pose& pose, const glm::vec3& local) {
    const float yaw = glm::radians(pose.yaw);
    const float s = std::sin(yaw), c = std::cos(yaw);
    return pose.position + glm::vec3(local.x * c + local.z * s, local.y, -local.x * s + local.z * c);
}

glm::vec3 spotOf(const MoveDesc& move) {
    return onLot(move.path.pose, move.path.points[path_point::kSpot]);
}

bool inBay(const MarkingDesc& bay, const glm::vec3& point) {
    constexpr float kHeight = 1.0f;
    const float yaw = glm::radians(bay.pose.yaw);
    const glm::vec2 forward(std::sin(yaw), std::cos(yaw)), right(forward.y, -forward.x);
    const glm::vec2 d(point.x - bay.pose.position.x, point.z - bay.pose.position.z);
    return std::abs(glm::dot(d, right)) <= bay.size.x / 2 && std::abs(glm::dot(d, forward)) <= bay.size.y / 2 &&
           std::abs(point.y - bay.pose.position.y) <= kHeight;
}

const MarkingDesc* bayHolding(const LevelDesc& level, const glm::vec3& point) {
    for (const MarkingDesc& m : level.markings)
        if (m.kind == MarkingKind::Bay && inBay(m, point))
            return &m;
    return nullptr;
}

std::array<glm::vec3, 4> cornersOf(const MarkingDesc& marking) {
    const glm::vec3 half(marking.size.x / 2, 0.0f, marking.size.y / 2);
    return {onLot(marking.pose, {-half.x, 0.0f, -half.z}), onLot(marking.pose, {half.x, 0.0f, -half.z}),
            onLot(marking.pose, {half.x, 0.0f, half.z}), onLot(marking.pose, {-half.x, 0.0f, half.z})};
}

} // namespace tv
