#pragma once
// The four worlds of the game by build index, laid out in code.

namespace tv {

class Engine;

enum WorldIndex { kMainMenuWorld = 0, kRoadMapWorld = 1, kPlayWorld = 2, kGarageWorld = 3 };

// Registers the builders of the four worlds with the engine.
void registerGameWorlds(Engine& engine);

} // namespace tv
