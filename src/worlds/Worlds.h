#pragma once
// The four worlds of the game by build index, laid out in code.

#include <filesystem>

namespace tv {

class Engine;

enum WorldIndex { kMainMenuWorld = 0, kRoadMapWorld = 1, kPlayWorld = 2, kGarageWorld = 3 };

// Loads the catalogue and the built-in tuning from dataDir (a refused file is
// reported on standard error and the game goes on without it) and registers
// the builders of the four worlds with the engine.
void registerGameWorlds(Engine& engine, const std::filesystem::path& dataDir);

} // namespace tv
