#pragma once
// The four worlds of the game by build index, laid out in code, and our
// drift arena as world 4.

#include <filesystem>
#include <memory>
#include <string>

namespace tv {

class Engine;
class MetaData;
class World;

// What the data folder holds: the built-in tuning and the reason the
// catalogue was refused (empty when it loaded into GameData).
struct GameDataLoad {
    std::shared_ptr<const MetaData> metaData;
    std::string catalogueError;
};

// Reads the catalogue into GameData and the built-in tuning from dataDir. A
// refused built-in tuning falls back to the compiled-in values; a refused
// catalogue (or no data folder at all) leaves no level to play, and its
// reason names the file. With a cache folder, the level files found
// unchanged since a run checked them are read when first played
// (levels/LevelCheckRecord.h). It touches nothing but GameData and the
// cache's record, so it may run on another thread while nothing reads them.
GameDataLoad loadGameData(const std::filesystem::path& dataDir, const std::filesystem::path& cacheDir);

// Registers the builders of the worlds with the engine and the game's
// sections of its state dump, over what loadGameData read; returns its
// catalogue error.
std::string registerGameWorlds(Engine& engine, GameDataLoad loaded);

// Both of the above in turn.
std::string registerGameWorlds(Engine& engine, const std::filesystem::path& dataDir,
                               const std::filesystem::path& cacheDir = {});

// The screen shown in place of the game when its data cannot be used: what
// is wrong, in which file, and how to start with a working data folder.
void buildDataErrorWorld(World& world, const std::string& reason);

// What survives a world load goes back to how a new process starts: the
// profile, the loaded flag and the reminder channel (for tools that start
// the game several times in one process).
void resetGameForNewRun();

} // namespace tv
