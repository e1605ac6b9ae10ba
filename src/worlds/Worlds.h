#pragma once
// The four worlds of the game by build index, laid out in code, and our
// drift arena as world 4.

#include <filesystem>

namespace tv {

class Engine;

// Loads the catalogue and the built-in tuning from dataDir (a refused file is
// reported on standard error and the game goes on without it), registers
// the builders of the worlds with the engine and the game's sections
// of its state dump.
void registerGameWorlds(Engine& engine, const std::filesystem::path& dataDir);

// What survives a world load goes back to how a new process starts: the
// profile, the loaded flag and the reminder channel (for tools that start
// the game several times in one process).
void resetGameForNewRun();

} // namespace tv
