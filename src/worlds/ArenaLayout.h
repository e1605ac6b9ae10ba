#pragma once
// The drift arena: a walled square of road inside a grass verge, concrete
// blocks to drift around, a garage whose door opens for the car, the
// free-driving car with its skid marks, sound and chase camera, the drift
// panel and on-screen driving controls (ArenaLayout.cpp). As world 4 it adds
// the way back to the main menu and the drift mode's switch, which keeps the
// chosen mode in the store.

#include "drift_kit/DriftManager.h"

namespace tv {

class Layout;
class Object;
struct WorldParts;

// The name the mode switch shows for each mode.
const char* driftModeCaption(DriftMode mode);

DriftManager* layOutDriftArena(Layout& l, Object* canvas, DriftMode mode = DriftMode::Normal);
// World 4: the arena in the stored mode, under the counters every world has.
void layOutDriftArenaWorld(Layout& l, WorldParts& w);

} // namespace tv
