#pragma once
// `tarvello levels render N --screenshot FILE`: the lot of catalogue level N
// seen straight from above, with what a designer needs to read it without
// playing: every player car at its start (numbered in move order), its route
// as written, the bend point the drag moves and its spot; and the marks of
// every hazard kind (levels/HazardKinds.h).

#include "app/Options.h"
#include "levels/LevelFile.h"

#include <functional>
#include <string>

namespace tv {

class GameData;
class World;

// Lays the picture of `level` (catalogue entry `index`) out in an empty world.
void buildLevelRender(World& world, const GameData& data, size_t index, const LevelDesc& level);

// Runs `build` as the world of a headless run in its own scratch store and
// writes its first frame to `screenshot`; the run's exit code.
int drawToolWorld(AppOptions options, const std::string& dataDir, const std::string& screenshot,
                  std::function<void(World&)> build);

// Writes the picture; exit code 0 when written, 1 when it could not be, 2
// for a level the catalogue does not have.
int runLevelRenderCommand(AppOptions options, const std::string& dataDir, int level,
                          const std::string& screenshot);

} // namespace tv
