#pragma once
// The pieces every hazard's entry in the state dump is made of (the
// "hazards" entry of the play world's "game" section, docs/automation.md);
// each hazard kind of levels/HazardKinds.h makes its entries with them.

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include <string>

namespace tv {

class BonusPickup;
class Object;
class StaticCarController;

namespace hazard_dump {

// Four decimals, so runs compare cleanly.
double rounded(float value);
// A position as [x, y, z], rounded.
nlohmann::json at(const glm::vec3& p);
// "<parent>/<object>", the name a hazard is dumped by.
std::string label(const Object& o);
// "name" and "position" (world, rounded).
nlohmann::json entry(const Object& o);
// A hazard that a car knocks over: its entry, its tag and whether it still stands upright.
nlohmann::json loose(const Object& o);
// An obstacle car (parked, traffic, lane or circling): its entry, lamps, motion and tag.
nlohmann::json obstacleCar(const StaticCarController& car);
// A bonus pickup: its name and whether it has been collected.
nlohmann::json bonus(const BonusPickup& bonus);

} // namespace hazard_dump
} // namespace tv
