#pragma once
// The play state's section of the state dump.

#include <nlohmann/json.hpp>

namespace tv {

class Engine;

// "game", in the play world only: the move and outcome flags of the game
// flow, the built level, the path follower and the player's cars.
void addPlayDumpSection(Engine& engine);
// That section with only the hazards that move: what a caller that reads it
// every frame and watches only where things go (the level solver) needs.
nlohmann::json movingPlaySection(const Engine& engine);

} // namespace tv
