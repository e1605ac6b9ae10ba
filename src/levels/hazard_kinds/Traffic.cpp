// Traffic cars: each drives once along its route when its move starts it.

#include "levels/hazard_kinds/Kinds.h"

#include "driving/PathElementController.h"
#include "hazards/HazardModels.h"
#include "hazards/HazardRigs.h"
#include "hazards/HazardsDump.h"
#include "hazards/ObstacleCarPathMooving.h"
#include "hazards/StaticCarController.h"
#include "levels/LevelController.h"
#include "levels/LevelFileRead.h"
#include "levels/LevelTemplate.h"
#include "levels/PlanMarks.h"
#include "platform/bezier/BezierPath.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <stdexcept>

namespace tv::hazard_kinds {

namespace {

using json_read::Value;
using nlohmann::json;
using nlohmann::ordered_json;

// Keys at the root of the level file that belong to traffic besides "traffic" itself. read and
// write spell them out again, so a renamed key changes in all three places.
constexpr const char* kMoreKeys[] = {"trafficStarts", "trafficStops"};

TrafficCarDesc readCar(const Value& v) {
    v.expectObject({"path", "model", "color", "speed", "brakes", "gain", "startPosition"});
    TrafficCarDesc t;
    t.path = level_read::route(v.at("path"));
    t.look = level_read::look(v);
    t.speed = v.at("speed").number(0.001f, 10.0f);
    t.brakes = v.at("brakes").number(0.0001f, 10.0f);
    t.gain = v.at("gain").number(0.0f, level_read::kMax);
    // The one optional number: a car without it starts at the beginning of its route.
    const auto start = v.find("startPosition");
    t.startPosition = start ? start->number(0.0f, level_read::kMax) : 0.0f;
    // The path is built here only to measure it, since the length of a curve can't be read off its
    // control points.
    const float length = BezierPath::create(t.path.points)->vertexPath().length();
    // Starting exactly at the end is refused too: on a 12 m route 11.9 passes and 12 fails.
    if (t.startPosition >= length)
        v.at("startPosition")
            .fail("the car would start past the end of its " + std::to_string(length) + " m route");
    return t;
}

// Empty, or one traffic car index (or null) per move.
std::vector<int> readPerMove(const Value& root, const char* key, size_t moves, size_t trafficCount) {
    std::vector<int> out;
    auto list = root.find(key);
    if (!list)
        return out;
    const std::vector<Value> items = list->items();
    // An empty list is accepted and means the same as a missing key. Otherwise entry i belongs to
    // move i, so with 3 moves a list of 2 is refused.
    if (!items.empty() && items.size() != moves)
        list->fail("expected one entry per move (" + std::to_string(moves) + "), got " +
                   std::to_string(items.size()));
    for (const Value& item : items) {
        // Null in the file becomes -1, the mark for "no car" that perMove writes back as null and
        // build turns into a null reference.
        if (item.isNull()) {
            out.push_back(-1);
            continue;
        }
        // Without cars the range below would run from 0 to -1, so this case gets its own message.
        if (trafficCount == 0)
            item.fail("names a traffic car, but the level has none");
        out.push_back(item.integer(0, static_cast<int>(trafficCount) - 1));
    }
    return out;
}

void read(const Value& root, LevelDesc& level) {
    level.traffic = level_read::list<TrafficCarDesc>(root, "traffic", readCar);
    // Both lists are checked against the number of moves and cars, so level.moves must be filled
    // before this function runs, and level.traffic by the line above.
    level.trafficStarts = readPerMove(root, "trafficStarts", level.moves.size(), level.traffic.size());
    level.trafficStops = readPerMove(root, "trafficStops", level.moves.size(), level.traffic.size());
}

ordered_json perMove(const std::vector<int>& indexes) {
    ordered_json out = ordered_json::array();
    // The reverse of readPerMove: {2, -1} is written as [2, null].
    for (int index : indexes)
        out.push_back(index >= 0 ? ordered_json(index) : ordered_json(nullptr));
    return out;
}

void write(const LevelDesc& level, ordered_json& root) {
    level_read::writeList(root, "traffic", level.traffic, [](const TrafficCarDesc& t) {
        ordered_json j = {{"path", level_read::writeRoute(t.path)}};
        level_read::writeLook(t.look, j);
        j["speed"] = level_read::number(t.speed);
        j["brakes"] = level_read::number(t.brakes);
        j["gain"] = level_read::number(t.gain);
        j["startPosition"] = level_read::number(t.startPosition);
        return j;
    });
    // An empty list is left out of the file, and readPerMove gives an empty list for the missing
    // key, so the level reads back the same.
    if (!level.trafficStarts.empty())
        root["trafficStarts"] = perMove(level.trafficStarts);
    if (!level.trafficStops.empty())
        root["trafficStops"] = perMove(level.trafficStops);
}

// The template of a traffic route's markers, under a holder that stays inactive.
Object* markerTemplate(LevelTemplate& out) {
    Object* templates = out.prefab.createObject("Templates", &out.prefab.root().node());
    templates->setActive(false);
    Object* marker = out.prefab.createObject("TrafficMarker", &templates->node());
    // The colour has an alpha of 0.9, which is why the material is also marked transparent.
    auto material = Material::make({1.0f, 0.55f, 0.1f, 0.9f}, "TrafficMarker");
    material->unlit = true;
    material->transparent = true;
    auto* renderer = marker->addComponent<MeshRenderer>(hazard_look::trafficMarker(), material);
    marker->addComponent<PathElementController>()->meshRenderer = renderer;
    return marker;
}

std::vector<ObstacleCarPathMooving*> buildCars(LevelTemplate& out) {
    // Holds one mover per traffic car in the order of level.traffic. build depends on that, as the
    // indexes in trafficStarts and trafficStops are used directly on this vector.
    std::vector<ObstacleCarPathMooving*> traffic;
    const LevelDesc& level = out.level;
    // Leaves before the marker template is made, so a level without traffic gets neither
    // "Templates" nor "Traffic".
    if (level.traffic.empty())
        return traffic;
    Object* marker = markerTemplate(out);
    Node& holder = out.group("Traffic");
    for (size_t i = 0; i < level.traffic.size(); ++i) {
        const TrafficCarDesc& t = level.traffic[i];
        Node& g = out.placed(numbered("TrafficCar", i), holder, {}).node();
        BezierPathComponent* route = out.path("Path", g, t.path);
        // Rotater hangs under PathMover, but the car body is their sibling under the same group
        // node, not a child of either.
        Object& pathMover = *out.prefab.createObject("PathMover", &g);
        Object& rotater = *out.prefab.createObject("Rotater", &pathMover.node());
        // The pose sets only the position, with a yaw of 0. The next line replaces the rotation
        // with that of the route at the same distance.
        Object& body = out.car("Car", g, {route->pointAtDistance(t.startPosition), 0.0f}, t.look, false);
        body.node().setRotation(route->rotationAtDistance(t.startPosition));
        StaticCarController& controller = hazard_rig::obstacleCar(body, false);
        auto* mover = body.addComponent<ObstacleCarPathMooving>();
        mover->Path = route;
        mover->PathMover = &pathMover;
        mover->Rotater = &rotater;
        mover->CarBody = controller.rb;
        // All cars share the one marker template.
        mover->PathElement = marker;
        mover->Speed = t.speed;
        mover->Brakes = t.brakes;
        mover->Gane = t.gain;
        // Has to be the same distance the body was placed at above, or the mover and the car would
        // disagree about where the car stands.
        mover->Position = t.startPosition;
        // Links the pair both ways: the mover already holds the controller's rigid body.
        controller.obstacleCarPathMooving = mover;
        traffic.push_back(mover);
    }
    return traffic;
}

// The cars, and for each move the car it starts and the car it brakes.
void build(LevelTemplate& out) {
    // The cars have to exist first, because the lists below turn indexes into references to their
    // movers.
    const std::vector<ObstacleCarPathMooving*> traffic = buildCars(out);
    // Inside build this lambda hides the perMove function that write uses.
    auto perMove = [&traffic](const std::vector<int>& indexes) {
        std::vector<Ref<ObstacleCarPathMooving>> refs;
        for (int index : indexes) {
            // Comparing as int matters: against an unsigned size, -1 would count as a huge number
            // and throw. With 2 cars, 2 throws, 1 gives the second car and -1 a null reference.
            // The check covers levels that did not come through readPerMove.
            if (index >= static_cast<int>(traffic.size()))
                throw std::runtime_error("a move starts or stops traffic car " + std::to_string(index) +
                                         ", which the level lacks");
            refs.emplace_back(index >= 0 ? traffic[static_cast<size_t>(index)] : nullptr);
        }
        return refs;
    };
    // Entry i of each list still belongs to move i, and an empty list stays empty.
    out.controller.obstacleCarPathMoovingsMove = perMove(out.level.trafficStarts);
    out.controller.obstacleCarPathMoovingsStop = perMove(out.level.trafficStops);
}

json dump(const Object& o) {
    const auto* car = o.getComponent<ObstacleCarPathMooving>();
    if (!car)
        return nullptr;
    json j = hazard_dump::entry(o);
    j["Position"] = hazard_dump::rounded(car->Position);
    j["Speed"] = hazard_dump::rounded(car->Speed);
    j["IsMove"] = car->IsMove;
    j["BrakeBool"] = car->BrakeBool;
    j["Crash"] = car->Crash;
    j["markers"] = car->markersShown();
    j["points"] = json::array({hazard_dump::at(o.node().position())});
    return j;
}

// Its route, dashed, with an arrow at its end.
void draw(const LevelDesc& level, MeshBuilder& marks) {
    for (const TrafficCarDesc& t : level.traffic) {
        const std::vector<glm::vec3> route = plan_mark::sampled(t.path);
        plan_mark::ribbon(marks.color(plan_mark::kTraffic), route, 0.22f, 1.0f);
        // The arrow takes its direction from the last two sampled points, so a route with fewer
        // gets no arrow.
        if (route.size() >= 2)
            plan_mark::arrowHead(marks, route.back(),
                                 plan_mark::yawAlong(route[route.size() - 2], route.back()), 0.8f);
    }
}

// Gives the path of the car entry itself, such as "/traffic/0", because model and color sit
// directly in it.
void carLooks(const LevelDesc& level, std::vector<std::pair<std::string, CarLook>>& out) {
    for (size_t i = 0; i < level.traffic.size(); ++i)
        out.emplace_back("/traffic/" + std::to_string(i), level.traffic[i].look);
}

} // namespace

// moreFileKeys makes the two per-move lists part of this row, next to its main key.
const HazardKind kTraffic{
    .fileKey = "traffic",
    .dumpKey = "traffic",
    .moreFileKeys = kMoreKeys,
    .moves = true,
    .count = countOf<&LevelDesc::traffic>,
    .read = read,
    .write = write,
    .build = build,
    .dump = dump,
    .draw = draw,
    .carLooks = carLooks,
};

} // namespace tv::hazard_kinds
