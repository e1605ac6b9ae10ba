/*
 * Turns hazards into JSON objects: label() and at() supply the name and position, entry() joins
 * them, and the helpers for loose hazards and obstacle cars add their own fields to that.
 */
#include "hazards/HazardsDump.h"

#include "hazards/BonusPickup.h"
#include "hazards/StaticCarController.h"
#include "platform/core/Object.h"

#include <cmath>

namespace tv::hazard_dump {

using nlohmann::json;

// Scales in double and rounds halves away from zero: 1.23456 becomes 1.2346.
double rounded(float value) {
    return std::round(static_cast<double>(value) * 1e4) / 1e4;
}

json at(const glm::vec3& p) {
    return json::array({rounded(p.x), rounded(p.y), rounded(p.z)});
}

// An object without a parent is labelled by its own name alone.
std::string label(const Object& o) {
    const Object* parent = o.parentObject();
    return parent ? parent->name() + "/" + o.name() : o.name();
}

json entry(const Object& o) {
    return {{"name", label(o)}, {"position", at(o.node().position())}};
}

json loose(const Object& o) {
    json j = entry(o);
    j["tag"] = o.tag();
    // Not on its side or upside down.
    j["upright"] = o.node().up().y > 0.7f;
    return j;
}

json obstacleCar(const StaticCarController& car) {
    json j = entry(car.object());
    j["IsSignal"] = car.IsSignal;
    j["lamps"] = car.lampsShown();
    j["IsMove"] = car.IsMove;
    j["tag"] = car.object().tag();
    return j;
}

json bonus(const BonusPickup& bonus) {
    return {{"name", label(bonus.object())}, {"collected", bonus.collected()}};
}

} // namespace tv::hazard_dump
