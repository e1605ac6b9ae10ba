/*
 * Turns the current state of the hazards in a world into one JSON object, for comparing runs. It
 * walks the active objects once, and each hazard script found adds an entry to the list of its
 * kind. Entries share a label and a world position; many also carry `points`, the places where the
 * hazard's body really is, which can be far from the object holding the script. Nothing in the
 * world is changed.
 */
#include "hazards/HazardsDump.h"

#include "hazards/BonusPickup.h"
#include "hazards/CarCircleDrifter.h"
#include "hazards/CharacterMoover.h"
#include "hazards/DynamicMover.h"
#include "hazards/EmojiRandomazer.h"
#include "hazards/KonusController.h"
#include "hazards/ObstacleCarPathMooving.h"
#include "hazards/StaticCarController.h"
#include "hazards/TrafficBarierScript.h"
#include "hazards/TrainController.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/RigidBody.h"

#include <cmath>

namespace tv {

namespace {

using nlohmann::json;

// Four decimals, so runs compare cleanly.
double rounded(float value) {
    // Widened to double before scaling, so the result isn't cut to float precision again: 1.23456
    // becomes 1.2346.
    return std::round(static_cast<double>(value) * 1e4) / 1e4;
}

json at(const glm::vec3& p) {
    return json::array({rounded(p.x), rounded(p.y), rounded(p.z)});
}

// One level of parent tells apart parts that share a plain name, such as "Pedestrian/Walker". Two
// hazards built alike under different parents can still have equal labels.
std::string label(const Object& o) {
    const Object* parent = o.parentObject();
    return parent ? parent->name() + "/" + o.name() : o.name();
}

// A body that lies on its side or upside down.
bool upright(const Object& o) {
    // True while the object's up axis is within about 45 degrees of vertical, as the cosine of
    // 45.6 degrees is 0.7.
    return o.node().up().y > 0.7f;
}

json entry(const Object& o) {
    return {{"name", label(o)}, {"position", at(o.node().position())}};
}

json carJson(const StaticCarController& car) {
    json j = entry(car.object());
    j["IsSignal"] = car.IsSignal;
    j["lamps"] = car.lampsShown();
    j["IsMove"] = car.IsMove;
    j["tag"] = car.object().tag();
    return j;
}

json trafficJson(const ObstacleCarPathMooving& car) {
    json j = entry(car.object());
    // A value of the script, separate from the world `position` set by entry; the two keys differ
    // only in case.
    j["Position"] = rounded(car.Position);
    j["Speed"] = rounded(car.Speed);
    j["IsMove"] = car.IsMove;
    j["BrakeBool"] = car.BrakeBool;
    j["Crash"] = car.Crash;
    j["markers"] = car.markersShown();
    j["points"] = json::array({at(car.node().position())});
    return j;
}

json barrierJson(const TrafficBarierScript& barrier) {
    json j = entry(barrier.object());
    j["Initialization"] = barrier.Initialization;
    j["paused"] = barrier.paused();
    json points = json::array();
    // Relies on the node names given by the barrier builder. With no pivot the angle is reported
    // as 0 and the arm as free.
    const Object* pivot = barrier.object().findChild("Pivot");
    const Object* arm = pivot ? pivot->findChild("Arm") : nullptr;
    j["arm_angle"] = pivot ? rounded(pivot->node().localEulerAngles().z) : 0.0;
    // A touched arm has left its pivot and fallen free.
    j["arm_free"] = arm == nullptr;
    if (arm)
        if (const auto* box = arm->getComponent<BoxCollider>()) {
            // Gives the inner end, middle and tip of the arm along its box. For an arm of length 4
            // these are x = 0.2, 2.1 and 4.0 in its own space, then turned to world space. A free
            // arm leaves the list empty.
            const glm::vec3 half(box->size().x / 2, 0.0f, 0.0f);
            for (const glm::vec3& p : {box->center() - half, box->center(), box->center() + half})
                points.push_back(at(arm->node().transformPoint(p)));
        }
    j["points"] = points;
    return j;
}

json trainJson(const TrainController& train) {
    json j = entry(train.object());
    json points = json::array();
    // The script sits on the track, which stays still, so the position is replaced by that of the
    // moving train. The points are the centres of the cars' boxes.
    if (const Object* body = train.ObjectToMove.get()) {
        j["position"] = at(body->node().position());
        for (const Collider* car : body->getComponentsInChildren<Collider>())
            points.push_back(at(car->node().transformPoint(car->center())));
    }
    j["points"] = points;
    return j;
}

json pedestrianJson(const CharacterMoover& walker) {
    json j = entry(walker.object());
    j["IsMove"] = walker.IsMove;
    j["look"] = walker.LookIndex;
    j["emoji"] = nullptr;
    // The emoji stays null unless the bubble is switched on and has a picture; otherwise it is the
    // icon's number.
    if (const EmojiRandomazer* emoji = walker.object().getComponent<EmojiRandomazer>())
        if (emoji->EmojiParent && emoji->EmojiParent->activeSelf() && emoji->MainSprite)
            j["emoji"] = static_cast<int>(emoji->MainSprite->sprite.icon);
    // Down, the body that matters is the ragdoll's torso.
    const glm::vec3 body = walker.IsMove || walker.rb_Box.empty() || !walker.rb_Box.front()
                               ? walker.node().position()
                               : walker.rb_Box.front()->node().position();
    // `position` still holds the walker's own place, so for a fallen pedestrian it can differ from
    // this point. The torso is found as the first body, which depends on the order of parts in the
    // builder.
    j["points"] = json::array({at(body)});
    return j;
}

json laneJson(const DynamicMover& lane) {
    json j = entry(lane.object());
    j["IsMove"] = lane.IsMove;
    j["ObjectIndex"] = lane.ObjectIndex;
    json points = json::array();
    // A negative index becomes huge in this cast, so the sign is tested on the original value
    // first. An index out of range or an empty slot gives no points.
    const auto index = static_cast<size_t>(lane.ObjectIndex);
    if (lane.ObjectIndex >= 0 && index < lane.ObjectToMove.size() && lane.ObjectToMove[index])
        points.push_back(at(lane.ObjectToMove[index]->node().position()));
    j["points"] = points;
    return j;
}

json circlingJson(const CarCircleDrifter& rig) {
    json j = entry(rig.object());
    j["IsMove"] = rig.IsMove;
    j["RbGane"] = rounded(rig.RbGane);
    j["RotateSpeed"] = rounded(rig.RotateSpeed);
    json points = json::array();
    // The car is linked to the rig from outside. Until then the position is the rig's centre and
    // the list of points is empty.
    if (rig.CarRb) {
        j["position"] = at(rig.CarRb->node().position());
        points.push_back(at(rig.CarRb->node().position()));
    }
    j["points"] = points;
    return j;
}

json looseJson(const Object& o) {
    json j = entry(o);
    j["tag"] = o.tag();
    j["upright"] = upright(o);
    return j;
}

} // namespace

json hazardsJson(const World& world) {
    // All lists are created up front, so a level without a kind of hazard shows an empty array
    // instead of a missing key.
    json out{{"obstacle_cars", json::array()}, {"traffic", json::array()}, {"barriers", json::array()},
             {"trains", json::array()},        {"cones", json::array()},   {"barricades", json::array()},
             {"pedestrians", json::array()},   {"lanes", json::array()},   {"circling_cars", json::array()},
             {"bonuses", json::array()}};
    int down = 0;
    // Inactive objects are left out. The tests are independent, not a chain, so an object with
    // several of these scripts is listed under each of them.
    for (const Object* o : world.activeObjects()) {
        if (const auto* car = o->getComponent<StaticCarController>())
            out["obstacle_cars"].push_back(carJson(*car));
        if (const auto* car = o->getComponent<ObstacleCarPathMooving>())
            out["traffic"].push_back(trafficJson(*car));
        if (const auto* barrier = o->getComponent<TrafficBarierScript>())
            out["barriers"].push_back(barrierJson(*barrier));
        if (const auto* train = o->getComponent<TrainController>())
            out["trains"].push_back(trainJson(*train));
        if (o->getComponent<KonusController>())
            out["cones"].push_back(looseJson(*o));
        // A barrier post carries a BarrierController as well, so without the second test it would
        // be listed again as a barricade.
        if (o->getComponent<BarrierController>() && !o->getComponent<TrafficBarierScript>())
            out["barricades"].push_back(looseJson(*o));
        if (const auto* walker = o->getComponent<CharacterMoover>()) {
            out["pedestrians"].push_back(pedestrianJson(*walker));
            // Down means no more than IsMove being false.
            down += walker->IsMove ? 0 : 1;
        }
        if (const auto* lane = o->getComponent<DynamicMover>())
            out["lanes"].push_back(laneJson(*lane));
        if (const auto* rig = o->getComponent<CarCircleDrifter>())
            out["circling_cars"].push_back(circlingJson(*rig));
        if (const auto* bonus = o->getComponent<BonusPickup>())
            out["bonuses"].push_back({{"name", label(*o)}, {"collected", bonus->collected()}});
    }
    out["pedestrians_down"] = down;
    return out;
}

} // namespace tv
