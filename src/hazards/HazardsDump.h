#pragma once
// The hazards of the level in play, as the state dump shows them (the
// "hazards" entry of the play world's "game" section, docs/automation.md).

#include <nlohmann/json.hpp>

namespace tv {

class World;

// One list per kind of hazard, each entry named "<parent>/<object>", with
// its position and state; moving hazards also give "points", the places
// that a car must not touch.
nlohmann::json hazardsJson(const World& world);

} // namespace tv
