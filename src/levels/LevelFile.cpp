/*
 * Turns the text of a level file into a LevelDesc, or into one error line that names the source
 * and the reason. readLevel walks the document in a fixed order, and the first FormatError thrown
 * at whatever depth ends the walk in parseLevel. Hazard kinds plug in by adding their keys to the
 * allowed ones, reading their own parts after the rest, and listing their car looks. Beside the
 * reading stand helpers that write poses and routes back as JSON, and the geometry that places
 * points on the lot and in bays.
 */
#include "levels/LevelFile.h"

#include "common/Vocabulary.h"

#include "levels/HazardKinds.h"
#include "levels/LevelFileRead.h"
#include "platform/bezier/BezierPath.h"
#include "platform/core/DataFile.h"
#include "platform/core/NumberText.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <cstdlib>

namespace tv {

namespace level_read {

namespace {

float yaw(const Value& v) {
    const auto given = v.find("yaw");
    // In degrees, since onLot converts it to radians; a missing yaw means 0.
    return given ? given->number(-360.0f, 360.0f) : 0.0f;
}

} // namespace

Pose pose(const Value& v) {
    return {v.at("position").vec3(), yaw(v)};
}

CarLook look(const Value& v) {
    constexpr int kMaxModel = 99;
    const auto color = v.find("color");
    // Only the range 0 to 99 is checked here, for the color as for the model; a missing color
    // means 0.
    return {v.at("model").integer(0, kMaxModel), color ? color->integer(0, kMaxModel) : 0};
}

namespace {

std::vector<glm::vec3> readPoints(const Value& v) {
    std::vector<glm::vec3> points;
    for (const Value& p : v.items())
        points.push_back(p.vec3());
    return points;
}

} // namespace

PathDesc route(const Value& v) {
    v.expectObject({"position", "yaw", "points"});
    PathDesc path{pose(v), {}};
    const Value points = v.at("points");
    path.points = readPoints(points);
    // checkPoints answers with a reason, empty when the points are good. The error is put on the
    // whole list, not on one point.
    if (const std::string why = BezierPath::checkPoints(path.points); !why.empty())
        points.fail(why);
    return path;
}

double number(float value) {
    // Goes through the float's shortest text so that 0.1f is written as 0.1; widened directly it
    // would come out as 0.10000000149011612.
    return std::strtod(shortestText(value).c_str(), nullptr);
}

nlohmann::ordered_json vec3(const glm::vec3& v) {
    return nlohmann::ordered_json::array({number(v.x), number(v.y), number(v.z)});
}

// The ordered JSON type keeps the keys as inserted, position before yaw. The yaw is written even
// when it is 0.
nlohmann::ordered_json writePose(const Pose& pose) {
    return {{"position", vec3(pose.position)}, {"yaw", number(pose.yaw)}};
}

void writeLook(const CarLook& look, nlohmann::ordered_json& out) {
    out["model"] = look.model;
    out["color"] = look.color;
}

nlohmann::ordered_json writeRoute(const PathDesc& path) {
    nlohmann::ordered_json out = writePose(path.pose);
    out["points"] = nlohmann::ordered_json::array();
    for (const glm::vec3& p : path.points)
        out["points"].push_back(vec3(p));
    return out;
}

} // namespace level_read

namespace {

using level_read::kMax;
using level_read::Value;
using PT = LevelController::ParkingType;
using ST = LevelController::SettingsType;

PathDesc readPlayerPath(const Value& v) {
    v.expectObject({"position", "yaw", "points"});
    PathDesc path{level_read::pose(v), {}};
    const Value points = v.at("points");
    path.points = level_read::readPoints(points);
    // Must come before the checks below, which index the points without a bounds test.
    if (path.points.size() != 7)
        points.fail("expected 7 points, got " + std::to_string(path.points.size()));
    // Points are local to the path's pose, so the car's place is given by the pose alone; a
    // tolerance of 0.0001 m allows for rounding.
    if (glm::length(path.points[path_point::kCar]) > 1e-4f)
        points.items()[0].fail("point 0 is the car and must be the local origin [0, 0, 0]");
    if (glm::length(path.points[path_point::kSpot] - path.points[path_point::kCar]) < 1.0f)
        points.items()[6].fail("the spot (point 6) must be at least 1 m from the car");
    return path;
}

MarkingDesc readMarking(const Value& v) {
    v.expectObject({"kind", "position", "yaw", "size"});
    MarkingDesc m;
    m.kind = v.at("kind").choice<MarkingKind>(
        {{"bay", MarkingKind::Bay}, {"line", MarkingKind::Line}, {"arrow", MarkingKind::Arrow}});
    m.pose = level_read::pose(v);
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
    o.pose = level_read::pose(v);
    const Value size = v.at("size");
    const std::vector<Value> s = size.items(3);
    o.size = {s[0].number(0.05f, kMax), s[1].number(0.05f, kMax), s[2].number(0.05f, kMax)};
    // Exact comparison works here because the same number written twice reads as the same float.
    if (o.shape == ObstacleShape::Cylinder && o.size.x != o.size.z)
        size.fail("a cylinder's x and z are its diameter and must be equal");
    return o;
}

ParkedCarDesc readParkedCar(const Value& v) {
    v.expectObject({"position", "yaw", "model", "color", "signal"});
    const auto signal = v.find("signal");
    return {level_read::pose(v), level_read::look(v), signal && signal->boolean()};
}

MoveDesc readMove(const Value& v) {
    v.expectObject({"path", "guide", "parkingType", "settingsType"});
    MoveDesc m;
    m.path = readPlayerPath(v.at("path"));
    const auto guide = v.find("guide");
    // Without a guide of its own the move is guided along the player path, which must therefore be
    // read first.
    m.guide = guide ? level_read::route(*guide) : m.path;
    if (auto t = v.find("parkingType"))
        m.parkingType =
            t->choice<PT>({{"Usual", PT::Usual}, {"Parallel", PT::Parallel}, {"Backfront", PT::Backfront}});
    if (auto t = v.find("settingsType"))
        m.settingsType = t->choice<ST>({{"Usual", ST::Usual}, {"Energy", ST::Energy}, {"Gas", ST::Gas}});
    return m;
}

// Every player car parks in a painted bay.
void checkSpots(const LevelDesc& level, const Value& moves) {
    // Item i and level.moves[i] are the same move, as readLevel appends one entry per item in
    // order. The items are needed only for the error's pointer.
    const std::vector<Value> items = moves.items();
    for (size_t i = 0; i < level.moves.size(); ++i) {
        if (!bayHolding(level, spotOf(level.moves[i])))
            items[i].at("path").at("points").items()[path_point::kSpot].fail(
                "the spot (point 6) must lie in a bay");
    }
}

LevelDesc readLevel(const Value& root) {
    std::vector<const char*> known{
        "name",     "lot",       "BeatTime",   "TimeForLevel", "IsUndergroundParking",
        "markings", "obstacles", "parkedCars", "moves"};
    // The hazard keys have to be in the list before expectObject runs, or a level with hazards
    // would be refused for unknown fields.
    for (const HazardKind* kind : hazardKinds()) {
        known.push_back(kind->fileKey);
        known.insert(known.end(), kind->moreFileKeys.begin(), kind->moreFileKeys.end());
    }
    root.expectObject(known);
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
    // A missing field counts as false, while a present one that is not a boolean still fails.
    level.IsUndergroundParking = underground && underground->boolean();

    level.markings = level_read::list<MarkingDesc>(root, "markings", readMarking);
    level.obstacles = level_read::list<ObstacleDesc>(root, "obstacles", readObstacle);
    level.parkedCars = level_read::list<ParkedCarDesc>(root, "parkedCars", readParkedCar);

    const Value moves = root.at("moves");
    for (const Value& m : moves.items())
        level.moves.push_back(readMove(m));
    // Counted after the moves are read, so a fault inside a move is reported ahead of a wrong
    // count.
    if (level.moves.empty() || level.moves.size() > kMaxLevelMoves)
        moves.fail("expected 1 to " + std::to_string(kMaxLevelMoves) + " moves, got " +
                   std::to_string(level.moves.size()));
    // Needs both the markings and the moves in place, since it looks for a bay around each spot.
    checkSpots(level, moves);

    // Read last, so a hazard kind receives a level whose lot, markings and moves are already
    // filled in.
    for (const HazardKind* kind : hazardKinds())
        kind->read(root, level);
    return level;
}

} // namespace

std::vector<std::pair<std::string, CarLook>> LevelDesc::carLooks() const {
    std::vector<std::pair<std::string, CarLook>> out;
    // Each look goes with the JSON pointer of its car, such as "/parkedCars/2", which lets a
    // caller name the place in the file.
    for (size_t i = 0; i < parkedCars.size(); ++i)
        out.emplace_back("/parkedCars/" + std::to_string(i), parkedCars[i].look);
    for (const HazardKind* kind : hazardKinds())
        if (kind->carLooks)
            kind->carLooks(*this, out);
    return out;
}

LevelParse parseLevel(const std::string& text, const std::string& source) {
    const StrictJson json = parseStrictJson(text);
    if (!json.ok)
        return {std::nullopt, source + ": " + json.error};
    try {
        return {readLevel(Value(json.value, "")), {}};
    } catch (const json_read::FormatError& e) {
        // Gives, for example, "a.json: /lot/size: expected 2 values, got 3".
        return {std::nullopt, source + ": " + e.pointer + ": " + e.what()};
    }
}

LevelParse loadLevelFile(const std::filesystem::path& path) {
    std::string text, error;
    // A file that cannot be read comes back as an error in the result, like one that does not
    // parse, so callers have one failure to handle.
    if (!readDataFile(path, kMaxLevelFileBytes, text, error))
        return {std::nullopt, path.string() + ": " + error};
    return parseLevel(text, path.string());
}

// Turns the local point about the vertical axis, then shifts it by the pose. At yaw 0 local z
// stays z; at yaw 90 the point (0, 0, 2) lands 2 m along x from the pose. The height is only
// added.
glm::vec3 onLot(const Pose& pose, const glm::vec3& local) {
    const float yaw = glm::radians(pose.yaw);
    const float s = std::sin(yaw), c = std::cos(yaw);
    return pose.position + glm::vec3(local.x * c + local.z * s, local.y, -local.x * s + local.z * c);
}

// Relies on the path having its seven points, as readPlayerPath makes sure.
glm::vec3 spotOf(const MoveDesc& move) {
    return onLot(move.path.pose, move.path.points[path_point::kSpot]);
}

bool inBay(const MarkingDesc& bay, const glm::vec3& point) {
    constexpr float kHeight = 1.0f;
    const float yaw = glm::radians(bay.pose.yaw);
    // These are the lot directions of the bay's local z and x, matching onLot; the second
    // component of each vector holds the lot's z.
    const glm::vec2 forward(std::sin(yaw), std::cos(yaw)), right(forward.y, -forward.x);
    const glm::vec2 d(point.x - bay.pose.position.x, point.z - bay.pose.position.z);
    // Edges count as inside: in a bay of size 2.5 by 5 at yaw 0, a point 1.25 m to the side is in
    // and one at 1.3 m is out. Height may differ by up to 1 m either way.
    return std::abs(glm::dot(d, right)) <= bay.size.x / 2 &&
           std::abs(glm::dot(d, forward)) <= bay.size.y / 2 &&
           std::abs(point.y - bay.pose.position.y) <= kHeight;
}

// Where bays overlap, the first in file order wins. The result points into level.markings and is
// valid only while that list is unchanged.
const MarkingDesc* bayHolding(const LevelDesc& level, const glm::vec3& point) {
    for (const MarkingDesc& m : level.markings)
        if (m.kind == MarkingKind::Bay && inBay(m, point))
            return &m;
    return nullptr;
}

std::array<glm::vec3, 4> cornersOf(const MarkingDesc& marking) {
    const glm::vec3 half(marking.size.x / 2, 0.0f, marking.size.y / 2);
    // The corners run around the outline, so neighbours in the array share an edge. Size 2.5 by 5
    // at the origin with yaw 0 gives x, z of (-1.25, -2.5), (1.25, -2.5), (1.25, 2.5) and (-1.25,
    // 2.5).
    return {onLot(marking.pose, {-half.x, 0.0f, -half.z}), onLot(marking.pose, {half.x, 0.0f, -half.z}),
            onLot(marking.pose, {half.x, 0.0f, half.z}), onLot(marking.pose, {-half.x, 0.0f, half.z})};
}

} // namespace tv
