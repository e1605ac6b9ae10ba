// Circling cars: each drifts round its circle with tyre smoke and skid marks until hit.

#include "levels/hazard_kinds/Kinds.h"

#include "hazards/CarCircleDrifter.h"
#include "hazards/HazardRigs.h"
#include "hazards/HazardsDump.h"
#include "hazards/StaticCarController.h"
#include "levels/LevelFileRead.h"
#include "levels/LevelTemplate.h"
#include "levels/PlanMarks.h"
#include "platform/core/Object.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Mesh.h"

#include <cmath>
#include <numbers>

namespace tv::hazard_kinds {

namespace {

using json_read::Value;
using nlohmann::json;
using nlohmann::ordered_json;

// The turn per physics step (degrees) that carries a car round the radius at the speed.
float circlingTurn(float radius, float speed) {
    // Speed over radius is the turn in radians per second, shared out over 50 physics steps. At 10
    // m/s on a 5 m radius that is 2 radians per second, 0.04 per step, or about 2.29 degrees. The
    // radius must not be zero, which the reader's lower limit of 0.5 ensures.
    constexpr float kStepsPerSecond = 50.0f;
    return speed / radius / kStepsPerSecond * 180.0f / std::numbers::pi_v<float>;
}

CirclingCarDesc readCircling(const Value& v) {
    v.expectObject({"position", "yaw", "model", "color", "radius", "speed", "rotateSpeed"});
    CirclingCarDesc c;
    c.pose = level_read::pose(v);
    c.look = level_read::look(v);
    c.radius = v.at("radius").number(0.5f, 50.0f);
    c.speed = v.at("speed").number(0.1f, 50.0f);
    const float turn = circlingTurn(c.radius, c.speed);
    // Without a given value the car takes the computed turn, which is always positive.
    c.rotateSpeed = turn;
    if (auto given = v.find("rotateSpeed")) {
        // The sign is dropped for the comparison, so both ways round are accepted. With a computed
        // turn of 2.29, sizes from about 1.72 to 2.86 pass; 4 or -1 fails with a message that
        // names the fitting value.
        c.rotateSpeed = given->number(-30.0f, 30.0f);
        // A turn that does not match the speed drives the car off its circle.
        if (std::abs(std::abs(c.rotateSpeed) - turn) > 0.25f * turn)
            given->fail("at " + std::to_string(c.speed) + " m/s a circle of " + std::to_string(c.radius) +
                        " m turns about " + std::to_string(turn) +
                        " degrees per step (its sign gives the way round)");
    }
    return c;
}

void read(const Value& root, LevelDesc& level) {
    level.circlingCars = level_read::list<CirclingCarDesc>(root, "circlingCars", readCircling);
}

void write(const LevelDesc& level, ordered_json& root) {
    // The turn is written even if it was computed, so on the next reading it goes through the
    // check as a given value.
    level_read::writeList(root, "circlingCars", level.circlingCars, [](const CirclingCarDesc& c) {
        ordered_json j = level_read::writePose(c.pose);
        level_read::writeLook(c.look, j);
        j["radius"] = level_read::number(c.radius);
        j["speed"] = level_read::number(c.speed);
        j["rotateSpeed"] = level_read::number(c.rotateSpeed);
        return j;
    });
}

void build(LevelTemplate& out) {
    if (out.level.circlingCars.empty())
        return;
    Node& holder = out.group("CirclingCars");
    for (size_t i = 0; i < out.level.circlingCars.size(); ++i) {
        const CirclingCarDesc& c = out.level.circlingCars[i];
        // The group is placed without an offset; the circle's own position and yaw go to the rig.
        Node& g = out.placed(numbered("CirclingCar", i), holder, {}).node();
        // The rig has to exist before the car, because the car's starting pose is asked from it.
        CarCircleDrifter& drifter = hazard_rig::circleRig(out.prefab, g, c.pose.position, c.pose.yaw,
                                                          c.radius, c.speed, c.rotateSpeed);
        glm::vec3 position;
        glm::quat rotation;
        hazard_rig::carPose(drifter, position, rotation);
        Object& body = out.car("Car", g, {}, c.look, false);
        // The body is created at a neutral pose and then moved to the start that the rig worked
        // out.
        body.node().setPositionAndRotation(position, rotation);
        StaticCarController& controller = hazard_rig::obstacleCar(body, false);
        // The two are linked both ways. Dressing the slots later finds the drifter through the
        // controller and adds smoke and trails to it, while the drifter reaches the car through
        // its rigid body. Without the first link the car would get no drift effects.
        controller.circleDrifter = &drifter;
        drifter.CarRb = controller.rb;
    }
}

// Driving or stopped, its gain and turn, and where its car is.
json dump(const Object& o) {
    const auto* rig = o.getComponent<CarCircleDrifter>();
    if (!rig)
        return nullptr;
    json j = hazard_dump::entry(o);
    j["IsMove"] = rig->IsMove;
    j["RbGane"] = hazard_dump::rounded(rig->RbGane);
    j["RotateSpeed"] = hazard_dump::rounded(rig->RotateSpeed);
    json points = json::array();
    // With no body linked, the position key is left out and the list of points stays empty.
    if (rig->CarRb) {
        j["position"] = hazard_dump::at(rig->CarRb->node().position());
        points.push_back(hazard_dump::at(rig->CarRb->node().position()));
    }
    j["points"] = points;
    return j;
}

void draw(const LevelDesc& level, MeshBuilder& marks) {
    // The level's position is the centre of the circle, so the ring shows the path driven and not
    // where the car starts.
    for (const CirclingCarDesc& c : level.circlingCars)
        plan_mark::ring(marks.color(plan_mark::kTraffic), c.pose.position, c.radius, 0.2f);
}

// Each look is paired with the path of its entry in the level file, such as /circlingCars/0 for
// the first car, so a caller can tell which entry a look belongs to.
void carLooks(const LevelDesc& level, std::vector<std::pair<std::string, CarLook>>& out) {
    for (size_t i = 0; i < level.circlingCars.size(); ++i)
        out.emplace_back("/circlingCars/" + std::to_string(i), level.circlingCars[i].look);
}

} // namespace

// This kind also hands out its car looks, since its entries name a model and a colour.
const HazardKind kCirclingCars{
    .fileKey = "circlingCars",
    .dumpKey = "circling_cars",
    .moves = true,
    .count = countOf<&LevelDesc::circlingCars>,
    .read = read,
    .write = write,
    .build = build,
    .dump = dump,
    .draw = draw,
    .carLooks = carLooks,
};

} // namespace tv::hazard_kinds
