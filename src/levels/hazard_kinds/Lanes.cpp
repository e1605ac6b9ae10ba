// Lanes: one car at a time drives along the lane, never the same twice in a row.

#include "levels/hazard_kinds/Kinds.h"

#include "hazards/DynamicMover.h"
#include "hazards/HazardRigs.h"
#include "hazards/HazardsDump.h"
#include "hazards/StaticCarController.h"
#include "levels/LevelFileRead.h"
#include "levels/LevelTemplate.h"
#include "levels/PlanMarks.h"
#include "platform/core/Object.h"
#include "platform/render/Mesh.h"

namespace tv::hazard_kinds {

namespace {

using json_read::Value;
using nlohmann::json;
using nlohmann::ordered_json;

constexpr glm::vec4 kLane{0.95f, 0.3f, 0.55f, 1.0f};

LaneDesc readLane(const Value& v) {
    // Keys of one lane: position and yaw make up the pose, the rest are read one by one below.
    // write produces the same set.
    v.expectObject({"position", "yaw", "length", "speed", "cars"});
    LaneDesc l{level_read::pose(v),
               v.at("length").number(1.0f, level_read::kMax),
               v.at("speed").number(0.01f, 100.0f),
               {}};
    const Value cars = v.at("cars");
    for (const Value& c : cars.items()) {
        c.expectObject({"model", "color"});
        l.cars.push_back(level_read::look(c));
    }
    // With a single car there would be no other one to follow it, so a list of 0 or 1 is refused.
    // The check runs after the loop, so a bad car entry is reported before a short list.
    if (l.cars.size() < 2)
        cars.fail("a lane needs at least 2 cars, got " + std::to_string(l.cars.size()));
    return l;
}

void read(const Value& root, LevelDesc& level) {
    level.lanes = level_read::list<LaneDesc>(root, "lanes", readLane);
}

void write(const LevelDesc& level, ordered_json& root) {
    level_read::writeList(root, "lanes", level.lanes, [](const LaneDesc& l) {
        ordered_json j = level_read::writePose(l.pose);
        j["length"] = level_read::number(l.length);
        j["speed"] = level_read::number(l.speed);
        j["cars"] = ordered_json::array();
        // Each car becomes an object of its own, the shape readLane walks through.
        for (const CarLook& look : l.cars) {
            ordered_json car = ordered_json::object();
            level_read::writeLook(look, car);
            j["cars"].push_back(car);
        }
        return j;
    });
}

void lane(LevelTemplate& out, const std::string& name, Node& holder, const LaneDesc& l) {
    // The lane object carries the position and yaw, so everything under it is set in lane
    // coordinates. A lane of length 40 has Pos1 at the origin and Pos2 at (0, 0, 40), whichever
    // way the lane is turned.
    Object& laneObject = out.placed(name, holder, l.pose);
    Node& laneNode = laneObject.node();
    Object& pos1 = out.point("Pos1", laneNode, {});
    Object& pos2 = out.point("Pos2", laneNode, {0.0f, 0.0f, l.length});
    auto* mover = laneObject.addComponent<DynamicMover>();
    mover->Pos1 = &pos1;
    mover->Pos2 = &pos2;
    mover->Speed = l.speed;
    mover->dynamicMover = mover;
    // The three lists filled here run in parallel: entry j of each belongs to car j. Push to all
    // of them or none, since dump also looks up a car in ObjectToMove by the mover's ObjectIndex.
    for (size_t j = 0; j < l.cars.size(); ++j) {
        // Every car is created with the default pose under the lane node, not spread out along the
        // lane.
        Object& body = out.car(numbered("Car", j), laneNode, {}, l.cars[j], false);
        StaticCarController& controller = hazard_rig::obstacleCar(body, false);
        mover->ObjectToMove.emplace_back(&body);
        mover->ObjectRb.emplace_back(controller.rb);
        mover->staticCarControllers.emplace_back(&controller);
    }
}

void build(LevelTemplate& out) {
    if (out.level.lanes.empty())
        return;
    Node& holder = out.group("Lanes");
    for (size_t i = 0; i < out.level.lanes.size(); ++i)
        lane(out, numbered("Lane", i), holder, out.level.lanes[i]);
}

// Driving or stopped, which car drives, and where it is.
json dump(const Object& o) {
    // This local hides the lane function above. Objects without a DynamicMover give null.
    const auto* lane = o.getComponent<DynamicMover>();
    if (!lane)
        return nullptr;
    json j = hazard_dump::entry(o);
    j["IsMove"] = lane->IsMove;
    j["ObjectIndex"] = lane->ObjectIndex;
    json points = json::array();
    // A negative ObjectIndex turns into a huge value in this cast, so the test below checks the
    // sign first. With 3 cars, -1 and 3 both leave points empty, while 0 to 2 give the position of
    // that car if its reference is set.
    const auto index = static_cast<size_t>(lane->ObjectIndex);
    if (lane->ObjectIndex >= 0 && index < lane->ObjectToMove.size() && lane->ObjectToMove[index])
        points.push_back(hazard_dump::at(lane->ObjectToMove[index]->node().position()));
    j["points"] = points;
    return j;
}

// The lane, dashed, with an arrow at its end.
void draw(const LevelDesc& level, MeshBuilder& marks) {
    for (const LaneDesc& l : level.lanes) {
        // The end is the same lane-local point that build uses for Pos2, here turned into lot
        // coordinates by the pose.
        const glm::vec3 from = l.pose.position, to = plan_mark::onLot(l.pose, {0.0f, 0.0f, l.length});
        plan_mark::ribbon(marks.color(kLane), {from, to}, 0.22f, 1.0f);
        plan_mark::arrowHead(marks, to, l.pose.yaw, 0.8f);
    }
}

// Pairs each look with its path in the level file: the second car of the first lane is
// "/lanes/0/cars/1". The path has to follow the keys that readLane reads.
void carLooks(const LevelDesc& level, std::vector<std::pair<std::string, CarLook>>& out) {
    for (size_t i = 0; i < level.lanes.size(); ++i)
        for (size_t j = 0; j < level.lanes[i].cars.size(); ++j)
            out.emplace_back("/lanes/" + std::to_string(i) + "/cars/" + std::to_string(j),
                             level.lanes[i].cars[j]);
}

} // namespace

const HazardKind kLanes{
    .fileKey = "lanes",
    .dumpKey = "lanes",
    .moves = true,
    .count = countOf<&LevelDesc::lanes>,
    .read = read,
    .write = write,
    .build = build,
    .dump = dump,
    .draw = draw,
    .carLooks = carLooks,
};

} // namespace tv::hazard_kinds
